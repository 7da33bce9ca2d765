// The report's scheduled output: the schedule check that refreshes the
// report for its new period when it is due, and the small queue of
// automatic commands through which the document hands the output itself to
// its report view a moment later. Both run from the main frame's 200 ms
// timer, in the GUI thread.

#include "reports/document/CMirelReportDoc.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "datasrc/ScheduleClock.h"
#include "platform/ui/CView.h"
#include "reports/document/CAutoCmd.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportTemplateClasses.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// How each command is handed to the report view, and what is logged when
// the report has no view to take it.
struct AutoCmdHandOver {
    int nCmdType;
    UINT nMessage;  // WM_COMMAND: the print command that logs its failures
    const char* noViewText;
};

constexpr AutoCmdHandOver kAutoCmdHandOvers[] = {
    {CAutoCmd::kCmdPrint, WM_COMMAND, "Unable to find report view.  Fail to send auto-report to printer."},
    {CAutoCmd::kCmdEmail, WM_REPORT_AUTO_EMAIL, "Unable to find report view.   Fail to email auto-report."},
    {CAutoCmd::kCmdFtp, WM_REPORT_AUTO_FTP, "Unable to find report view.  Fail to ftp auto-report to the web."},
    {CAutoCmd::kCmdFolder, WM_REPORT_AUTO_FOLDER, "Unable to find report view.  Fail to ftp auto-report to the web."},
    {CAutoCmd::kCmdZarvo, WM_REPORT_AUTO_ZARVO, "Unable to find report view.   Fail to POST Zarvo auto-report."},
};

const AutoCmdHandOver* FindAutoCmdHandOver(int nCmdType)
{
    for (const AutoCmdHandOver& handOver : kAutoCmdHandOvers) {
        if (handOver.nCmdType == nCmdType)
            return &handOver;
    }
    return nullptr;
}

constexpr const char* kTooManyAutoCommandsText = "Too many auto commands.";
constexpr const char* kScheduledRefreshFailedText =
    "The scheduled report could not be refreshed; no output was queued for it.";

} // namespace

// ---------------------------------------------------------------------------
// The schedule check

void CMirelReportDoc::CheckSchedule()
{
    if (!m_bReady)
        return;
    CInterrogateSch& schedule = m_Schedule.GetSchedule();
    if (!schedule.IsDue())
        return;
    const CAppProfile& profile = GetAppProfile();
    CDebugObj& debug = GetDebugObj();

    m_ReptProperty.SetRefTime(schedule.GetNextTime() - CTimeSpan(profile.m_nBeginDayOffsetSec));
    const CString from = m_ReptProperty.GetFrom().Format(profile.m_strDateTimeFmtShort);
    debug.DiagPrintf("==========ScheReport: from %s ===========\n", from.GetString());
    SetItemProperties(m_ReptProperty);

    // Nobody answers a message box of a scheduled run: its messages go to
    // the log.
    const BOOL bWasUnattended = m_bUnattended;
    m_bUnattended = TRUE;
    const BOOL bRefreshed = RefreshReport();
    m_bUnattended = bWasUnattended;

    const int nAction = m_Schedule.GetDestination();
    if (!bRefreshed) {
        // The page and the data still hold the previous period: sending them
        // would deliver an old report under the new period's name.
        GetLogFile().Log(kScheduledRefreshFailedText);
        debug.DiagLine(kScheduledRefreshFailedText);
    } else if (nAction >= CAutoCmd::kCmdPrint && nAction <= CAutoCmd::kCmdZarvo) {
        QueueAutoCommand(nAction, 1);
    }

    schedule.UpdateNextTime();
    const CString next = schedule.GetNextTime().Format(profile.m_strDateTimeFmtLong);
    debug.DiagPrintf("NextSche=%s\r\n", next.GetString());
}

// ---------------------------------------------------------------------------
// The queue

void CMirelReportDoc::QueueAutoCommand(int nType, int nDelaySec)
{
    if (static_cast<int>(m_AutoCmds.size()) >= kMaxAutoCommands) {
        GetLogFile().Log(kTooManyAutoCommandsText);
        GetDebugObj().DiagLine(kTooManyAutoCommandsText);
        return;
    }
    m_AutoCmds.push_back(std::make_unique<CAutoCmd>(nType, nDelaySec, GetScheduleTime()));
}

void CMirelReportDoc::RunAutoCommands()
{
    const CTime now = GetScheduleTime();
    // Last queued first; a hand-over only posts a message, so the queue
    // does not change under the walk.
    for (size_t i = m_AutoCmds.size(); i-- > 0;) {
        if (!m_AutoCmds[i]->IsDue(now))
            continue;
        const int nType = m_AutoCmds[i]->GetCmdType();
        m_AutoCmds.erase(m_AutoCmds.begin() + static_cast<std::ptrdiff_t>(i));
        HandOverAutoCommand(nType);
    }
}

void CMirelReportDoc::HandOverAutoCommand(int nType)
{
    switch (nType) {
    case CAutoCmd::kCmdPrint:
        PostAutoPrint();
        break;
    case CAutoCmd::kCmdEmail:
        PostAutoEmail();
        break;
    case CAutoCmd::kCmdFtp:
        PostAutoFtp();
        break;
    case CAutoCmd::kCmdFolder:
        PostAutoFolder();
        break;
    case CAutoCmd::kCmdZarvo:
        PostAutoZarvo();
        break;
    default:
        break;
    }
}

CView* CMirelReportDoc::FindReportView() const
{
    CRuntimeClass* pViewClass = GetReportViewClass();
    if (pViewClass == nullptr)
        return nullptr;
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        if (pView != nullptr && pView->IsKindOf(pViewClass))
            return pView;
    }
    return nullptr;
}

void CMirelReportDoc::PostToReportView(int nType)
{
    const AutoCmdHandOver* pHandOver = FindAutoCmdHandOver(nType);
    if (pHandOver == nullptr)
        return;
    CView* pView = FindReportView();
    if (pView == nullptr) {
        GetLogFile().Log(pHandOver->noViewText);
        return;
    }
    if (pHandOver->nMessage == WM_COMMAND)
        pView->PostMessage(WM_COMMAND, ReportIds::ID_FILE_PRINT_DIRECT, 0);
    else
        pView->PostMessage(pHandOver->nMessage, 0, 0);
}

void CMirelReportDoc::PostAutoPrint() { PostToReportView(CAutoCmd::kCmdPrint); }
void CMirelReportDoc::PostAutoEmail() { PostToReportView(CAutoCmd::kCmdEmail); }
void CMirelReportDoc::PostAutoFtp() { PostToReportView(CAutoCmd::kCmdFtp); }
void CMirelReportDoc::PostAutoFolder() { PostToReportView(CAutoCmd::kCmdFolder); }
void CMirelReportDoc::PostAutoZarvo() { PostToReportView(CAutoCmd::kCmdZarvo); }

// ---------------------------------------------------------------------------
// The remote link

BOOL CMirelReportDoc::SendReportRemote(CCommBase& /*link*/)
{
    // The report view shows an HTML page; it has no text report to write to
    // the remote link. Saying so lets the remote side tell the command is
    // not supported instead of waiting for a report that never comes.
    return FALSE;
}
