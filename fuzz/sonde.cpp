// The sonde links' dialogues: the input is what the sonde sends back. The
// first byte picks the operation: the command-line link's directory ("dir"),
// log status, sensor list, upload and return to the prompt, or the menu
// link's position, directory walks (long and short listings), log status,
// upload, menu exit and sensor list; its high bits pick whether the used-up
// input cancels the dialogue or lets it run into its time-outs, the year
// form of the upload window and the menu escape. The second byte places the
// upload window. Every byte written is swallowed; the rest of the input is
// the received stream. An upload stops where Kermit would start: the link
// has no port, so the transfer is not available.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CComm6000.h"
#include "comm/CCommSonde.h"
#include "comm/CCommTiming.h"
#include "comm/OrraSettings.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <string>

namespace {

enum EOperation : int {
    OP_6000_DIRECTORY,
    OP_6000_LOG_STATUS,
    OP_6000_PARM_LIST,
    OP_6000_UPLOAD,
    OP_6000_TO_PROMPT,
    OP_MENU_STATE,
    OP_MENU_DIRECTORY,
    OP_MENU_UPLOAD_LISTING,
    OP_MENU_LOG_STATUS,
    OP_MENU_UPLOAD,
    OP_MENU_EXIT,
    OP_MENU_MAIN_AND_DISCRETE,
    OP_MENU_PARM_LIST,
    NUM_OPERATIONS,
};

constexpr uint8_t kFourDigitYear = 0x40;
constexpr uint8_t kEscapeByZero = 0x20;

class CZeroEscapeSettings : public CSondeSettings {
public:
    BOOL IsSendESCToSonde() override { return FALSE; }
};

// The sonde's own time-outs, as a configured link has them.
constexpr int kTiming[CCommTiming::NumValues] = {2, 300, 1000, 0, 100, 2000, 3000, 5000};

// From hours before the usual listing's first record to days after its last.
CTime WindowStart(uint8_t detail)
{
    return CTime(2024, 2, 28, 0, 0, 0) + CTimeSpan(0, detail, 0, 0);
}

std::string SavePath()
{
    return fuzz::ProgramFolder() + "upload/SONDE.DAT";
}

// The year form the flags pick, on either link.
template <class TLink>
void PrepareLink(TLink& link, uint8_t flags)
{
    link.SetFourDigitYear((flags & kFourDigitYear) != 0 ? 1 : 0);
}

// The upload of the unattended file within ten days from the window's start.
template <class TLink>
void UploadWindow(TLink& link, uint8_t detail)
{
    CTime from = WindowStart(detail);
    CTime to = from + CTimeSpan(10, 0, 0, 0);
    link.UploadUnattendedFile(SavePath().c_str(), from, to);
}

void Run6000(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CComm6000> link(stream, flags, kTiming);
    PrepareLink(link, flags);
    switch (operation) {
    case OP_6000_DIRECTORY: {
        CSondeFilePtrArray files;
        link.ReadDirectoryWithRetry(files);
        files.FindLastUnattended();
        break;
    }
    case OP_6000_LOG_STATUS: {
        SSondeLogStatus status;
        link.RdLogStatus(status);
        break;
    }
    case OP_6000_PARM_LIST: {
        CString reply;
        link.RdParmList(reply);
        break;
    }
    case OP_6000_UPLOAD:
        UploadWindow(link, detail);
        break;
    default:
        link.ExitToCmdLine();
        break;
    }
}

void RunMenu(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommSonde> link(stream, flags, kTiming);
    PrepareLink(link, flags);
    switch (operation) {
    case OP_MENU_STATE:
        link.DetectSondeState();
        break;
    case OP_MENU_DIRECTORY: {
        CSondeFilePtrArray files;
        link.rdDirectory(files);
        break;
    }
    case OP_MENU_UPLOAD_LISTING: {
        CSondeFilePtrArray files;
        link.RmGotoUploadMenu(files);
        break;
    }
    case OP_MENU_LOG_STATUS: {
        SSondeLogStatus status;
        status.m_nMode = detail & 1;
        link.RdLogStatus(status);
        break;
    }
    case OP_MENU_UPLOAD:
        UploadWindow(link, detail);
        break;
    case OP_MENU_EXIT:
        link.ExitToCmdLine();
        break;
    case OP_MENU_MAIN_AND_DISCRETE:
        if (detail & 1)
            link.GotoDiscreteSample();
        else
            link.GotoMainMenuFromAny();
        break;
    default: {
        CString reply;
        link.RdParmList(reply);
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
    GetOrraSettings().SetAcquireResult(0);
    CZeroEscapeSettings zeroEscape;
    fuzz::RunLinkInput(data, size, 0x1F, NUM_OPERATIONS,
                       [&](fuzz::CInput& stream, int operation, uint8_t selector, uint8_t detail) {
                           if (selector & kEscapeByZero)
                               SetSondeSettings(&zeroEscape);
                           if (operation <= OP_6000_TO_PROMPT)
                               Run6000(stream, operation, selector, detail);
                           else
                               RunMenu(stream, operation, selector, detail);
                       });
    SetSondeSettings(nullptr);
    return 0;
}
