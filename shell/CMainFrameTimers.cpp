// The main frame's timers: the server and main stages of timer 14, the
// panel commits of timer 15, the display rotation and the menu re-hide
// countdown.

#include "shell/CMainFrame.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "shell/CBaseAlarmExe.h"
#include "shell/CMainFrameHooks.h"
#include "shell/CZentroBar.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace {

// Restart settings, diagnostic heading and document kind of each laboratory
// server kind, in server-stage order.
struct ServerKindInfo {
    int CAppProfile::*pIntervalMin;
    int CAppProfile::*pOffsetSec;
    const char* heading;
    int nDocKind; // CMainFrame::DocKind
};

constexpr ServerKindInfo kServerKinds[CMainFrame::kServerKindCount] = {
    {&CAppProfile::m_nDorevorRestartIntervalMin, &CAppProfile::m_nDorevorRestartOffsetSec,
     "Dorevor server restart schedule:", CMainFrame::kDocDorevor},
    {&CAppProfile::m_nBivioRestartIntervalMin, &CAppProfile::m_nBivioRestartOffsetSec,
     "Bivio server restart schedule:", CMainFrame::kDocBivio},
    {&CAppProfile::m_nTFisherRestartIntervalMin, &CAppProfile::m_nTFisherRestartOffsetSec,
     "TFisher server restart schedule:", CMainFrame::kDocTFisher},
    {&CAppProfile::m_nAgilentRestartIntervalMin, &CAppProfile::m_nAgilentRestartOffsetSec,
     "Agilent server restart schedule:", CMainFrame::kDocAgilent},
    {&CAppProfile::m_nThermoTracefinderRestartIntervalMin, &CAppProfile::m_nThermoTracefinderRestartOffsetSec,
     "ThermoTracefinder server restart schedule:", CMainFrame::kDocTracefinder},
    {&CAppProfile::m_nChromeleonRestartIntervalMin, &CAppProfile::m_nChromeleonRestartOffsetSec,
     "Chromeleon server restart schedule:", CMainFrame::kDocChromeleon},
};

// A laboratory server is set up once a document of its kind is open: the
// document holds the server's engine, which is what the schedule restarts.
bool HasOpenServerDoc(CMainFrameHooks& hooks, int nDocKind)
{
    const CDocTemplate* pTemplate = hooks.GetDocTemplate(nDocKind);
    return pTemplate != nullptr && pTemplate->GetFirstDocPosition() != nullptr;
}

// The executors' periodic steps, in the order they run.
constexpr int kExecutorTickOrder[] = {
    CMainFrame::kExeSpeaker,    CMainFrame::kExeWaveFile,      CMainFrame::kExeFlashMsg,
    CMainFrame::kExeSendMail,   CMainFrame::kExeCreateFile,    CMainFrame::kExePulsePelkDIO,
    CMainFrame::kExeTriggerSampler, CMainFrame::kExeDialPhone,
};

// The rotation schedule's kind: every so many seconds on the local clock.
constexpr int kRotateScheduleKind = 6;

// Sets a busy flag for the life of a stage.
class CBusyFlag {
public:
    explicit CBusyFlag(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~CBusyFlag() { m_flag = FALSE; }
    CBusyFlag(const CBusyFlag&) = delete;
    CBusyFlag& operator=(const CBusyFlag&) = delete;

private:
    BOOL& m_flag;
};

// A child frame is raised inside the MDI area, without activating it; a
// top-level frame comes to the front of the desktop.
void BringFrameToTop(CFrameWnd& frame)
{
    if (auto* pChild = dynamic_cast<CMDIChildWnd*>(&frame); pChild != nullptr && pChild->GetSubWindow() != nullptr) {
        pChild->GetSubWindow()->raise();
        return;
    }
    frame.BringWindowToTop();
}

} // namespace

// The window layer never delivers a timer again while its own handler
// runs, so a main stage that pumps messages inside timer 14's handler would
// hold back the server stage for as long as a device conversation lasts.
// The main stage therefore runs on a companion timer of the same period,
// started with timer 14: the two fall due together, so one wake-up of the
// loop serves both, timer 14 goes on firing during a conversation, the
// server stage keeps running, and the busy flag keeps a second main stage
// from starting inside the first.
void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kMainTimerId)
        RunServerStage();
    else if (nIDEvent == kMainStageTimerId)
        RunMainStage();
    else if (nIDEvent == kPanelTimerId)
        RunPanelCommitStage();
    CMDIFrameWnd::OnTimer(nIDEvent);
}

