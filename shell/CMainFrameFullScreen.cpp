// Full screen: the frame covers its whole screen without the status bar and
// the main tool bar; with [General] ShowFullScreenTool a small floating bar
// offers the button that leaves it. Leaving shows both bars again and puts
// the window back where it was, at its earlier size and state. While full
// screen the window grows no larger than its screen.

#include "shell/CMainFrame.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QScreen>
#include <QWidget>

void CMainFrame::OnViewFullScreen()
{
    if (m_bFullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void CMainFrame::OnUpdateViewFullScreen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bFullScreen ? 1 : 0);
}

void CMainFrame::OnLeaveFullScreen()
{
    if (m_bFullScreen)
        PostMessage(WM_COMMAND, kCmdViewFullScreen, 0);
}

void CMainFrame::EnterFullScreen()
{
    if (m_hWnd == nullptr)
        return;
    ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
    ShowControlBar(&m_wndToolBar, FALSE, FALSE);
    m_savedGeometry = m_hWnd->saveGeometry();
    const QScreen* screen = m_hWnd->screen();
    const QRect area = screen != nullptr ? screen->geometry() : m_hWnd->geometry();
    m_rcFullScreen = CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());

    if (GetAppProfile().m_bShowFullScreenTool && m_pFullScreenBar != nullptr) {
        m_pFullScreenBar->EnableDocking(0);
        m_pFullScreenBar->SetWindowText("Full Screen");
        FloatControlBar(m_pFullScreenBar.get(), CPoint(kFullScreenBarX, kFullScreenBarY));
        ShowControlBar(m_pFullScreenBar.get(), TRUE, FALSE);
    }
    m_bFullScreen = TRUE;
    m_hWnd->setMaximumSize(m_rcFullScreen.Width(), m_rcFullScreen.Height());
    m_hWnd->setWindowState(Qt::WindowFullScreen);
}

void CMainFrame::LeaveFullScreen()
{
    if (m_hWnd == nullptr)
        return;
    // The bar goes back whatever the setting says now: it may have been
    // turned off while the bar was out.
    if (m_pFullScreenBar != nullptr) {
        ShowControlBar(m_pFullScreenBar.get(), FALSE, FALSE);
        DockControlBar(m_pFullScreenBar.get(), AFX_IDW_DOCKBAR_TOP);
    }
    m_bFullScreen = FALSE;
    ShowControlBar(&m_wndStatusBar, TRUE, FALSE);
    ShowControlBar(&m_wndToolBar, TRUE, FALSE);
    m_hWnd->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_hWnd->setWindowState(m_hWnd->windowState() & ~Qt::WindowFullScreen);
    m_hWnd->restoreGeometry(m_savedGeometry);
}
