#include "model/ui/PlaceWindowAtParentOffset.h"

#include "platform/ui/CWnd.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

CRect PlaceAtParentOffset(const CRect& window, const CRect& parent, const CRect& workArea, int dx, int dy)
{
    const int width = window.Width();
    const int height = window.Height();
    int left = parent.left + dx;
    int top = parent.top + dy;
    if (!workArea.IsRectEmpty()) {
        left = std::max(static_cast<int>(workArea.left), std::min(left, static_cast<int>(workArea.right) - width));
        top = std::max(static_cast<int>(workArea.top), std::min(top, static_cast<int>(workArea.bottom) - height));
    }
    return CRect(left, top, left + width, top + height);
}

CRect DesktopWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return CRect(0, 0, 0, 0);
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    return CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

BOOL PlaceWindowAtParentOffset(CWnd* pWnd, int dx, int dy, CWnd* pOwner)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    CWnd* pParent = pWnd->GetParent() != nullptr ? pWnd->GetParent() : pOwner;
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    CRect window;
    pWnd->GetWindowRect(&window);
    CRect parent;
    pParent->GetWindowRect(&parent);
    pWnd->MoveWindow(PlaceAtParentOffset(window, parent, DesktopWorkArea(), dx, dy));
    pWnd->Invalidate();
    return TRUE;
}
