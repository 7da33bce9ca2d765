#pragma once
// The three sections of the "Navigation Panel": the project's basemap pages,
// its site tree and the open report documents, each a header button over
// its control. A header click opens or closes its section; the sections
// below move up or down to follow.
//
// The tree's selection, rename and move messages go on to the document
// handler (the project document's own tree handlers unless another is set)
// with the active project and the handler's answer goes back to the tree;
// without a project or a handler the answer is 0 and nothing changes.
// The refresh message of an enable or disable is passed on to the tree.

#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CStdCtrls.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <array>
#include <vector>

class CDocument;
class CQuorixDoc;

// The project document's side of the tree's messages.
class CSiteTreeDocHandler {
public:
    virtual ~CSiteTreeDocHandler() = default;
    virtual LRESULT OnTreeSelect(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeRename(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeMoveSite(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeMoveDevice(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeMoveSensor(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
};

// What a click in the panel asks of the main window: the walkthrough pages
// and hiding the companion bars. The main frame answers unless a test sets
// its own.
class CNavPanelFrameHooks {
public:
    virtual ~CNavPanelFrameHooks() = default;
    virtual void ShowHelpPage(LPCTSTR lpszPage) = 0;
    virtual void ShowZentroBar(BOOL bShow) = 0;
    virtual void ShowBasemapBar(BOOL bShow) = 0;
    virtual void ShowReportBar(BOOL bShow) = 0;
};

class CNavPanelMainViewDlgBar : public CWnd {
    DECLARE_DYNAMIC(CNavPanelMainViewDlgBar)
public:
    static constexpr UINT IDD = 103;
    static constexpr UINT IDC_BASEMAP_LIST = 2192;
    static constexpr UINT IDC_SITE_TREE = 2193;
    static constexpr UINT IDC_REPORT_LIST = 2194;
    static constexpr UINT IDC_BASEMAP_HEADER = 2195;
    static constexpr UINT IDC_SITE_HEADER = 2196;
    static constexpr UINT IDC_REPORT_HEADER = 2197;

    // Messages from the project document and the site tree.
    static constexpr UINT kMsgIgnored = WM_USER + 131;
    static constexpr UINT kMsgRenameDevice = WM_USER + 132;
    static constexpr UINT kMsgSelectDevice = WM_USER + 133;
    static constexpr UINT kMsgSelectGroup = WM_USER + 149;

    enum Section { kBasemap, kSite, kReport, kSectionCount };

    CNavPanelMainViewDlgBar();

    // The panel window in pParent with its headers and controls.
    BOOL Create(CWnd* pParent, const RECT& rect);
    // Creates what is missing of the lists and the tree; FALSE when a
    // control cannot be made. Safe to call again.
    BOOL SetupControls();
    // Colours, list images and header looks; the panel lays itself out
    // on resizing from then on.
    void InitControls();

    void SetDocument(CQuorixDoc* pDoc);
    CQuorixDoc* GetDocument() const { return m_pDoc; }

    // Rebuilds the tree from the project and selects the item selected
    // before, else the first site's first device; FALSE without a project
    // or a tree.
    BOOL RebuildSiteTree();
    BOOL UpdateSiteTree() { return RebuildSiteTree(); }
    BOOL FillBasemapList();
    BOOL ClearBasemapList();
    BOOL ClearSiteTree();
    BOOL ClearReportList();
    BOOL AddReport(CDocument* pDoc);
    BOOL RemoveReport(CDocument* pDoc);
    BOOL RenameReport(CDocument* pDoc);
    BOOL SelectSiteItem();
    // Selects the tree item of data source nDataSrcIdx unless the selected
    // one stands for it; TRUE when that made the device current.
    BOOL SelectDeviceItem(int nDataSrcIdx);
    int GetSelectedBasemap() const { return m_nSelBasemap; }
    int GetSelectedReport() const { return m_nSelReport; }

    BOOL IsSectionOpen(Section section) const { return m_bExpanded[section]; }
    // A click on a section's header.
    void ToggleSection(Section section);

    CKiv2_SiteTreeCtrl& GetSiteTree() { return m_siteTree; }
    CListCtrl& GetBasemapList() { return m_basemapList; }
    CListCtrl& GetReportList() { return m_reportList; }
    CButton& GetHeader(Section section) { return m_headers[section]; }

    // The handler keeps ownership; null stops the forwarding.
    void SetDocHandler(CSiteTreeDocHandler* pHandler) { m_pHandler = pHandler; }
    // Null goes back to the main frame.
    void SetFrameHooks(CNavPanelFrameHooks* pHooks);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Clicks on the three controls. The basemap list holds the project's
    // pages and, last, its map.
    void OnClickBasemapList();
    void OnClickSiteTree();
    void OnClickReportList();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnBasemapHeader();
    afx_msg void OnSiteHeader();
    afx_msg void OnReportHeader();
    afx_msg void OnClickBasemap(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClickTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClickReport(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateListImages();
    BOOL CreateList(CListCtrl& list, UINT nID);
    CWnd* SectionControl(Section section);
    // Fits a control's height to its content and shows it by its flag.
    void FitControl(Section section);
    void ScrollTreeToTop();
    void StretchHeader(Section section);
    void LayoutPanel();
    // Makes a list tall for filling, shown by its section's flag.
    void OpenListForFilling(CListCtrl& list, Section section);
    void SetListColours(CListCtrl& list);
    void OpenMapView();
    static CString ReportTitle(const CDocument& doc);
    int FindReport(const CDocument* pDoc) const;
    LRESULT ForwardToDocument(UINT message, const CKiv2_SiteTreeNotify& notify);
    // Whether the site is one of the shown project's sites now.
    BOOL HoldsSite(const CKiv2_SiteObj* pSite) const;

    CListCtrl m_basemapList;
    CListCtrl m_reportList;
    std::array<CButton, kSectionCount> m_headers;
    CImageList m_listImages;
    CKiv2_SiteTreeCtrl m_siteTree;
    CQuorixDoc* m_pDoc = nullptr;
    std::vector<CDocument*> m_openReports;
    int m_nSelBasemap = -1;
    int m_nSelAddrIndex = -1; // the selected tree item's address index
    int m_nSelReport = -1;
    int m_nListImage = 0;
    BOOL m_bInitialized = FALSE;
    COLORREF m_crHeaderButton = 0;
    COLORREF m_crHeaderText = 0;
    std::array<BOOL, kSectionCount> m_bExpanded{TRUE, TRUE, TRUE};
    COLORREF m_crListBackground;
    COLORREF m_crListTextBackground;
    CSiteTreeDocHandler* m_pHandler;
    CNavPanelFrameHooks* m_pFrameHooks;
};
