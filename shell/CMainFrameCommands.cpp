// The main frame's menu commands: showing and hiding its bars and its menu,
// the settings dialog, the enabling rules of the File and Report commands,
// and the answer to commands whose windows come later.

#include "shell/CMainFrame.h"

#include "comm/CCommPortInfo.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/CSysSetupSht.h"
#include "shell/CPanelStandInBar.h"
#include "shell/CRemoteAccess.h"
#include "shell/CMainFrameHooks.h"
#include "platform/ui/InputState.h"
#include "shell/OrraSetupCommands.h"
#include "shell/UnavailableCommands.h"
#include "reports/document/ReportCommandIds.h"

#include <QCursor>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

// The keys the main frame answers with a command of its own, whatever has
// the focus inside it: Esc brings a hidden main menu back, Shift+Esc leaves
// full screen.
struct CommandKey {
    const char* keys;
    UINT nCommand;
};
constexpr CommandKey kCommandKeys[] = {
    {"Esc", CMainFrame::ID_RESTORE_MAIN_MENU},
    {"Ctrl+Shift+Alt+Esc", CMainFrame::ID_RESTORE_MAIN_MENU},
    {"Ctrl+Alt+M", CMainFrame::kCmdCompactDataFile},
    {"Ctrl+Shift+Alt+M", CMainFrame::kCmdCompactDataFile},
    {"Ctrl+Shift+Alt+A", CMainFrame::kCmdAdvancedPopup},
    // The active report's mode; nothing else handles it.
    {"Ctrl+Alt+R", ReportIds::ID_REPORT_MODE},
    {"Ctrl+Shift+Alt+R", ReportIds::ID_REPORT_MODE},
    {"Ctrl+Alt+T", CMainFrame::ID_COMM_TIMING},
    // Clear Device Data of the active project.
    {"Ctrl+Alt+X", CQuorixDoc::kCmdClearDeviceData},
    {"Ctrl+Alt+O", CMainFrame::ID_VIEW_DIAG_WINDOW_KEY},
    {"Shift+Esc", CMainFrame::kCmdLeaveFullScreen},
    // The project's idle command: it does nothing, and is taken only while
    // the project is idle.
    {"Ctrl+Alt+Z", CQuorixDoc::kCmdIdle},
    {"Ctrl+Shift+Alt+Z", CQuorixDoc::kCmdIdle},
};

// The views of every open project take this hint when the skin changed.
constexpr LPARAM kHintSkinChanged = 14;

} // namespace

// ---------------------------------------------------------------------------
// Bars

