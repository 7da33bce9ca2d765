#include "shell/CShellSettingsHost.h"

#include "platform/afx/CGeometry.h"

#include <QGuiApplication>
#include <QScreen>

BOOL CShellSettingsHost::GetDesktopWorkArea(CRect& rect)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return FALSE;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty())
        return FALSE;
    rect = CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    return TRUE;
}
