#pragma once
// The main frame's "Report Tool" bar, docked at the right: four pages in a
// tab container with icon-only tabs (main, graph, schedule, advanced). It
// edits one report at a time: the report whose window was activated or
// that last loaded it; a report that closes is forgotten at once. The bar
// starts hidden; its pages are made when it first shows or a report first
// needs them.

#include "platform/ui/COX3DTabViewContainer.h"
#include "platform/ui/COXSizeControlBar.h"
#include "platform/ui/CImageList.h"
#include "reports/document/CReportBarLink.h"
#include "reports/sidebar/CReportAdvToolBar.h"
#include "reports/sidebar/CReportGraphStatToolBar.h"
#include "reports/sidebar/CReportSchToolBar.h"
#include "reports/sidebar/CReportToolbar.h"

#include <array>

// The bar's tab container: switching to the graph or advanced tab shows
// that tab's help page in the main frame's navigation panel.
class CMyOX3DTabViewContainer : public COX3DTabViewContainer {
public:
    static constexpr const char* kGraphHelpPage = "19report_reporttools_graphpropertytab.mht";
    static constexpr const char* kAdvancedHelpPage = "21report_reporttools_advancedtab.mht";

    BOOL SetActivePageIndex(int nIndex) override;
    // The help page of a tab; null for none.
    static const char* HelpPageOf(int nIndex);

protected:
    void OnPageChanged(int nIndex) override;

private:
    BOOL m_bSwitching = FALSE;
};

class CReportBar : public COXSizeControlBar, public CReportBarLink {
    DECLARE_DYNAMIC(CReportBar)
public:
    enum { kPageMain, kPageGraph, kPageSchedule, kPageAdvanced, kPageCount };
    // The tab icons: a strip of five (page, clock, graph trace, up arrow,
    // list) on the mask grey.
    static constexpr UINT IDB_REPORT_TABS = 621;
    static constexpr COLORREF kImageMask = RGB(215, 215, 215);
    static constexpr int kImageSize = 16;
    static constexpr DWORD kSizeDockStyle = 8;
    // What the tab container's frame takes beside a page, in pixels.
    static constexpr int kPageFrameWidth = 8;
    static constexpr DWORD kPageStyle = CBRS_ALIGN_RIGHT | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    static constexpr const char* kMainPageTip = "Edit Control\nThis is the extended\ntext for the edit control";

    CReportBar();
    ~CReportBar() override;

    void SetActivePage(int nIndex);
    int GetActivePage() const { return m_container.GetActivePageIndex(); }

    // The pages and their container, made first if the bar has not shown
    // yet.
    CReportToolbar& GetMainPage();
    CReportGraphStatToolBar& GetGraphPage();
    CReportSchToolBar& GetSchPage();
    CReportAdvToolBar& GetAdvPage();
    CMyOX3DTabViewContainer& GetContainer();
    // The pages in tab order.
    std::array<CReportToolEx*, kPageCount> GetPages();

    // ---- CReportBarLink.
    CMirelReportDoc* GetAttachedReport() const override { return m_mainPage.GetReportDoc(); }
    CReportMainPage* AttachReport(CMirelReportDoc& doc, CReportMainPageValues& values, BOOL bNewTree) override;
    void DetachReport(CMirelReportDoc& doc) override;
    void ShowIntervalEdit() override { GetMainPage().ShowIntervalEdit(); }
    void ShowFirstPage() override;
    BOOL AcceptPages(CMirelReportDoc& doc) override;
    void CheckPendingEdits() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    void OnFirstShow() override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreatePages();
    BOOL CreatePage(CReportToolEx& page, UINT nIDTemplate, int nImage);
    BOOL HasPages() const { return m_bPagesMade; }
    void FitPages();
    void FitPagesToControls();
    void ReloadOptionTrees();

    CReportToolbar m_mainPage;
    CReportGraphStatToolBar m_graphPage;
    CReportSchToolBar m_schPage;
    CReportAdvToolBar m_advPage;
    CMyOX3DTabViewContainer m_container;
    CImageList m_images;
    BOOL m_bPagesMade = FALSE;
};

// Registers the bar as the main frame's report panel.
void RegisterReportBar();