CControlBar* CMainFrame::FindControlBar(UINT nID) const
{
    for (CControlBar* bar : m_controlBars)
        if (bar->m_hWnd != nullptr && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

void CMainFrame::ToggleBar(CControlBar* pBar)
{
    if (pBar != nullptr)
        ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnViewNavPanel()
{
    ToggleBar(GetPanel(kPanelNavigation));
}

void CMainFrame::OnUpdateViewNavPanel(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetPanel(kPanelNavigation);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar != nullptr && bar->IsWindowVisible() ? 1 : 0);
}

// Showing the basemap tools hides the report and companion panels.
void CMainFrame::OnViewBasemapTools()
{
    COXSizeControlBar* pBar = GetPanel(kPanelBasemap);
    if (pBar != nullptr)
        ShowBasemapBar(pBar->IsWindowVisible() ? FALSE : TRUE);
}

void CMainFrame::OnUpdateViewBasemapTools(CCmdUI* pCmdUI)
{
    COXSizeControlBar* pBar = GetPanel(kPanelBasemap);
    const BOOL bReal = pBar != nullptr && dynamic_cast<CPanelStandInBar*>(pBar) == nullptr;
    pCmdUI->Enable(bReal);
    pCmdUI->SetCheck(bReal && pBar->IsWindowVisible() ? 1 : 0);
}

LRESULT CMainFrame::OnNavSelectDevice(WPARAM wParam, LPARAM lParam)
{
    if (m_pNavPanelWnd == nullptr)
        return 0;
    return m_pNavPanelWnd->SendMessage(kMsgNavSelectDevice, wParam, lParam);
}

LRESULT CMainFrame::OnNavAutoInterrogation(WPARAM wParam, LPARAM lParam)
{
    return m_pNavPanelWnd != nullptr ? m_pNavPanelWnd->SendMessage(kMsgNavAutoInterrogation, wParam, lParam) : 0;
}

LRESULT CMainFrame::OnNavRefreshSite(WPARAM wParam, LPARAM lParam)
{
    return m_pNavPanelWnd != nullptr ? m_pNavPanelWnd->SendMessage(kMsgNavRefreshSite, wParam, lParam) : 0;
}

void CMainFrame::OnViewDiagWindow()
{
    ToggleBar(FindControlBar(kDiagOutputBarId));
}

void CMainFrame::OnViewDiagWindowKey()
{
    OnViewDiagWindow();
}

void CMainFrame::OnUpdateViewDiagWindow(CCmdUI* pCmdUI)
{
    CControlBar* bar = FindControlBar(kDiagOutputBarId);
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar != nullptr && bar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnViewMainToolbar()
{
    ToggleBar(&m_wndToolBar);
}

void CMainFrame::OnUpdateViewMainToolbar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndToolBar.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnToggleAlarmToolbar()
{
    ShowAlarmToolbar(m_wndAlarmToolBar.IsWindowVisible() ? FALSE : TRUE);
}

void CMainFrame::OnUpdateToggleAlarmToolbar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndAlarmToolBar.IsWindowVisible() ? 1 : 0);
}

// The device tool bar shares its side with the companion-viewer and basemap
// panels, which make room for it.
void CMainFrame::OnToggleDeviceToolbar()
{
    ToggleBar(&m_wndDeviceToolBar);
    if (!m_wndDeviceToolBar.IsWindowVisible())
        return;
    for (int nPanel : {kPanelZentro, kPanelBasemap})
        if (CControlBar* panel = GetPanel(nPanel))
            ShowControlBar(panel, FALSE, TRUE);
}

void CMainFrame::OnUpdateToggleDeviceToolbar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndDeviceToolBar.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnWindowTileVert()
{
    MDITile(0);
}

void CMainFrame::OnUpdateAlwaysDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------------------------------
// The main menu

void CMainFrame::ToggleMainMenu()
{
    if (GetMenu() == nullptr)
        return;
    SetMenu(nullptr);
    GetAppProfile().m_bMenu = 0;
}

void CMainFrame::RestoreMainMenu()
{
    if (GetMenu() != nullptr)
        return;
    CMDIChildWnd* child = MDIGetActive();
    CMenu* menu = child != nullptr && child->GetMenu() != nullptr ? child->GetMenu() : GetDefaultMenu();
    SetMenu(menu);
    GetAppProfile().m_bMenu = 1;
}

// The advanced commands that have no menu item of their own, at the mouse.
void CMainFrame::OnAdvancedPopup()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_ADVANCED_POPUP))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    const QPoint point = QCursor::pos();
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x(), point.y(), this);
}

void CMainFrame::OnUpdateViewMainMenu(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(GetAppProfile().m_bMenu ? 1 : 0);
}

void CMainFrame::InstallCommandKeys()
{
    for (const CommandKey& key : kCommandKeys) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key.keys)), m_hWnd);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT nCommand = key.nCommand;
        QObject::connect(shortcut, &QShortcut::activated, m_hWnd,
                         [this, nCommand] { SendMessage(WM_COMMAND, nCommand, 0); });
    }
}

// ---------------------------------------------------------------------------
// Settings

namespace {

// The remote-access and pass-through settings as they were before the
// settings sheet, to tell which ports must be opened again.
class CRemotePortSettings {
public:
    explicit CRemotePortSettings(const CAppProfile& profile)
        : m_bEnableRemoteAccess(profile.m_bEnableRemoteAccess), m_bEnablePassThrough(profile.m_bEnablePassThrough)
    {
        m_remoteAccessPort.Copy(profile.m_RemoteAccessPort);
        m_passThroughPort.Copy(profile.m_PassThroughPort);
    }
    BOOL RemoteAccessChanged(const CAppProfile& profile) const
    {
        return profile.m_bEnableRemoteAccess != m_bEnableRemoteAccess ||
               !profile.m_RemoteAccessPort.IsSame(m_remoteAccessPort);
    }
    BOOL PassThroughChanged(const CAppProfile& profile) const
    {
        return profile.m_bEnablePassThrough != m_bEnablePassThrough ||
               !profile.m_PassThroughPort.IsSame(m_passThroughPort);
    }

private:
    BOOL m_bEnableRemoteAccess;
    BOOL m_bEnablePassThrough;
    CCommPortInfo m_remoteAccessPort;
    CCommPortInfo m_passThroughPort;
};

} // namespace

