// The keyword links of the laboratory instruments (Sentex, Inficon): the
// input is what the instrument sends back. The first byte picks the
// operation: the identity, one of the Sentex result-file uploads, the
// Inficon summary-file upload (its "OK:" reply names the remote file), or
// the plain-name check of a remote path (the rest of the input is then the
// path); its high bit picks whether the used-up input cancels the dialogue
// or lets it run into its time-outs. Every byte written is swallowed; the
// rest of the input is the received stream.

#include "FuzzLink.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "platform/afx/CString.h"
#include "protocols/CCommInficon.h"
#include "protocols/CCommKeywordClient.h"
#include "protocols/CCommSentex.h"

#include <string>
#include <type_traits>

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

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 3000, 0, 0};

std::string SavePath()
{
    return fuzz::ProgramFolder() + "result.txt";
}

template <class TLink>
void RunOn(const uint8_t* data, size_t size, int operation, bool bCancelAtEnd)
{
    fuzz::CStreamLink<TLink> link(fuzz::CInput(data, size), bCancelAtEnd ? fuzz::kCancelAtEnd : 0, kTiming);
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
    fuzz::UseProgramSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const int operation = (selector & 0x7F) % NUM_OPERATIONS;
    fuzz::StartVirtualClock();
    fuzz::RunCatchingErrors([&] { Run(input.Data(), input.Size(), operation, (selector & fuzz::kCancelAtEnd) != 0); });
    return 0;
}
