// The logger packet receiver of the maker's protocol: the input is what the
// logger sends back. The first byte picks the operation (a plain command
// exchange, the identity, clock, power-window, EEPROM, signature and flash
// reads, the framed and binary stream receivers, an SDI-12 pass-through)
// and whether the chain reaches the logger through a relay logger; every
// byte written is swallowed, and the rest of the input is served as the
// received stream. When it runs out the progress window reports Cancel, so
// a wait ends at once instead of at its time-out.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CPelkPacket.h"
#include "platform/afx/CString.h"

namespace {

// A logger link whose received bytes are the input.
class CFuzzLink : public CCommKorvane {
public:
    CFuzzLink(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_progress(m_exhausted)
    {
        SetStatusWnd(&m_progress);
        for (int index : {CCommTiming::RESPONSE_START_TIMEOUT, CCommTiming::RX_CHAR_TIMEOUT})
            GetTiming().SetValue(index, 1);
        GetTiming().SetValue(CCommTiming::RETRY_PAUSE, 0);
    }

    int ReadCharNoWait(BYTE& byte) override
    {
        if (m_pos >= m_size) {
            m_exhausted = true;
            return -1;
        }
        byte = m_data[m_pos++];
        return byte;
    }
    int ReadChar(BYTE& byte, DWORD) override { return ReadCharNoWait(byte); }
    int WriteChar(BYTE, DWORD) override { return 0; }
    int WriteCharNoWait(BYTE) override { return 0; }
    int WriteBuffer(const BYTE*, int, DWORD) override { return 0; }
    int WriteString(LPCTSTR, DWORD) override { return 0; }
    int WriteStringNoWait(LPCTSTR) override { return 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_exhausted = false;
    fuzz::CFuzzProgress m_progress;
};

void RunOperation(CFuzzLink& link, int operation, uint8_t detail)
{
    const int nAddress = 1 + detail % 4;
    switch (operation) {
    case 0: {
        CPelkPacket packet;
        packet.Init();
        packet.SetCmd(detail);
        const BYTE args[] = {1, 2, 3};
        packet.SetArgs(args, detail % 4);
        link.PrepPacket(packet, nAddress);
        if (link.Transact(packet)) {
            link.GetNakErrorText(packet);
            for (int i = 0; i < packet.GetRespArgLen(); ++i)
                packet.GetRespArg(i);
        }
        break;
    }
    case 1: {
        WORD id = 0, model = 0, firmware = 0, hardware = 0;
        int address = nAddress;
        link.RdDeviceID(id, model, firmware, hardware, address);
        break;
    }
    case 2: {
        CTime time;
        link.ReadClock(time, nAddress);
        break;
    }
    case 3: {
        CCellPowerWindows windows;
        link.RdCommDevPower(windows, nAddress);
        break;
    }
    case 4: {
        BYTE buffer[32];
        link.RdEEVar(detail, buffer, nAddress);
        break;
    }
    case 5: {
        DWORD signature = 0;
        link.RdCpuSignature(signature, nAddress);
        break;
    }
    case 6: {
        BYTE buffer[256];
        link.RdFlash(nAddress, buffer, 0x100, 1 + detail);
        break;
    }
    case 7: {
        BYTE buffer[512];
        link.RecvFramedStream(buffer, 1 + detail * 2, 1);
        break;
    }
    case 8: {
        BYTE buffer[256];
        link.RecvBinaryBlock(buffer, 1 + detail, 1);
        break;
    }
    default: {
        CString reply;
        link.SdiPassThru(reply, "0R0!", nAddress);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const uint8_t detail = input.TakeByte();
    CFuzzLink link(input.Data(), input.Size());
    CCommOption chain;
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    if (selector & 0x80) {
        // The logger answers through a relay logger's pass-through.
        chain.AddConnection(new CCommConnection(CONN_PELK_ROUTE));
        link.SetRelayAddr(2);
        link.SetRelayPort(1);
    }
    link.GetPortInfo().SetCommOption(&chain);
    fuzz::RunCatchingErrors([&] { RunOperation(link, (selector & 0x7F) % 10, detail); });
    link.GetPortInfo().SetCommOption(nullptr);
    return 0;
}