// The System Setup sheet, for a supervisor (or in simulation mode). The
// display rotation follows a changed interval, the remote-access port and
// its pass-through link follow their changed settings; the settings file is written
// at once unless only the skin changed while no project is open (then at
// exit).
void CMainFrame::OnPreferences()
{
    if (!PassSupervisorGate(FALSE))
        return;
    CAppProfile& profile = GetAppProfile();
    const int nRotateBefore = profile.m_nEnableRotateDisplay;
    const LONG lRotateIntvBefore = profile.m_lRotateDisplayIntvSec;
    const int nSkinBefore = profile.m_nAppSkin;
    const CRemotePortSettings remoteBefore(profile);

    CSysSetupSht sheet(this);
    if (sheet.DoModal() != IDOK)
        return;
    if (profile.m_nEnableRotateDisplay != nRotateBefore || profile.m_lRotateDisplayIntvSec != lRotateIntvBefore)
        SetupDisplayRotation();
    if (remoteBefore.RemoteAccessChanged(profile))
        OpenRemoteAccessPort();
    if (remoteBefore.PassThroughChanged(profile))
        GetRemoteAccess().RestartPassThrough();
    const std::vector<CQuorixDoc*> projects = GetProjectDocs();
    if (profile.m_nAppSkin != nSkinBefore) {
        if (projects.empty())
            return;
        for (CQuorixDoc* doc : projects)
            doc->UpdateAllViews(nullptr, kHintSkinChanged);
    }
    for (CQuorixDoc* doc : projects)
        doc->OnPreferencesChanged(0);
    if (!profile.SaveProfile(FALSE)) {
        CString text;
        text.Format("Fail saving the settings: %s", profile.GetLastSaveError().GetString());
        GetLogFile().Log(text);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnUpdatePreferences(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Hooks().IsReportOnly());
}

// ---------------------------------------------------------------------------
// Enabling rules of commands handled elsewhere

// One project at a time, and none in report-only mode.
void CMainFrame::OnUpdateNewOrOpenProject(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!Hooks().IsReportOnly() && GetProjectDocs().empty());
}

// Report windows of their own only in report-only mode; with a project open
// the project offers its reports.
void CMainFrame::OnUpdateNewOrOpenReport(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(Hooks().IsReportOnly());
}

// ---------------------------------------------------------------------------
// Commands whose windows come later

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (nCode == CN_COMMAND && OnOrraSetupCommand(nID, pHandlerInfo))
        return TRUE;
    if (nCode != CN_COMMAND || FindUnavailableCommand(nID) == nullptr)
        return FALSE;
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    BOOL bReachesDevices = FALSE;
    if (IsSupervisorTool(nID, &bReachesDevices) && !PassSupervisorGate(bReachesDevices))
        return TRUE;
    SayUnavailable(nID);
    return TRUE;
}

// The setup dialogs of the modules and smart sensors; the Pelk programming
// command opens the 7310 module's only with Shift held, behind the same
// supervisor gate as the programming sheet.
BOOL CMainFrame::OnOrraSetupCommand(UINT nID, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const BOOL bShift = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
    if (pHandlerInfo != nullptr) {
        if (!RunOrraSetupCommand(nID, bShift, this, nullptr))
            return FALSE;
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    OrraSetupDialog dialog{};
    if (!FindOrraSetupDialog(nID, bShift, dialog))
        return FALSE;
    BOOL bReachesDevices = FALSE;
    if (IsSupervisorTool(nID, &bReachesDevices) && !PassSupervisorGate(bReachesDevices))
        return TRUE;
    INT_PTR nResult = 0;
    RunOrraSetupCommand(nID, bShift, this, &nResult);
    return TRUE;
}

void CMainFrame::SayUnavailable(UINT nID)
{
    AfxMessageBox(UnavailableCommandText(nID), MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::SayUnavailableDialog(const char* what)
{
    CString text;
    text.Format("%s is not available yet in this version.", what);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
