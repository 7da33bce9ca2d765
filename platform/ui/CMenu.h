#pragma once
// Menus: the menu bar of a frame and pop-up menus, built from menu
// resources or item by item. Items are found by command id or position.
// TrackPopupMenu is a modal interaction and goes through the responder.

#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

class CCmdTarget;
class CWnd;
class QMenu;

class CMenu : public CObject {
public:
    HMENU m_hMenu = nullptr; // the QMenu

    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // A lasting wrapper of a menu this object does not own.
    static CMenu* FromHandle(HMENU hMenu);

    BOOL LoadMenu(UINT nIDResource);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;

    // Return the item's previous state, or (UINT)-1 when there is no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);

    // Shows the menu at a screen point after asking pWnd's command route
    // which items are enabled. The chosen command goes to pWnd as
    // WM_COMMAND, or is returned with TPM_RETURNCMD (0 for none).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // Updates every item through the command route of pTarget.
    void UpdateItems(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

private:
    QMenu* Menu() const;
    BOOL m_bOwns = FALSE;
};

// A view's right-click menu: the first pop-up of menu resource nMenuID,
// its items enabled by pOwner's update handlers, shown at ptScreen; the
// command chosen is sent to pOwner.
void AfxTrackContextMenu(UINT nMenuID, CPoint ptScreen, CWnd* pOwner);
