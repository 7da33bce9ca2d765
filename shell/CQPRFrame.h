#pragma once
// The MDI child frame of a project. Normally it shows the template's run
// view alone; with the run-mode alarm switch (qlvalarm) it holds two tabbed
// pages instead: "  Control  " (the run view) and "  Quorix Alarm  " (the
// live alarm view). Closing the frame's window closes the project through
// the main frame's File Close command, so the project's own close sequence
// (supervisor check, save, a close that waits for an acquisition) decides.

#include "platform/ui/CImageList.h"
#include "shell/CMyTabView.h"
#include "widgets/CRunBaseFrame.h"

class CQPRViewProp;

class CQPRFrame : public CRunBaseFrame {
    DECLARE_DYNCREATE(CQPRFrame)
public:
    static constexpr UINT IDB_TAB_IMAGES = 842;
    static constexpr int kTabImageWidth = 16;
    static constexpr int kTabImageGrow = 4;
    static constexpr COLORREF kTabImageMask = RGB(0, 128, 128);
    static constexpr DWORD kTabContainerStyle = 0x5000C040;
    static constexpr int kTabOffsetInside = -2;
    static constexpr int kTabOffsetOutside = 0;
    static constexpr UINT WM_QPR_FRAME_QUERY = WM_USER + 130;
    static constexpr UINT ID_NEW_CHART_VIEW = 35960;
    static constexpr UINT ID_REMOVE_CHART_VIEW = 35961;
    static constexpr const char* kControlPageTitle = "  Control  ";
    static constexpr const char* kAlarmPageTitle = "  Quorix Alarm  ";
    enum { PAGE_CONTROL = 0, PAGE_ALARM = 1 };

    CQPRFrame();
    ~CQPRFrame() override;

    // The second page shows the live alarm view that the alarm views
    // register (SetLiveAlarmViewClass); until then the frame has no second
    // page.

    // The document's hooks for its chart-view records. The frame keeps no
    // chart pages: naming and selecting do nothing (0), adding reports
    // success without adding a page.
    int SetFirstPageName(LPCTSTR lpszName);
    BOOL AddChartViewPage(CQPRViewProp* pViewProp);
    int SelectPage(int nIndex);

    // The tab container; null without the alarm switch.
    CMyTabView* GetTabView() { return m_bHasTabs ? &m_TabView : nullptr; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The run-mode device view, unless another class was set.
    CRuntimeClass* GetDefaultProjectViewClass() const override;

    afx_msg void OnClose();
    afx_msg LRESULT OnFrameQuery(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNewChartView();
    afx_msg void OnRemoveChartView();

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateTabPages(CCreateContext* pContext);

    CMyTabView m_TabView;
    CImageList m_TabImages;
    BOOL m_bHasTabs = FALSE;
};
