// The prompts the project's new-project, data and unique-id commands open, and
// the main frame's pause of automatic interrogation around data marking.

#include "shell/CShellProjectServices.h"

#include "core/ui/FileDialogs.h"
#include "core/ui/InputDlgs.h"
#include "programming/logger/CPelkCmdQueueDlg.h"
#include "widgets/DevicePageHooks.h"
#include "platform/ui/CWinApp.h"
#include "shell/CMainFrame.h"
#include "platform/ui/CommonDialogs.h"

namespace {

constexpr const char* kImportFilter =
    "Comma delimited files (*.csv)|*.csv|CSI data files (*.dat)|*.dat|YSI sonde files (*.dat)|*.dat|s::can "
    "finger print files (*.fp)|*.fp|Text files (*.txt)|*.txt|All Files (*.*)|*.*||";

CMainFrame* MainFrameOrNull()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

// A save dialog: the user names a file that does not exist yet.
CString CShellProjectServices::AskNewProjectPath()
{
    return PromptProjectFile(FALSE);
}

BOOL CShellProjectServices::AskImportFilePath(CString& path)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kImportFilter, AfxGetMainWnd());
    dialog.m_ofn.lpstrTitle = "Import Data";
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

BOOL CShellProjectServices::AskGlobalIntervals(LONG& lSampleSec, LONG& lLogSec)
{
    CGlobalIntvDlg dialog(AfxGetMainWnd());
    dialog.m_lSampleIntervalSec = lSampleSec;
    dialog.m_lLogIntervalSec = lLogSec;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    lSampleSec = dialog.m_lSampleIntervalSec;
    lLogSec = dialog.m_lLogIntervalSec;
    return TRUE;
}

BOOL CShellProjectServices::AskPelkIntervals(int& nSampleSec, int& nLogSec)
{
    const auto run = GetDevicePageHooks().runSampLogIntvDialog;
    return run != nullptr && run(AfxGetMainWnd(), nSampleSec, nLogSec) == IDOK;
}

BOOL CShellProjectServices::RunPelkCmdQueue(CQuorixDoc& doc)
{
    CPelkCmdQueueDlg dialog(&doc, AfxGetMainWnd());
    dialog.DoModal();
    return TRUE;
}

BOOL CShellProjectServices::AskUniqueID(CUniqueIDInput& input)
{
    CInputIntDlg dialog(AfxGetMainWnd());
    dialog.m_strPrompt = input.strPrompt;
    dialog.m_nValue = input.nValue;
    dialog.m_bReplaceDO = input.bReplaceDO;
    dialog.m_bReplaceDOPercent = input.bReplaceDOPercent;
    dialog.m_bReplaceTurbidity = input.bReplaceTurbidity;
    dialog.m_bReplaceChlorophyll = input.bReplaceChlorophyll;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    input.nValue = dialog.m_nValue;
    input.bReplaceDO = dialog.m_bReplaceDO;
    input.bReplaceDOPercent = dialog.m_bReplaceDOPercent;
    input.bReplaceTurbidity = dialog.m_bReplaceTurbidity;
    input.bReplaceChlorophyll = dialog.m_bReplaceChlorophyll;
    return TRUE;
}

BOOL CShellProjectServices::AskText(const CString& heading, const CString& prompt, CString& text)
{
    CInputStringDlg dialog(AfxGetMainWnd());
    dialog.m_strHeading = heading;
    dialog.m_strPrompt = prompt;
    dialog.m_strText = text;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    text = dialog.m_strText;
    return TRUE;
}

BOOL CShellProjectServices::SaveAutoInterrogationPause(CQuorixDoc& doc)
{
    CMainFrame* pFrame = MainFrameOrNull();
    return pFrame != nullptr ? pFrame->SaveAutoInterrogationPause() : CProjectServices::SaveAutoInterrogationPause(doc);
}

BOOL CShellProjectServices::PauseAutoInterrogation(CQuorixDoc& doc)
{
    CMainFrame* pFrame = MainFrameOrNull();
    return pFrame != nullptr ? pFrame->PauseAutoInterrogation() : CProjectServices::PauseAutoInterrogation(doc);
}

BOOL CShellProjectServices::RestoreAutoInterrogationPause(CQuorixDoc& doc)
{
    CMainFrame* pFrame = MainFrameOrNull();
    return pFrame != nullptr ? pFrame->RestoreAutoInterrogationPause()
                             : CProjectServices::RestoreAutoInterrogationPause(doc);
}