BOOL CMainFrame::IsTimerStageMessage(const MSG& msg) const
{
    if (m_hWnd == nullptr || msg.hwnd != m_hWnd || msg.message != WM_TIMER)
        return FALSE;
    return msg.wParam == kMainTimerId || msg.wParam == kMainStageTimerId || msg.wParam == kPanelTimerId ? TRUE
                                                                                                        : FALSE;
}

// ---------------------------------------------------------------------------
// Timer 15

void CMainFrame::RunPanelCommitStage()
{
    ResumeServerTimerIfNeeded();
    if (m_bTimer15Busy)
        return;
    CBusyFlag busy(m_bTimer15Busy);
    if (!GetAppProfile().m_bAdapativeKeyStrokes)
        return;
    Hooks().CommitPanelEdits(*this);
    if (CZentroBar* pBar = GetZentroBar())
        pBar->GetGeneralPage().OnTypingTimer();
}

// ---------------------------------------------------------------------------
// Timer 14, server stage: shares timer 15's busy flag, so a server step
// and a panel commit never run inside one another.

BOOL CMainFrame::IsServerStageIdle()
{
    // No schedule armed (an unarmed one is disabled, so never due) and no
    // server document: no kind has anything to do.
    return m_nRestartArmedCount == 0 && !Hooks().MayHaveServerDocs() ? TRUE : FALSE;
}

void CMainFrame::RunServerStage()
{
    // None of the kinds' templates is looked at.
    if (IsServerStageIdle())
        return;
    for (int nKind = 0; nKind < kServerKindCount; ++nKind) {
        if (m_bTimer15Busy)
            continue;
        // A server nobody set up has nothing to restart: its schedule is
        // armed (and shown) when its document first opens, not before.
        if (!m_bRestartArmed[static_cast<size_t>(nKind)] && HasOpenServerDoc(Hooks(), kServerKinds[nKind].nDocKind)) {
            m_bRestartArmed[static_cast<size_t>(nKind)] = TRUE;
            ++m_nRestartArmedCount;
            ArmRestartSchedule(nKind);
        }
        CBusyFlag busy(m_bTimer15Busy);
        Hooks().RunServerStep(nKind, m_RestartSch[static_cast<size_t>(nKind)]);
    }
}

// Timer 14 is stopped from the main stage's timer, never from inside its
// own handler: while its handler runs a server step it holds timer 15's
// busy flag, and outside a server step it has no message loop of its own.
void CMainFrame::PauseServerTimerIfIdle()
{
    if (m_bServerTimerPaused || m_bTimer15Busy || !IsServerStageIdle())
        return;
    KillTimer(kMainTimerId);
    m_bServerTimerPaused = TRUE;
}

// Timer 15 goes on while a main stage talks to a device, so a server set
// up meanwhile gets its stage within one of its periods. Both timers of
// timer 14's period start again together, so that one wake-up still
// serves both stages.
void CMainFrame::ResumeServerTimerIfNeeded()
{
    if (!m_bServerTimerPaused || IsServerStageIdle())
        return;
    m_bServerTimerPaused = FALSE;
    SetTimer(kMainTimerId, kMainTimerMs);
    SetTimer(kMainStageTimerId, kMainTimerMs);
}

// Once per run, when the server is first found set up: changed settings
// take effect at the next start.
void CMainFrame::ArmRestartSchedule(int nKind)
{
    const ServerKindInfo& info = kServerKinds[nKind];
    const CAppProfile& profile = GetAppProfile();
    CInterrogateSch& sch = m_RestartSch[static_cast<size_t>(nKind)];
    sch.SetInterval(profile.*info.pIntervalMin * 60, profile.*info.pOffsetSec);
    DiagPrintLine(info.heading);
    if (sch.UpdateNextTime())
        DiagPrintf("Next restart: %s\r\n", sch.GetNextTime().Format("%Y-%m-%d %H:%M:%S").GetString());
    else
        DiagPrintLine("Next restart: none");
}

// ---------------------------------------------------------------------------
// Timer 14, main stage

void CMainFrame::RunMainStage()
{
    if (m_bTimer14Busy)
        return;
    CBusyFlag busy(m_bTimer14Busy);
    CMainFrameHooks& hooks = Hooks();

    // A step may pump messages, and a project may close meanwhile: each
    // pass walks a copy of the list, and each document is looked up again
    // before it is used.
    m_bStageListsTaken = false;
    for (CQuorixDoc* pDoc : StageProjects()) {
        if (!IsStageProjectOpen(pDoc))
            continue;
        pDoc->OnTick();
        if (IsStageProjectOpen(pDoc))
            hooks.CheckODBCAndReplay(*pDoc, FALSE);
    }
    for (CQuorixDoc* pDoc : StageProjects()) {
        if (IsStageProjectOpen(pDoc))
            hooks.CheckScheduledBackup(*pDoc);
    }
    for (CDocument* pReport : StageReports()) {
        if (IsStageReportOpen(pReport))
            hooks.RunReportSteps(*pReport);
    }
    RemoteAccessStep();
    RunExecutorTicks();
    if (m_RotateSch.GetKind() != 0 && m_RotateSch.IsDue(CTime::GetCurrentTime())) {
        RotateDisplay();
        m_RotateSch.CalcNextTime(0);
    }
    hooks.SendQueuedWebPosts();
    for (CQuorixDoc* pDoc : StageProjects()) {
        if (IsStageProjectOpen(pDoc))
            pDoc->RunSysMonitor();
    }
    RunMenuRehideStep();
    PauseServerTimerIfIdle();
}

