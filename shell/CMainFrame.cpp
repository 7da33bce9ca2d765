#include "shell/CMainFrame.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "datasrc/CDBFile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/ui/COXSizeControlBar.h"
#include "shell/BackupCommands.h"
#include "shell/CBaseAlarmExe.h"
#include "services/CDDEServer.h"
#include "shell/CDiagOutputSink.h"
#include "shell/CInstanceChannel.h"
#include "shell/CMainFrameHooks.h"
#include "shell/CUpdateQuorix.h"
#include "shell/CProjectTourDlg.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// The status bar: the stretching message pane, then the sample and
// communication-quality panes.
constexpr UINT kIndicators[] = {ID_SEPARATOR, CMainFrame::kIndicatorSample, CMainFrame::kIndicatorCommQuality};

// Tool bar buttons (0 is a separator).
constexpr UINT kMainToolBarButtons[] = {57600, 57601, 57603, 57607, 0,     57643, 57644, 0,
                                        57635, 57634, 57637, 0,     36046, 36250, 0,     35983,
                                        36145, 32796, 0,     36146, 36277, 35999, 35974, 32802};
constexpr UINT kAlarmToolBarButtons[] = {425, 32813};
constexpr UINT kDeviceToolBarButtons[] = {1622, 0, 1624, 1626};

constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                CBRS_SIZE_DYNAMIC;

// The status font: Arial, 10 points, bold.
constexpr const char* kStatusFontFace = "Arial";
constexpr int kStatusFontPoints = 10;

constexpr const char* kReportModeSuffix = " [REPORT MODE]";

