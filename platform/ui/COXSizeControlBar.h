#pragma once
// COXSizeControlBar: a bar of a frame that holds child windows, can be
// resized by the user and docked on the frame's sides or floated (a Qt dock
// widget of the frame's main window). The bar's child windows live in its
// client area; whenever that area changes size, or the bar is docked or
// floated, OnSizedOrDocked tells the bar its new client size so it can lay
// out its children.
//
// Create sends WM_CREATE to the bar once its window exists; a handler that
// returns -1 makes Create fail and destroys the window. OnFirstShow runs
// once, as the bar is about to appear for the first time: a bar that starts
// hidden makes there what only shows (the program's side bars start hidden,
// and most runs never show some of them).

#include "platform/ui/CControlBar.h"

// Size-bar style bits.
constexpr DWORD SZBARF_STDMOUSECLICKS = 0x0004;
constexpr DWORD SZBARF_DLGAUTOSIZE = 0x0010;
constexpr DWORD SZBARF_AUTOTIDY = 0x0200;

class COXSizeControlBar : public CControlBar {
    DECLARE_DYNAMIC(COXSizeControlBar)
public:
    explicit COXSizeControlBar(DWORD dwSizeBarStyle = SZBARF_STDMOUSECLICKS) : m_dwSizeBarStyle(dwSizeBarStyle) {}

    // Creates the bar in frame pParentWnd (a frame window) with a title;
    // CBRS_ALIGN_TOP in dwStyle docks it at the top, else at the bottom.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID, DWORD dwStyle, const RECT& rect);

    DWORD GetSizeBarStyle() const { return m_dwSizeBarStyle; }

    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    // The client area's new size and whether the bar now floats.
    virtual void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags);
    // Widens the client area, and the width the bar first docks with, to
    // at least cx: for a bar whose children need more than the size it was
    // created with.
    void EnsureClientWidth(int cx);
    // Before the bar first shows (on screen, not only marked to show with
    // a frame that is still hidden). Nothing by default.
    virtual void OnFirstShow() {}
    // Runs OnFirstShow now unless it ran: for a caller that needs what it
    // makes while the bar is still hidden.
    void MakeShownContents();

private:
    friend class CSizeBarClientFilter;
    friend class CSizeBarDock;
    void ClientAreaChanged();

    DWORD m_dwSizeBarStyle;
    BOOL m_bShown = FALSE;
};
