#pragma once
// The frame of one custom display page: opens maximised, keeps its title
// "<project>[:<window number>]:<page title>" in step with the page, closes
// the basemap tools bar with the page, and shows or hides that bar.

#include "widgets/CRunBaseFrame.h"

class CCmdUI;

class CQuorixCustomFrame : public CRunBaseFrame {
    DECLARE_DYNCREATE(CQuorixCustomFrame)
public:
    static constexpr UINT ID_VIEW_BASEMAP_TOOLS = 36173;

    CQuorixCustomFrame();
    ~CQuorixCustomFrame() override;

    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The page title the frame showed last.
    const CString& GetShownPageTitle() const { return m_strPageTitle; }
    // The title of the active page view; empty when the active view is
    // not a page.
    CString GetActivePageTitle() const;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnViewBasemapTools();
    afx_msg void OnUpdateViewBasemapTools(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    static BOOL IsBasemapBarVisible();

    CString m_strPageTitle;
    // A changed page title waits for the next idle pass to reach the
    // window title.
    BOOL m_bTitlePending = FALSE;
};