template <size_t N>
BOOL SetButtons(CToolBar& bar, const UINT (&ids)[N])
{
    return bar.SetButtons(ids, static_cast<int>(N));
}

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(kMsgQueryIdentity, OnQueryIdentity)
    ON_MESSAGE(kMsgForwardToActiveView, OnForwardToActiveView)
    ON_MESSAGE(kMsgNavSelectDevice, OnNavSelectDevice)
    ON_MESSAGE(kMsgNavAutoInterrogation, OnNavAutoInterrogation)
    ON_MESSAGE(kMsgNavRefreshSite, OnNavRefreshSite)
    ON_COMMAND(ID_VIEW_NAV_PANEL, OnViewNavPanel)
    ON_UPDATE_COMMAND_UI(ID_VIEW_NAV_PANEL, OnUpdateViewNavPanel)
    ON_COMMAND(ID_VIEW_DIAG_WINDOW, OnViewDiagWindow)
    ON_COMMAND(ID_VIEW_DIAG_WINDOW_KEY, OnViewDiagWindowKey)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DIAG_WINDOW, OnUpdateViewDiagWindow)
    ON_COMMAND(ID_VIEW_MAIN_TOOLBAR, OnViewMainToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MAIN_TOOLBAR, OnUpdateViewMainToolbar)
    ON_COMMAND(ID_VIEW_REPORT_TOOLS, OnViewReportTools)
    ON_COMMAND(ID_VIEW_BASEMAP_TOOLS, OnViewBasemapTools)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BASEMAP_TOOLS, OnUpdateViewBasemapTools)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REPORT_TOOLS, OnUpdateAlwaysDisabled)
    ON_COMMAND(ID_VIEW_MAIN_MENU, ToggleMainMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MAIN_MENU, OnUpdateViewMainMenu)
    ON_COMMAND(ID_RESTORE_MAIN_MENU, RestoreMainMenu)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_UPDATE_COMMAND_UI(ID_PREFERENCES, OnUpdatePreferences)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateNewOrOpenProject)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateNewOrOpenProject)
    ON_UPDATE_COMMAND_UI(ID_NEW_REPORT, OnUpdateNewOrOpenReport)
    ON_UPDATE_COMMAND_UI(ID_OPEN_REPORT, OnUpdateNewOrOpenReport)
    ON_WM_COPYDATA()
    ON_COMMAND(kCmdViewFullScreen, OnViewFullScreen)
    ON_UPDATE_COMMAND_UI(kCmdViewFullScreen, OnUpdateViewFullScreen)
    ON_COMMAND(kCmdLeaveFullScreen, OnLeaveFullScreen)
    ON_COMMAND(CTrayIcon::kCmdOpen, OnTrayOpen)
    ON_COMMAND(kCmdRestoreDatabase, OnRestoreDatabase)
    ON_COMMAND(kCmdCompactDataFile, OnCompactDataFile)
    ON_COMMAND(kCmdAdvancedPopup, OnAdvancedPopup)
    ON_COMMAND(kCmdCheckForUpdate, OnCheckForUpdate)
    ON_COMMAND(ID_QUICK_UPLOAD, OnQuickUpload)
    ON_COMMAND(ID_TOGGLE_ALARM_TOOLBAR, OnToggleAlarmToolbar)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_ALARM_TOOLBAR, OnUpdateToggleAlarmToolbar)
    ON_COMMAND(ID_TOGGLE_DEVICE_TOOLBAR, OnToggleDeviceToolbar)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_DEVICE_TOOLBAR, OnUpdateToggleDeviceToolbar)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
    ON_COMMAND(ID_INSTRUMENT_CONTROL, OnInstrumentControl)
    ON_UPDATE_COMMAND_UI(ID_INSTRUMENT_CONTROL, OnUpdateInstrumentControl)
    ON_COMMAND(ID_AX485_CODE_UPDATE, OnAx485CodeUpdate)
    ON_COMMAND(ID_PELK_SETUP, OnPelkSetup)
    ON_COMMAND(ID_RADIO_SETUP, OnRadioSetup)
    ON_COMMAND(ID_PELK_CODE_UPDATE, OnPelkCodeUpdate)
    ON_COMMAND(ID_CODE_UPDATE_V2, OnCodeUpdateV2)
    ON_COMMAND(ID_AX485_SETUP, OnAx485Setup)
    ON_COMMAND(ID_STAGEMAX_SETUP, OnStageMaxSetup)
    ON_COMMAND(ID_APG_SETUP, OnAPGSetup)
    ON_COMMAND(ID_CAMERA_SETUP, OnCameraSetup)
    ON_COMMAND(ID_HOISTREL_SETUP, OnHoistrelSetup)
    ON_COMMAND(ID_R7_RTU_SETUP, OnR7RtuSetup)
    ON_COMMAND(ID_PELK_DIAG, OnPelkDiag)
    ON_COMMAND(ID_COMM_TIMING, OnCommTiming)
    ON_COMMAND(ID_SEND_SMS, OnNoEffect)
    ON_COMMAND(ID_TEST_NO_OP, OnNoEffect)
    ON_COMMAND(ID_TEST_NO_OP_2, OnNoEffect)
    ON_COMMAND(36033, OnSondeTerminal)
    ON_COMMAND(36409, OnAirmarTerminal)
    ON_COMMAND(36036, OnTerminal)
    ON_COMMAND(36262, OnSontekTerminal)
    ON_COMMAND(36342, OnDorevorServer)
    ON_COMMAND(36379, OnBivioServer)
    ON_COMMAND(36385, OnTFisherServer)
    ON_COMMAND(36386, OnAgilentServer)
    ON_COMMAND(36431, OnTracefinderServer)
    ON_COMMAND(36435, OnChromeleonServer)
    ON_COMMAND(ID_TEST_WAVE_CALC, OnTestWaveCalc)
    ON_COMMAND(ID_ORRA_COMM_TEST, OnOrraCommTest)
    ON_COMMAND(ID_SONDE_UPLOAD_TEST, OnSondeUploadTest)
    ON_COMMAND(ID_KALESTO_TEST, OnKalestoTest)
    ON_COMMAND(ID_YSI6500_MODBUS, OnYsi6500Modbus)
    ON_COMMAND(ID_MODBUS_ASCII, OnModbusAscii)
    ON_COMMAND(ID_ISCO2150_MODBUS, OnISCO2150Modbus)
    ON_COMMAND(ID_YSI6500_RAW, OnYsi6500Raw)
    ON_COMMAND(ID_ISCO_DIAG, OnISCODiag)
    ON_COMMAND(ID_YSI6500_DATASRC_DIAG, OnYsi6500DataSrcDiag)
    ON_COMMAND(kCmdSDI12Diag, OnSDI12Diag)
    ON_COMMAND(kCmdMawsDiag, OnMawsDiag)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    for (int nKind = 0; nKind < kAlarmExeKindCount; ++nKind)
        m_executors[static_cast<size_t>(nKind)] = Hooks().CreateAlarmExecutor(nKind);
    for (CInterrogateSch& sch : m_RestartSch)
        sch.SetEnabled(FALSE);
}

CMainFrame::~CMainFrame()
{
    // The full-screen bar's window goes before the frame's.
    if (m_pFullScreenBar != nullptr && m_pFullScreenBar->m_hWnd != nullptr)
        m_pFullScreenBar->DestroyWindow();
}

CMainFrameHooks& CMainFrame::Hooks() const
{
    return GetMainFrameHooks();
}

