#pragma once
// The MDI child frame of a terminal window. It holds the kind's tool bar,
// which each kind's frame creates in its own OnCreate (CreateTermToolBar);
// the base makes none.

#include "platform/ui/CControlBar.h"
#include "platform/ui/CFrameWnd.h"

class CBaseTermFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CBaseTermFrame)
public:
    // The MFC tool bar's window id.
    static constexpr UINT kToolBarWindowID = 0xE800;

    CToolBar& GetToolBar() { return m_wndToolBar; }

protected:
    // Creates the tool bar, flat, along the frame's top, with the buttons
    // of tool bar resource nIDResource; -1 (the window is not made) when
    // either step fails.
    int CreateTermToolBar(UINT nIDResource);
    // A kind's OnCreate: the frame's own creation, then its tool bar.
    int CreateWithToolBar(LPCREATESTRUCT lpCreateStruct, UINT nIDResource);

    CToolBar m_wndToolBar;

private:
    void NameButtonsFromTips();
    void PlaceToolBarAboveView();
};

