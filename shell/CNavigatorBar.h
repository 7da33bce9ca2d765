#pragma once
// The "Navigation Panel" docking bar: the panel of basemaps, site tree and
// reports, and a small tool bar of three project commands (sample interval,
// pause or resume auto-interrogation, interrogate all) whose pictures show
// whether auto-interrogation runs or is paused.
//
// The bar passes the panel's messages from the main window on to the panel.

#include "platform/ui/CControlBar.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/COXSizeControlBar.h"
#include "shell/CNavPanelMainViewDlgBar.h"

#include <array>

class CNavigatorBar : public COXSizeControlBar {
    DECLARE_DYNAMIC(CNavigatorBar)
public:
    static constexpr UINT IDR_NAV_TOOLBAR = 475;
    static constexpr UINT IDB_NAV_RUNNING = 565;
    static constexpr UINT IDB_NAV_PAUSED = 566;
    static constexpr UINT IDB_NAV_PAUSED_DISABLED = 567;
    static constexpr UINT IDB_NAV_RUNNING_DISABLED = 568;
    static constexpr UINT ID_SAMPLE_INTERVAL = 36100;
    static constexpr UINT ID_AUTO_INTERROGATION = 35968;
    static constexpr UINT ID_INTERROGATE_ALL = 36167;
    // wparam TRUE while auto-interrogation runs, FALSE while it is paused.
    static constexpr UINT kMsgAutoInterrogationState = WM_USER + 151;
    static constexpr int kToolbarHeight = 25;

    CNavigatorBar();

    CNavPanelMainViewDlgBar& GetPanel() { return m_panel; }
    CToolBar& GetToolBar() { return m_toolBar; }
    BOOL IsShowingRunning() const { return m_bShowingRunning; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSampleInterval();
    afx_msg void OnAutoInterrogation();
    afx_msg void OnInterrogateAll();
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    DECLARE_MESSAGE_MAP()

private:
    enum Look { kNormal, kHot, kDisabled };
    BOOL BuildImageLists();
    void ShowState(BOOL bRunning);
    void PostToMainWindow(UINT nID);
    // The panel's messages from the main window go on to the panel.
    static bool IsPanelMessage(UINT message);

    CNavPanelMainViewDlgBar m_panel;
    std::array<CImageList, 3> m_runningImages;
    std::array<CImageList, 3> m_pausedImages;
    CToolBar m_toolBar;
    BOOL m_bShowingRunning = TRUE;
};
