// Where the main frame appears at start and what it remembers at the end:
// the normal rectangle and the minimised and maximised words of the
// [Window Attribute] settings.

#include "shell/CMainFrame.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// Words of [Window Attribute] Other.
constexpr int kOtherMinimised = 0;
constexpr int kOtherMaximised = 1;

// Shown minimised without taking the focus.
constexpr int kShowMinimisedNoActivate = 7;

} // namespace

void CMainFrame::RestorePlacement(int& nCmdShow)
{
    if (!m_bFirstShow || m_hWnd == nullptr)
        return;
    m_bFirstShow = FALSE;

    const CAppProfile& profile = GetAppProfile();
    const bool bMinimised = profile.m_wWindowOther[kOtherMinimised] != 0;
    const bool bMaximised = profile.m_wWindowOther[kOtherMaximised] != 0;
    const CRect& normal = profile.m_rcWindowPosition;
    if (!normal.IsRectEmpty())
        m_hWnd->setGeometry(QRect(normal.left, normal.top, normal.Width(), normal.Height()));
    else
        GiveDefaultGeometry();

    Qt::WindowStates state = Qt::WindowNoState;
    if (bMinimised) {
        nCmdShow = kShowMinimisedNoActivate;
        // A restored window comes back maximised when it was.
        state = bMaximised ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized;
    } else if (bMaximised) {
        nCmdShow = SW_SHOWMAXIMIZED;
        state = Qt::WindowMaximized;
    } else {
        nCmdShow = SW_SHOWNORMAL;
    }
    m_hWnd->setWindowState(state);
}

// Without a remembered rectangle the window takes most of the screen,
// centred, as its normal size: also where no window manager maximises it.
void CMainFrame::GiveDefaultGeometry()
{
    const QScreen* screen = m_hWnd->screen() != nullptr ? m_hWnd->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    QRect normal(0, 0, available.width() * 4 / 5, available.height() * 4 / 5);
    normal.moveCenter(available.center());
    m_hWnd->setGeometry(normal);
}

// A maximised window is remembered as maximised; a minimised one as
// neither, so the next start does not begin minimised.
void CMainFrame::StorePlacement()
{
    if (m_hWnd == nullptr)
        return;
    CAppProfile& profile = GetAppProfile();
    const QRect normal = m_hWnd->normalGeometry().isValid() ? m_hWnd->normalGeometry() : m_hWnd->geometry();
    profile.m_rcWindowPosition = CRect(normal.x(), normal.y(), normal.x() + normal.width(), normal.y() + normal.height());
    const Qt::WindowStates state = m_hWnd->windowState();
    profile.m_wWindowOther[kOtherMinimised] = 0;
    profile.m_wWindowOther[kOtherMaximised] =
        !(state & Qt::WindowMinimized) && (state & Qt::WindowMaximized) ? 1 : 0;
}
