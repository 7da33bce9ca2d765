// The keyword links of the laboratory instruments (Sentex, Inficon): the
// input is what the instrument sends back. The first byte picks the
// operation: the identity, one of the Sentex result-file uploads, the
// Inficon summary-file upload (its "OK:" reply names the remote file), or
// the plain-name check of a remote path (the rest of the input is then the
// path); its high bit picks whether the used-up input cancels the dialogue
// or lets it run into its time-outs. Every byte written is swallowed; the
// rest of the input is the received stream.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTiming.h"
#include "core/CErrHandler.h"
#include "platform/afx/CException.h"
#include "platform/afx/CString.h"
#include "protocols/CCommInficon.h"
#include "protocols/CCommKeywordClient.h"
#include "protocols/CCommSentex.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <string>
#include <type_traits>

extern "C" DWORD __wrap__Z12GetTickCountv()
{
    return fuzz::g_virtualTicks;
}

namespace {

enum EOperation : int {
    OP_SENTEX_IDENTITY,
    OP_SENTEX_ASC,
    OP_SENTEX_IDX,
    OP_SENTEX_LOG,
    OP_INFICON_IDENTITY,
    OP_INFICON_SUMMARY,
    OP_REMOTE_NAME,
    NUM_OPERATIONS,
};

constexpr uint8_t kCancelAtEnd = 0x80;

void SetTiming(CCommKorvane& link)
{
    static constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 3000, 0, 0};
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        link.GetTiming().SetValue(i, kTiming[i]);
}

std::string SavePath()
{
    return fuzz::ProgramFolder() + "result.txt";
}

template <class TLink>
void RunOn(const uint8_t* data, size_t size, int operation, bool bCancelAtEnd)
{
    // The chain outlives the link that refers to it.
    CCommOption chain;
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    fuzz::CFuzzLink<TLink> link(bCancelAtEnd);
    link.Queue(data, size);
    link.GetPortInfo().SetCommOption(&chain);
    SetTiming(link);
    CString text;
    if constexpr (std::is_same_v<TLink, CCommSentex>) {
        switch (operation) {
        case OP_SENTEX_ASC:
            link.UploadAscFile(SavePath().c_str());
            break;
        case OP_SENTEX_IDX:
            link.UploadIdxFile(SavePath().c_str());
            break;
        case OP_SENTEX_LOG:
            link.UploadLogFile(SavePath().c_str());
            break;
        default:
            link.RdIdentity(text);
            break;
        }
    } else {
        if (operation == OP_INFICON_SUMMARY)
            link.UploadRQLSumFile(SavePath().c_str(), text);
        else
            link.RdIdentity(text);
    }
    link.GetPortInfo().SetCommOption(nullptr);
}

void Run(const uint8_t* data, size_t size, int operation, bool bCancelAtEnd)
{
    switch (operation) {
    case OP_SENTEX_IDENTITY:
    case OP_SENTEX_ASC:
    case OP_SENTEX_IDX:
    case OP_SENTEX_LOG:
        RunOn<CCommSentex>(data, size, operation, bCancelAtEnd);
        break;
    case OP_INFICON_IDENTITY:
    case OP_INFICON_SUMMARY:
        RunOn<CCommInficon>(data, size, operation, bCancelAtEnd);
        break;
    default: {
        CString name;
        CCommKeywordClient::PlainRemoteFileName(CString(fuzz::AsCString(data, size).c_str()), name);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    // The link reads the program's settings (its time-outs, the units).
    static CSettingsSet settings;
    SetSettingsServices(&settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    fuzz::StartVirtualClock();
    try {
        Run(input.Data(), input.Size(), (selector & 0x7F) % NUM_OPERATIONS, (selector & kCancelAtEnd) != 0);
    } catch (CException* e) {
        e->Delete();
    } catch (const CErrHandler&) {
    }
    return 0;
}
