#pragma once

// The window of the project's map view. Its close box hides it: the
// project keeps one map frame for its lifetime and shows it again on the
// next map-view command. It carries the project's menu, as the project's
// other windows do. Each activation puts the project's devices into the
// main menu's interrogate and import submenus.

#include "platform/ui/CFrameWnd.h"

class CMenu;
class CQuorixDoc;

class CQuorixMapFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CQuorixMapFrame)
public:
    static constexpr UINT kCmdWebConnect = 35963;
    static constexpr UINT kCmdFirstInterrogate = 32900;
    static constexpr UINT kCmdFirstImport = 33200;
    static constexpr UINT kProjectMenuID = 119;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // Rebuilds the device submenus of the menu for the project's devices;
    // FALSE when either submenu is missing (nothing but the web item is
    // then changed).
    static BOOL RebuildDeviceMenus(CMenu& menu, const CQuorixDoc& doc);

protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
