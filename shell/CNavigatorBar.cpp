#include "shell/CNavigatorBar.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/ui/CWinApp.h"

#include "platform/ui/ControlWidgets.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CNavigatorBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(CNavigatorBar, COXSizeControlBar)
    ON_WM_CREATE()
    ON_COMMAND(ID_SAMPLE_INTERVAL, OnSampleInterval)
    ON_COMMAND(ID_AUTO_INTERROGATION, OnAutoInterrogation)
    ON_COMMAND(ID_INTERROGATE_ALL, OnInterrogateAll)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kNavigatorToolBarStyle =
    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr COLORREF kImageMask = RGB(215, 215, 215);
constexpr int kNavigatorImageSize = 16;

} // namespace

CNavigatorBar::CNavigatorBar() : COXSizeControlBar(SZBARF_STDMOUSECLICKS) {}

int CNavigatorBar::OnCreate(LPCREATESTRUCT)
{
    CRect client;
    GetClientRect(&client);
    if (!m_panel.Create(this, client))
        return -1;
    // The panel lives in the bar's client area, below its title, where the
    // tool bar is placed too.
    if (QWidget* area = afxui::ClientArea(m_hWnd); area != m_panel.m_hWnd->parentWidget()) {
        m_panel.m_hWnd->setParent(area);
        m_panel.m_hWnd->show();
    }
    if (!m_toolBar.Create(this, kNavigatorToolBarStyle, IDR_NAV_TOOLBAR) || !m_toolBar.LoadToolBar(IDR_NAV_TOOLBAR))
        return -1;
    m_toolBar.SetCommandOwner(this);
    m_toolBar.SetWindowText("Nav Ctrl Toolbar");
    if (auto* bar = m_toolBar.m_hWnd)
        bar->setMaximumWidth(QWIDGETSIZE_MAX);
    if (!BuildImageLists())
        return -1;
    ShowState(TRUE);
    m_panel.InitControls();
    return 0;
}

// Each state has its normal, hot and disabled pictures; the hot pictures
// are the normal ones.
BOOL CNavigatorBar::BuildImageLists()
{
    const auto build = [](std::array<CImageList, 3>& lists, UINT nNormal, UINT nDisabled) {
        return lists[kNormal].Create(nNormal, kNavigatorImageSize, 0, kImageMask) &&
               lists[kHot].Create(nNormal, kNavigatorImageSize, 0, kImageMask) &&
               lists[kDisabled].Create(nDisabled, kNavigatorImageSize, 0, kImageMask);
    };
    return build(m_runningImages, IDB_NAV_RUNNING, IDB_NAV_RUNNING_DISABLED) &&
           build(m_pausedImages, IDB_NAV_PAUSED, IDB_NAV_PAUSED_DISABLED);
}

void CNavigatorBar::ShowState(BOOL bRunning)
{
    const std::array<CImageList, 3>& lists = bRunning ? m_runningImages : m_pausedImages;
    m_toolBar.SetImageLists(&lists[kNormal], &lists[kHot], &lists[kDisabled]);
    m_bShowingRunning = bRunning ? TRUE : FALSE;
    m_toolBar.Invalidate();
}

// The tool bar takes a strip at the bottom of the bar, or at its top when
// the user's settings say so; hidden, it takes no room.
void CNavigatorBar::OnSizedOrDocked(int cx, int cy, BOOL, int)
{
    if (m_toolBar.m_hWnd == nullptr || m_panel.m_hWnd == nullptr)
        return;
    const int nStrip = m_toolBar.IsWindowVisible() ? kToolbarHeight : 0;
    const bool bAtTop = GetAppProfile().m_nNavToolbarPos != 0;
    const int nToolTop = bAtTop ? 0 : cy - nStrip;
    m_toolBar.MoveWindow(0, nToolTop, cx, nStrip, TRUE);
    m_panel.MoveWindow(0, bAtTop ? nStrip : 0, cx, cy - nStrip, TRUE);
}

void CNavigatorBar::PostToMainWindow(UINT nID)
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->PostMessage(WM_COMMAND, nID, 0);
}

void CNavigatorBar::OnSampleInterval()
{
    PostToMainWindow(ID_SAMPLE_INTERVAL);
}

void CNavigatorBar::OnAutoInterrogation()
{
    PostToMainWindow(ID_AUTO_INTERROGATION);
}

void CNavigatorBar::OnInterrogateAll()
{
    PostToMainWindow(ID_INTERROGATE_ALL);
}

bool CNavigatorBar::IsPanelMessage(UINT message)
{
    switch (message) {
    case CNavPanelMainViewDlgBar::kMsgIgnored:
    case CNavPanelMainViewDlgBar::kMsgRenameDevice:
    case CNavPanelMainViewDlgBar::kMsgSelectDevice:
    case CNavPanelMainViewDlgBar::kMsgSelectGroup:
    case WM_SITETREE_ITEMEXPANDED:
    case WM_SITETREE_SELCHANGED:
    case WM_SITETREE_RENAME:
    case WM_SITETREE_MOVESITE:
    case WM_SITETREE_MOVEDEVICE:
    case WM_SITETREE_MOVESENSOR:
    case WM_SITETREE_REFRESHSTATE:
        return true;
    default:
        return false;
    }
}

LRESULT CNavigatorBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMsgAutoInterrogationState) {
        ShowState(wParam != 0);
        return 0;
    }
    if (IsPanelMessage(message))
        return m_panel.m_hWnd != nullptr ? m_panel.SendMessage(message, wParam, lParam) : 0;
    return COXSizeControlBar::WindowProc(message, wParam, lParam);
}
