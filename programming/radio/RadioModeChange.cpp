#include "programming/radio/RadioModeChange.h"

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "programming/logger/PelkPageHelpers.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <memory>

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;

namespace {

constexpr const char* kUnconfirmedText =
    "\n\nHowever, Quorix is unable to confirm the radio mode.  Please retry or manually confirm radio mode by "
    "observing the radio light.\n\nRed-Dark-Green: normal; BrightRed-LightRed-Green: repeater";

std::unique_ptr<CMsgDlgProgressBox> ShowSetRadioBox(CWnd* pParent, BOOL bRepeater)
{
    auto* pBox = new CMsgDlg(pParent);
    if (!pBox->CreateDlg()) {
        delete pBox;
        return nullptr;
    }
    auto pProgress = std::make_unique<CMsgDlgProgressBox>(pBox);
    pProgress->SetMsg(0, "Set radio");
    pProgress->SetMsg(2, bRepeater ? "Setting radio to repeater...." : "Setting radio to normal....");
    pProgress->SetMsg(1, "Please wait.");
    pProgress->ShowProgressWindow(TRUE);
    return pProgress;
}

// Polls the logger until it answers; FALSE on time-out or cancel (the
// time-out alone is reported).
BOOL WaitForRadio(CCommKorvane& comm, int nAddr, CMsgDlgProgressBox* pBox)
{
    GetDebugObj().DiagLine("Waiting for radio ready.");
    for (int i = 0; i < kRadioReadyAttempts; ++i) {
        if (Cancelled(pBox))
            return FALSE;
        SleepWithMessages(kRadioReadyPauseMs);
        WORD id = 0, model = 0, build = 0, hardware = 0;
        int nFound = nAddr;
        if (comm.RdDeviceID(id, model, build, hardware, nFound))
            return TRUE;
    }
    GetDebugObj().DiagLine("Timeout waiting for radio to become ready.");
    return FALSE;
}

} // namespace

BOOL SetRadioModeConfirmed(CCommKorvane& comm, int nMode, int nAddr, CWnd* pParent)
{
    if (nMode != 0 && nMode != 1)
        return Fail("Please specify the radio mode as repeater or normal.");
    const BOOL bRepeater = nMode == 1;
    std::unique_ptr<CMsgDlgProgressBox> pBox = ShowSetRadioBox(pParent, bRepeater);
    GetDebugObj().DiagPrintf("Setting radio mode...\r\n");
    const BOOL bSet = comm.SetRadioMode(bRepeater, nAddr);
    BOOL bConfirmed = FALSE;
    if (bSet && !Cancelled(pBox.get())) {
        if (pBox != nullptr) {
            pBox->SetMsg(0, "Confirm radio mode");
            pBox->SetMsg(2, "Confirming radio mode....");
        }
        if (WaitForRadio(comm, nAddr, pBox.get())) {
            GetDebugObj().DiagLine("Confirming radio mode...");
            bConfirmed = comm.SetRadioMode(bRepeater, nAddr);
        }
    }
    pBox.reset();
    if (!bSet)
        return Fail("Fail setting radio mode.");
    CString text = bRepeater ? "Successfully set radio to repeater." : "Successfully set radio to normal.";
    if (!bConfirmed)
        text += kUnconfirmedText;
    Info(text);
    return bConfirmed;
}