// ---------------------------------------------------------------------------
// Creation

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!CreateStatusBar() || !CreateToolBars() || !CreateFullScreenBar() || !CreatePanels())
        return -1;
    CreateDdeServer();
    if (!Hooks().CreateDiagOutputBar(*this, m_pDiagSink))
        return -1;
    if (m_pDiagSink == nullptr)
        GetLogFile().Log("Diagnostic Output bar is not connected; diagnostic text is not shown.");
    m_menuOrganizer.AttachFrameWnd(this);
    m_menuOrganizer.AutoSetMenuImage();

    StartTimers();
    InstallCommandKeys();
    m_hWnd->setAcceptDrops(true);
    m_backgroundPainter.Attach(this, nullptr, COXBackgroundPainter::Tile, CLR_DEFAULT);
    m_trayIcon.Create(this, kIconResource);
    ListenToOtherCopies();

    CAppProfile& profile = GetAppProfile();
    ShowControlBar(&m_wndStatusBar, profile.m_bStatusBar != 0, FALSE);
    ShowControlBar(&m_wndToolBar, profile.m_bTools != 0, FALSE);
    ShowControlBar(GetPanel(kPanelNavigation), profile.m_bNavPanel != 0, FALSE);
    CreateProjectTour();

    m_bFrameReady = TRUE;
    SetupDisplayRotation();
    OpenRemoteAccessPort();

    if (Hooks().IsReportOnly()) {
        m_strTitle += kReportModeSuffix;
        SetWindowText(m_strTitle);
    }
    return 0;
}

BOOL CMainFrame::CreateStatusBar()
{
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId))
        return FALSE;
    if (!m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return FALSE;
    QFont font(kStatusFontFace, kStatusFontPoints, QFont::Bold);
    m_wndStatusBar.m_hWnd->setFont(font);
    m_nSamplePane = m_wndStatusBar.CommandToIndex(kIndicatorSample);
    m_nCommQualityPane = m_wndStatusBar.CommandToIndex(kIndicatorCommQuality);
    return TRUE;
}

BOOL CMainFrame::CreateToolBars()
{
    struct Bar {
        CToolBar& bar;
        UINT nID;
        LPCTSTR title;
    };
    const Bar bars[] = {{m_wndToolBar, kMainToolBarId, "Main Toolbar"},
                        {m_wndAlarmToolBar, kAlarmToolBarId, "Alarm Toolbar"},
                        {m_wndDeviceToolBar, kDeviceToolBarId, "Device Toolbar"}};
    for (const Bar& b : bars) {
        if (!b.bar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, CRect(1, 1, 1, 1), b.nID))
            return FALSE;
        b.bar.SetWindowText(b.title);
    }
    if (!SetButtons(m_wndToolBar, kMainToolBarButtons) || !SetButtons(m_wndAlarmToolBar, kAlarmToolBarButtons) ||
        !SetButtons(m_wndDeviceToolBar, kDeviceToolBarButtons))
        return FALSE;
    AddToolbarDropDowns();
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndDeviceToolBar.EnableDocking(CBRS_ALIGN_ANY);
    LoadMainToolbarImages();
    LoadDeviceToolbarImages();
    // The alarm and device tool bars appear only when asked for.
    ShowControlBar(&m_wndAlarmToolBar, FALSE, FALSE);
    ShowControlBar(&m_wndDeviceToolBar, FALSE, FALSE);
    return TRUE;
}

