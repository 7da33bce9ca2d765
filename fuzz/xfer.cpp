// The file-transfer receivers fed bytes as if from the line: XMODEM,
// XMODEM-1K, ZMODEM and Kermit. The first byte picks the protocol (low
// bits) and how the line ends once the input is used up (bit 7: the line is
// lost; else the user cancels). The second byte is how many bytes each read
// of the line returns at most, so frames arrive whole or split. The rest is
// what the sender sends; every answer of the receiver is swallowed.
//
// Received files land in a folder of the run, under the name the sender
// proposed, made safe as the program makes it; the folder is emptied after
// each input.

#include "FuzzSupport.h"

#include "comm/CXferEngine.h"
#include "comm/CXferFile.h"
#include "comm/KermitReceiver.h"
#include "comm/XferCodes.h"
#include "comm/XferFileNames.h"
#include "comm/XferPort.h"
#include "comm/XmodemEngine.h"
#include "comm/ZmodemEngine.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

enum EProtocol : uint8_t { XMODEM, XMODEM_1K, ZMODEM, KERMIT, NUM_PROTOCOLS };

constexpr uint8_t kLineLostAtEnd = 0x80;

std::string g_receiveFolder;

// The line: reads hand out the input in pieces of at most the chunk size;
// once it is used up a read finds a lost line or nothing at all.
class CFuzzXferPort : public CXferPort {
public:
    CFuzzXferPort(const uint8_t* data, size_t size, int nChunk, bool bLostAtEnd)
        : m_input(data, size), m_nChunk(nChunk), m_bLostAtEnd(bLostAtEnd)
    {
    }

    // Whether a read has found the input used up.
    bool IsUsedUp() const { return m_bUsedUp; }

    int Read(BYTE* buffer, int nMax, DWORD) override
    {
        if (m_input.Empty()) {
            m_bUsedUp = true;
            return m_bLostAtEnd ? PORT_LOST : PORT_TIMEOUT;
        }
        const int nCount = static_cast<int>(std::min<size_t>({static_cast<size_t>(nMax),
                                                              static_cast<size_t>(m_nChunk), m_input.Size()}));
        for (int i = 0; i < nCount; ++i)
            buffer[i] = m_input.TakeByte();
        return nCount;
    }
    int Write(const BYTE*, int, DWORD) override { return m_bUsedUp && m_bLostAtEnd ? PORT_LOST : 0; }
    int WriteByteNoWait(BYTE) override { return 0; }
    void ClearInput() override {}
    int GetLastCode() const override { return 0; }

private:
    fuzz::CInput m_input;
    const int m_nChunk;
    const bool m_bLostAtEnd;
    bool m_bUsedUp = false;
};

// The transfer's hooks: no window; Cancel once a read found that the sender
// has nothing more to say; the proposed name made safe as the program's transfers make it.
class CFuzzXferHooks : public CXferHooks {
public:
    CFuzzXferHooks(const CFuzzXferPort& port, EProtocol protocol) : m_port(port), m_protocol(protocol) {}

    void OnProgress(long, long, int) override {}
    int CheckAbort() override { return m_port.IsUsedUp() ? XFER_USER_ABORT : 0; }
    std::unique_ptr<CXferFile> OpenFile(const CString& name, EXferDirection direction) override
    {
        CString reason;
        if (direction != EXferDirection::Receive)
            return nullptr;
        // XMODEM names no file: the name is the caller's own path.
        if (m_protocol == XMODEM || m_protocol == XMODEM_1K)
            return CXferFile::CreateToReceive(name, reason);
        CString proposed = name;
        if (m_protocol == KERMIT) {
            proposed = ShortenKermitFileName(name);
            if (proposed.IsEmpty())
                proposed = MakeNumberedKermitName(g_receiveFolder.c_str());
        }
        CString path;
        if (!ResolveReceivePath(g_receiveFolder.c_str(), proposed, path, reason))
            return nullptr;
        return CXferFile::CreateToReceive(path, reason);
    }

private:
    const CFuzzXferPort& m_port;
    const EProtocol m_protocol;
};

void Receive(EProtocol protocol, CFuzzXferPort& port)
{
    CFuzzXferHooks hooks(port, protocol);
    switch (protocol) {
    case XMODEM:
    case XMODEM_1K: {
        CXmodemEngine engine(port, hooks, protocol == XMODEM_1K ? TRUE : FALSE);
        engine.Receive((g_receiveFolder + "xmodem.dat").c_str());
        break;
    }
    case ZMODEM: {
        CZmodemEngine engine(port, hooks);
        engine.Receive();
        break;
    }
    default: {
        CKermitReceiver receiver(port, hooks, 0);
        receiver.Receive();
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    g_receiveFolder = fuzz::ProgramFolder() + "received/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const int nChunk = 1 + input.TakeByte();
    std::filesystem::create_directories(g_receiveFolder);
    CFuzzXferPort port(input.Data(), input.Size(), nChunk, (selector & kLineLostAtEnd) != 0);
    try {
        Receive(static_cast<EProtocol>((selector & 0x7F) % NUM_PROTOCOLS), port);
    } catch (CException* e) {
        e->Delete();
    }
    std::error_code ec;
    std::filesystem::remove_all(g_receiveFolder, ec);
    return 0;
}