void CMainFrame::RunExecutorTicks()
{
    if (--m_nExeTickCountdown > 0)
        return;
    m_nExeTickCountdown = kExecutorTickStages;
    for (int nKind : kExecutorTickOrder) {
        if (CBaseAlarmExe* pExe = m_executors[static_cast<size_t>(nKind)].get())
            pExe->OnTick();
    }
}

// ---------------------------------------------------------------------------
// Display rotation

void CMainFrame::SetupDisplayRotation()
{
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_nEnableRotateDisplay == 0 || profile.m_lRotateDisplayIntvSec <= 0) {
        DiagPrintLine("Cycle basemap view: DISABLE");
        m_RotateSch.SetSchedule(0, 0, 0);
        return;
    }
    m_RotateSch.SetSchedule(kRotateScheduleKind, static_cast<int>(profile.m_lRotateDisplayIntvSec), 0);
    m_RotateSch.CalcNextTime(0);
}

// One cycle: the first project's views in order (passing over its device
// list view), then the open report documents; m_nRotateIndex says where
// the cycle stands.
void CMainFrame::RotateDisplay()
{
    std::vector<CQuorixDoc*> projects = GetProjectDocs();
    if (projects.empty())
        return;
    std::vector<CView*> views;
    POSITION pos = projects.front()->GetFirstViewPosition();
    while (pos != nullptr)
        views.push_back(projects.front()->GetNextView(pos));
    if (views.empty())
        return;
    const int nViews = static_cast<int>(views.size());

    if (m_nRotateIndex < nViews) {
        if (Hooks().IsDeviceListView(views[static_cast<size_t>(m_nRotateIndex)]))
            m_nRotateIndex = nViews - 1;
        if (CFrameWnd* pFrame = views[static_cast<size_t>(m_nRotateIndex)]->GetParentFrame())
            BringFrameToTop(*pFrame);
        ++m_nRotateIndex;
        return;
    }

    std::vector<CDocument*> reports = GetReportDocs();
    const size_t nReport = static_cast<size_t>(m_nRotateIndex - nViews);
    if (nReport >= reports.size()) {
        m_nRotateIndex = 0;
        return;
    }
    POSITION viewPos = reports[nReport]->GetFirstViewPosition();
    CView* pView = viewPos != nullptr ? reports[nReport]->GetNextView(viewPos) : nullptr;
    CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
    if (pFrame == nullptr) {
        m_nRotateIndex = 0;
        return;
    }
    BringFrameToTop(*pFrame);
    ++m_nRotateIndex;
    if (nReport + 1 == reports.size())
        m_nRotateIndex = 0;
}

// ---------------------------------------------------------------------------
// Menu re-hide countdown of the first project: when its windows have been
// reopened, the main menu the user hid is hidden again and the project's
// first custom view comes to the top.

void CMainFrame::RunMenuRehideStep()
{
    const std::vector<CQuorixDoc*>& projects = OpenProjects();
    if (projects.empty())
        return;
    CQuorixDoc& doc = *projects.front();
    if (doc.m_nViewAdjustCount <= 0)
        return;
    const BOOL bMenuHidden = GetAppProfile().m_bMenu == 0;
    if (bMenuHidden)
        Hooks().HideMainMenuAgain(*this);
    if (doc.m_nViewAdjustCount > 1) {
        --doc.m_nViewAdjustCount;
        return;
    }
    doc.m_nViewAdjustCount = 0;
    POSITION pos = doc.GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = doc.GetNextView(pos);
        for (int nSkip = 0; nSkip < m_nRotateIndex && pos != nullptr; ++nSkip)
            doc.GetNextView(pos);
        CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        if (pFrame == nullptr || !Hooks().IsCustomViewFrame(pFrame))
            continue;
        BringFrameToTop(*pFrame);
        if (bMenuHidden)
            Hooks().HideMainMenuAgain(*this);
        return;
    }
}