void CMainFrame::StartTimers()
{
    if (SetTimer(kMainTimerId, kMainTimerMs) == 0) {
        CString text;
        text.LoadString(kStrTimerUnavailable);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    SetTimer(kMainStageTimerId, kMainTimerMs);
    m_bServerTimerPaused = FALSE;
    m_bTimer14Busy = FALSE;
    SetTimer(kPanelTimerId, kPanelTimerMs);
    m_bTimer15Busy = FALSE;
}

// ---------------------------------------------------------------------------
// Closing

void CMainFrame::OnClose()
{
    // Closing in full screen would store the hidden bars and the screen's
    // rectangle as the window's own: leave it first.
    if (m_bFullScreen)
        LeaveFullScreen();
    CAppProfile& profile = GetAppProfile();
    profile.m_bStatusBar = m_wndStatusBar.IsWindowVisible() ? 1 : 0;
    profile.m_bTools = m_wndToolBar.IsWindowVisible() ? 1 : 0;
    // A menu a project brought back counts as shown.
    profile.m_bMenu = GetMenu() != nullptr ? 1 : 0;
    COXSizeControlBar* pNavigation = GetPanel(kPanelNavigation);
    profile.m_bNavPanel = pNavigation != nullptr && pNavigation->IsWindowVisible() ? 1 : 0;
    ResetAlarmExecutors();
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    StorePlacement();
    CloseRemoteAccessPort();
    // The tour is a window of its own and deletes itself with it.
    if (m_pProjectTour != nullptr)
        m_pProjectTour->DestroyWindow();
    m_pProjectTour = nullptr;
    m_pInstanceChannel.reset();
    m_bFrameReady = FALSE;
    m_pDiagSink = nullptr;
    CMDIFrameWnd::OnDestroy();
    KillTimer(kMainTimerId);
    KillTimer(kMainStageTimerId);
    KillTimer(kPanelTimerId);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CMainFrame::OnQueryIdentity(WPARAM, LPARAM)
{
    return kIdentity;
}

LRESULT CMainFrame::OnForwardToActiveView(WPARAM wParam, LPARAM lParam)
{
    CMDIChildWnd* pChild = MDIGetActive();
    CView* pView = pChild != nullptr ? pChild->GetActiveView() : nullptr;
    if (pView != nullptr)
        pView->SendMessage(kMsgForwardToActiveView, wParam, lParam);
    return 0;
}

// ---------------------------------------------------------------------------
// Status bar panes

void CMainFrame::SetStatusMsg(LPCTSTR text)
{
    WritePane(0, text);
}

void CMainFrame::SetSamplePane(unsigned long nCount, unsigned long nTotal)
{
    CString text;
    text.Format(kStrSamplePane, nCount, nTotal);
    WritePane(m_nSamplePane, text);
}

void CMainFrame::SetCommQualityPane(int nQuality)
{
    CString text;
    if (nQuality < 0)
        text.LoadString(kStrCommQualityNone);
    else
        text.Format(kStrCommQualityPane, nQuality);
    WritePane(m_nCommQualityPane, text);
}

// The pane is made as wide as its text in the status font.
void CMainFrame::WritePane(int nIndex, LPCTSTR text)
{
    if (m_wndStatusBar.m_hWnd == nullptr || nIndex < 0 || nIndex >= m_wndStatusBar.GetCount())
        return;
    UINT nID = 0;
    UINT nStyle = 0;
    int cxWidth = 0;
    m_wndStatusBar.GetPaneInfo(nIndex, nID, nStyle, cxWidth);
    const QFontMetrics metrics(m_wndStatusBar.m_hWnd->font());
    cxWidth = metrics.horizontalAdvance(QString::fromUtf8(text != nullptr ? text : ""));
    m_wndStatusBar.SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    m_wndStatusBar.SetPaneText(nIndex, text, TRUE);
}

// ---------------------------------------------------------------------------
// Diagnostic output

BOOL CMainFrame::IsDiagOn() const
{
    return m_bFrameReady && m_pDiagSink != nullptr && GetAppProfile().m_bLogDiagnosticData;
}

void CMainFrame::DiagText(CString text)
{
    if (!IsDiagOn())
        return;
    if (text.GetLength() > kDiagMaxChars) {
        text.Truncate(kDiagMaxChars);
        text += kDiagTruncateMark;
    }
    m_pDiagSink->AddText(text);
}

// The text is data: it is shown as it stands, with CR LF after it.
void CMainFrame::DiagPrintLine(LPCTSTR text)
{
    CString line(text != nullptr ? text : "");
    line += "\r\n";
    DiagText(line);
}

void CMainFrame::ClearDiag()
{
    if (m_pDiagSink != nullptr)
        m_pDiagSink->Clear();
}

// ---------------------------------------------------------------------------
// Documents

bool CMainFrame::CDocListStamp::Renew(const CDocTemplate* pNowTemplate, unsigned long long nNowCount)
{
    if (bTaken && pTemplate == pNowTemplate && nChangeCount == nNowCount)
        return false;
    bTaken = true;
    pTemplate = pNowTemplate;
    nChangeCount = nNowCount;
    return true;
}

const std::vector<CQuorixDoc*>& CMainFrame::OpenProjects()
{
    CDocTemplate* pTemplate = Hooks().GetProjectTemplate();
    if (!m_projectsStamp.Renew(pTemplate, CDocTemplate::GetDocListChangeCount()))
        return m_openProjects;
    m_openProjects.clear();
    if (pTemplate == nullptr) {
        if (!m_bProjectTemplateMissing)
            GetLogFile().Log("NULL QPRDocTemplate.");
        m_bProjectTemplateMissing = TRUE;
        return m_openProjects;
    }
    m_bProjectTemplateMissing = FALSE;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != nullptr) {
        if (auto* pDoc = DYNAMIC_DOWNCAST(CQuorixDoc, pTemplate->GetNextDoc(pos)))
            m_openProjects.push_back(pDoc);
    }
    return m_openProjects;
}

const std::vector<CDocument*>& CMainFrame::OpenReports()
{
    CDocTemplate* pTemplate = Hooks().GetReportTemplate();
    if (!m_reportsStamp.Renew(pTemplate, CDocTemplate::GetDocListChangeCount()))
        return m_openReports;
    m_openReports.clear();
    if (pTemplate == nullptr) {
        if (!m_bReportTemplateMissing)
            GetLogFile().Log("NULL ReptDocTemplate.");
        m_bReportTemplateMissing = TRUE;
        return m_openReports;
    }
    m_bReportTemplateMissing = FALSE;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != nullptr)
        m_openReports.push_back(pTemplate->GetNextDoc(pos));
    return m_openReports;
}

