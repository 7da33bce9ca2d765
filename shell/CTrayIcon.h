#pragma once
// The program's icon in the desktop's notification area. The main frame
// makes it at start, hidden; with [General] UseTrayIcon a minimised main
// window goes there. A double click on the icon runs the frame's command
// "Open Quorix"; its menu offers that, About and Exit, as commands to the
// frame. Where the desktop has no notification area there is no icon, and
// the window minimises as any other.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CWnd;
class QMenu;
class QSystemTrayIcon;

class CTrayIcon {
public:
    static constexpr UINT kCmdOpen = 32807;
    static constexpr const char* kTooltip = "Korvane Quorix";

    CTrayIcon();
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Makes the icon, hidden, for the owner's commands, with its picture
    // from bitmap resource nIconID; FALSE (and no icon) without a
    // notification area.
    BOOL Create(CWnd* pOwner, UINT nIconID);
    BOOL Exists() const { return m_pIcon != nullptr; }
    void Show(BOOL bShow);
    BOOL IsVisible() const;

private:
    std::unique_ptr<QMenu> m_pMenu;
    std::unique_ptr<QSystemTrayIcon> m_pIcon;
};
