// The R7 remote terminal unit's Modbus replies: the input is what the R7
// sends back. The first byte picks the operation: one of its identity and
// status registers, the power switch, the sleep timer, an AT command
// written (of as many characters as the second byte says), or the AT
// response area; its high bit picks whether the used-up input cancels the
// dialogue or lets it run into its time-outs. The rest of the input is the
// received stream.
//
// The R7 takes a request as one burst straight onto the port, past the
// link's own write; the fuzz link has no port, so the harness's R7 hands
// the burst to the link's write, which swallows it.
//
// A response read is the area up to its first zero byte: no longer than
// the area, with no zero byte inside.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommOrra.h"
#include "comm/CCommTiming.h"
#include "comm/CR7Modbus.h"

#include <cstdlib>
#include <string>

namespace {

enum EOperation : int {
    OP_HARDWARE,
    OP_FIRMWARE,
    OP_REG_8084,
    OP_CMD_STATUS,
    OP_EVENT,
    OP_POWER,
    OP_SLEEP_TIMER,
    OP_AT_CMD,
    OP_AT_RESP,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};
constexpr int kR7Address = 252;
constexpr int kReplyTimeoutMs = 1113;

class CFuzzR7 : public CR7Modbus {
protected:
    BOOL SendFrame(const BYTE* pFrame, int nLength) override
    {
        return m_pComm->WriteBuffer(pFrame, nLength, 0) >= 0 ? TRUE : FALSE;
    }
};

void CheckResponse(int nResult, const std::string& response)
{
    if (nResult == 0 && (response.size() > static_cast<size_t>(CR7Modbus::AtAreaBytes) ||
                         response.find('\0') != std::string::npos))
        std::abort();
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommOrra> link(stream, flags, kTiming);
    CFuzzR7 r7;
    r7.SetPassThru(FALSE);
    r7.SetLink(&link, 0, kR7Address);
    r7.SetRxTimeouts(kReplyTimeoutMs);
    WORD word = 0;
    DWORD value = 0;
    switch (operation) {
    case OP_HARDWARE:
        r7.RdHardwareRev(word);
        break;
    case OP_FIRMWARE:
        r7.RdRtuFirmwareVer(value);
        break;
    case OP_REG_8084:
        r7.RdRtuReg8084(value);
        break;
    case OP_CMD_STATUS:
        r7.RdCmdStatus(word);
        break;
    case OP_EVENT:
        if (r7.RdRtuEvent(word) == 0)
            CR7Modbus::IsPowerOnEvent(word);
        break;
    case OP_POWER:
        r7.WrRtuPower(detail & 1);
        break;
    case OP_SLEEP_TIMER:
        r7.RefreshSleepTimer();
        break;
    case OP_AT_CMD:
        r7.WrAtCmd(std::string(detail, 'A').c_str());
        break;
    default: {
        std::string response;
        CheckResponse(r7.RdAtResp(response), response);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