std::vector<CQuorixDoc*> CMainFrame::GetProjectDocs()
{
    return OpenProjects();
}

BOOL CMainFrame::IsOpenProject(const CQuorixDoc* pDoc)
{
    const std::vector<CQuorixDoc*>& open = OpenProjects();
    return std::find(open.begin(), open.end(), pDoc) != open.end() ? TRUE : FALSE;
}

std::vector<CDocument*> CMainFrame::GetReportDocs()
{
    return OpenReports();
}

void CMainFrame::TakeStageLists()
{
    const std::vector<CQuorixDoc*>& projects = OpenProjects();
    m_stageProjects.assign(projects.begin(), projects.end());
    const std::vector<CDocument*>& reports = OpenReports();
    m_stageReports.assign(reports.begin(), reports.end());
    m_nStageListCount = CDocTemplate::GetDocListChangeCount();
    m_bStageListsTaken = true;
}

const std::vector<CQuorixDoc*>& CMainFrame::StageProjects()
{
    if (!m_bStageListsTaken || CDocTemplate::GetDocListChangeCount() != m_nStageListCount)
        TakeStageLists();
    return m_stageProjects;
}

const std::vector<CDocument*>& CMainFrame::StageReports()
{
    if (!m_bStageListsTaken || CDocTemplate::GetDocListChangeCount() != m_nStageListCount)
        TakeStageLists();
    return m_stageReports;
}

BOOL CMainFrame::IsStageProjectOpen(const CQuorixDoc* pDoc)
{
    return CDocTemplate::GetDocListChangeCount() == m_nStageListCount ? TRUE : IsOpenProject(pDoc);
}

BOOL CMainFrame::IsStageReportOpen(const CDocument* pDoc)
{
    if (CDocTemplate::GetDocListChangeCount() == m_nStageListCount)
        return TRUE;
    const std::vector<CDocument*>& open = OpenReports();
    return std::find(open.begin(), open.end(), pDoc) != open.end() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// The first project's automatic-interrogation pause

int CMainFrame::SaveAutoInterrogationPause()
{
    std::vector<CQuorixDoc*> docs = GetProjectDocs();
    if (docs.empty())
        return 0;
    m_bSavedPause = docs.front()->m_bPauseAutoInterrogation;
    return 1;
}

int CMainFrame::PauseAutoInterrogation()
{
    std::vector<CQuorixDoc*> docs = GetProjectDocs();
    if (docs.empty())
        return 0;
    docs.front()->m_bPauseAutoInterrogation = TRUE;
    return 1;
}

int CMainFrame::RestoreAutoInterrogationPause()
{
    std::vector<CQuorixDoc*> docs = GetProjectDocs();
    if (docs.empty())
        return 0;
    docs.front()->m_bPauseAutoInterrogation = m_bSavedPause;
    return 1;
}

void CMainFrame::OnRestoreDatabase()
{
    RunRestoreDatabaseCommand(this);
}

// The compaction tells the user of its failures itself.
void CMainFrame::OnCompactDataFile()
{
    CDBFile db;
    db.CompactFile([this](LPCTSTR filter, LPCTSTR initialName, LPCTSTR defaultExt) {
        CFileDialog dialog(TRUE, defaultExt, initialName, OFN_HIDEREADONLY, filter, this);
        return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
    });
}

// The check's result is for tests; the user has been told everything.
void CMainFrame::OnCheckForUpdate()
{
    CUpdateQuorix update;
    update.CheckForUpdate();
}
