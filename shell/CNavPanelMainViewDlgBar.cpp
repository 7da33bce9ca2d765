#include "shell/CNavPanelMainViewDlgBar.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "project/CMapViewHooks.h"
#include "project/CQuorixDoc.h"
#include "shell/CMainFrame.h"

#include <QAbstractItemView>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QWidget>

IMPLEMENT_DYNAMIC(CNavPanelMainViewDlgBar, CWnd)

BEGIN_MESSAGE_MAP(CNavPanelMainViewDlgBar, CWnd)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_BASEMAP_HEADER, OnBasemapHeader)
    ON_BN_CLICKED(IDC_SITE_HEADER, OnSiteHeader)
    ON_BN_CLICKED(IDC_REPORT_HEADER, OnReportHeader)
    ON_NOTIFY(NM_CLICK, IDC_BASEMAP_LIST, OnClickBasemap)
    ON_NOTIFY(NM_CLICK, IDC_SITE_TREE, OnClickTree)
    ON_NOTIFY(NM_CLICK, IDC_REPORT_LIST, OnClickReport)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kSiteTreeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                             LVS_SINGLESEL | LVS_SHOWSELALWAYS;

constexpr COLORREF kTreeBackground = RGB(255, 255, 224);
constexpr COLORREF kTreeText = RGB(2, 15, 125);
constexpr COLORREF kListBackground = RGB(205, 205, 205);
constexpr COLORREF kHeaderButton = RGB(149, 167, 220);
constexpr COLORREF kHeaderText = RGB(0, 0, 160);

constexpr const char* kUntitled = "<Untitled>";
constexpr const char* kMapViewItem = "Map View";
constexpr int kFillHeight = 1000;   // a list's height while it is filled
constexpr int kEmptyRowHeight = 10; // row height of a list or tree without rows
constexpr int kTreeBottomMargin = 40;
constexpr int kRightMargin = 3;
constexpr int kOpenGap = 2;   // below a header or an open section
constexpr int kClosedGap = 10; // below the header of a closed section

// The panel's original layout in dialog units of an 8-point font (6 x 13
// pixels a character): the header of each section over its control.
struct SectionLayout {
    UINT nHeader;
    const char* title;
    CRect header;
    CRect control;
};
constexpr int kDluX = 6;
constexpr int kDluY = 13;
CRect DialogUnits(int x, int y, int cx, int cy)
{
    return CRect(x * kDluX / 4, y * kDluY / 8, (x + cx) * kDluX / 4, (y + cy) * kDluY / 8);
}
const SectionLayout& Layout(int section)
{
    static const SectionLayout layouts[] = {
        {CNavPanelMainViewDlgBar::IDC_BASEMAP_HEADER, "Basemap", DialogUnits(4, 4, 152, 20),
         DialogUnits(8, 28, 144, 32)},
        {CNavPanelMainViewDlgBar::IDC_SITE_HEADER, "Site", DialogUnits(4, 68, 152, 20), DialogUnits(8, 92, 144, 32)},
        {CNavPanelMainViewDlgBar::IDC_REPORT_HEADER, "Report", DialogUnits(4, 132, 152, 20),
         DialogUnits(8, 156, 144, 33)},
    };
    return layouts[section];
}

// A child's rectangle in its parent's coordinates.
CRect ChildRect(const CWnd& child)
{
    const QRect geometry = child.m_hWnd->geometry();
    return CRect(geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                 geometry.top() + geometry.height());
}

void PlaceChild(CWnd& child, const CRect& rect, BOOL bShow)
{
    child.MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    child.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// The document's own handlers: the dragged or edited item is the source,
// the drop target the destination.
class CDocumentTreeHandler : public CSiteTreeDocHandler {
public:
    LRESULT OnTreeSelect(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeSelect(&notify.m_addr);
    }
    LRESULT OnTreeRename(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeRename(&notify.m_addr, notify.m_pszText);
    }
    LRESULT OnTreeMoveSite(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeMoveSite(&notify.m_addr, &notify.m_addr2);
    }
    LRESULT OnTreeMoveDevice(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeMoveDevice(&notify.m_addr, &notify.m_addr2);
    }
    LRESULT OnTreeMoveSensor(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeMoveSensor(&notify.m_addr, &notify.m_addr2);
    }
};

CDocumentTreeHandler g_documentTreeHandler;

// The main window's side of the panel's clicks; nothing without one.
class CMainFrameNavHooks : public CNavPanelFrameHooks {
public:
    void ShowHelpPage(LPCTSTR lpszPage) override
    {
        if (CMainFrame* pFrame = Frame())
            pFrame->ShowHelpPage(lpszPage);
    }
    void ShowZentroBar(BOOL bShow) override
    {
        if (CMainFrame* pFrame = Frame())
            pFrame->ShowZentroBar(bShow);
    }
    void ShowBasemapBar(BOOL bShow) override
    {
        if (CMainFrame* pFrame = Frame())
            pFrame->ShowBasemapBar(bShow);
    }
    void ShowReportBar(BOOL bShow) override
    {
        if (CMainFrame* pFrame = Frame())
            pFrame->ShowReportBar(bShow);
    }

private:
    static CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
};

CMainFrameNavHooks g_mainFrameHooks;

} // namespace

CNavPanelMainViewDlgBar::CNavPanelMainViewDlgBar()
    : m_crListBackground(kListBackground), m_crListTextBackground(kListBackground),
      m_pHandler(&g_documentTreeHandler), m_pFrameHooks(&g_mainFrameHooks)
{
}

void CNavPanelMainViewDlgBar::SetFrameHooks(CNavPanelFrameHooks* pHooks)
{
    m_pFrameHooks = pHooks != nullptr ? pHooks : &g_mainFrameHooks;
}

BOOL CNavPanelMainViewDlgBar::Create(CWnd* pParent, const RECT& rect)
{
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParent, IDD))
        return FALSE;
    for (int section = 0; section < kSectionCount; ++section) {
        const SectionLayout& layout = Layout(section);
        if (!m_headers[section].Create(layout.title, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, layout.header, this,
                                       layout.nHeader))
            return FALSE;
    }
    return SetupControls();
}

BOOL CNavPanelMainViewDlgBar::CreateListImages()
{
    if (m_listImages.GetSafeHandle())
        return TRUE;
    if (!m_listImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 1))
        return FALSE;
    QImage blank(16, 16, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    m_nListImage = m_listImages.AddImage(blank, RGB(0, 0, 0));
    return TRUE;
}

BOOL CNavPanelMainViewDlgBar::CreateList(CListCtrl& list, UINT nID)
{
    if (list.m_hWnd != nullptr)
        return TRUE;
    const int section = nID == IDC_BASEMAP_LIST ? kBasemap : kReport;
    if (!list.Create(kListStyle, Layout(section).control, this, nID))
        return FALSE;
    list.InsertColumn(0, "", LVCFMT_LEFT, Layout(section).control.Width());
    list.SetImageList(&m_listImages, LVSIL_SMALL);
    return TRUE;
}

BOOL CNavPanelMainViewDlgBar::SetupControls()
{
    if (m_hWnd == nullptr || !CreateListImages())
        return FALSE;
    if (!CreateList(m_basemapList, IDC_BASEMAP_LIST) || !CreateList(m_reportList, IDC_REPORT_LIST))
        return FALSE;
    if (m_siteTree.m_hWnd != nullptr)
        return TRUE;
    if (!m_siteTree.Create(kSiteTreeStyle, Layout(kSite).control, this, IDC_SITE_TREE))
        return FALSE;
    m_siteTree.m_pNotifyWnd = this;
    m_siteTree.m_bContextMenu = TRUE;
    m_siteTree.SetBkColor(kTreeBackground);
    m_siteTree.SetTextColor(kTreeText);
    return TRUE;
}

void CNavPanelMainViewDlgBar::InitControls()
{
    SetListColours(m_basemapList);
    SetListColours(m_reportList);
    m_basemapList.EnableWindow(TRUE);
    CreateListImages();
    m_crHeaderButton = kHeaderButton;
    m_crHeaderText = kHeaderText;
    QFont font("Tahoma");
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    for (CButton& header : m_headers) {
        if (header.m_hWnd == nullptr)
            continue;
        header.m_hWnd->setFont(font);
        QPalette palette = header.m_hWnd->palette();
        palette.setColor(QPalette::Button, QColor(GetRValue(m_crHeaderButton), GetGValue(m_crHeaderButton),
                                                  GetBValue(m_crHeaderButton)));
        palette.setColor(QPalette::ButtonText,
                         QColor(GetRValue(m_crHeaderText), GetGValue(m_crHeaderText), GetBValue(m_crHeaderText)));
        header.m_hWnd->setPalette(palette);
    }
    m_bInitialized = TRUE;
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
}

void CNavPanelMainViewDlgBar::SetListColours(CListCtrl& list)
{
    if (list.m_hWnd == nullptr)
        return;
    list.SetBkColor(m_crListBackground);
    list.SetTextBkColor(m_crListTextBackground);
}

void CNavPanelMainViewDlgBar::SetDocument(CQuorixDoc* pDoc)
{
    if (pDoc != m_pDoc) {
        m_nSelAddrIndex = -1;
        m_nSelBasemap = -1;
    }
    m_pDoc = pDoc;
    if (pDoc == nullptr) {
        ClearSiteTree();
        ClearBasemapList();
    }
}

// The item the user had selected stays selected across a rebuild while it
// still exists; otherwise the first site opens on its first device, which
// becomes the selection.
BOOL CNavPanelMainViewDlgBar::RebuildSiteTree()
{
    if (m_pDoc == nullptr) {
        GetDebugObj().DiagSourceMsg("NULL document object.", __FILE__, __LINE__);
        return FALSE;
    }
    if (m_siteTree.m_hWnd == nullptr) {
        GetDebugObj().DiagSourceMsg("Site tree control not created.", __FILE__, __LINE__);
        return FALSE;
    }
    const BOOL bBuilt = m_siteTree.RebuildTree(m_pDoc);
    m_siteTree.Invalidate();
    if (m_nSelAddrIndex >= 0 && !m_siteTree.SelectTreeItem(m_nSelAddrIndex))
        m_nSelAddrIndex = -1;
    if (m_nSelAddrIndex < 0) {
        HTREEITEM hFirst = m_siteTree.GetRootItem();
        HTREEITEM hChild = hFirst != nullptr ? m_siteTree.GetChildItem(hFirst) : nullptr;
        m_siteTree.Expand(hFirst, TVE_EXPAND);
        if (hChild != nullptr) {
            m_siteTree.Expand(hChild, TVE_EXPAND);
            m_nSelAddrIndex = static_cast<int>(m_siteTree.GetItemData(hChild));
            m_siteTree.SelectItem(hChild);
        }
    }
    if (bBuilt) {
        FitControl(kSite);
        FitControl(kReport);
    }
    return bBuilt;
}

BOOL CNavPanelMainViewDlgBar::SelectSiteItem()
{
    return m_siteTree.m_hWnd != nullptr && m_nSelAddrIndex >= 0 && m_siteTree.SelectTreeItem(m_nSelAddrIndex);
}

// A device made current from outside the tree (one just added) is
// selected in the tree as well: the run view names the tree's selection,
// so the tree, the heading and the shown device stay one. An item that
// already stands for the device keeps the selection. TRUE when the tree's
// new selection made the device current.
BOOL CNavPanelMainViewDlgBar::SelectDeviceItem(int nDataSrcIdx)
{
    if (m_pDoc == nullptr || m_siteTree.m_hWnd == nullptr)
        return FALSE;
    auto standsForDevice = [&](const CKiv2_SiteTreeAddr* pAddr) {
        const CKiv2_SiteObj* pSite = pAddr != nullptr ? m_pDoc->m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx) : nullptr;
        return pSite != nullptr && pAddr->m_nDevIdx >= 0 && pAddr->m_nParmIdx < 0 &&
               pSite->GetDataSrcIdxOfAddr(*pAddr) == nDataSrcIdx;
    };
    if (standsForDevice(m_siteTree.GetSelItemAddr()))
        return FALSE;
    for (HTREEITEM hItem = m_siteTree.GetRootItem(); hItem != nullptr; hItem = m_siteTree.GetNextDepthFirstItem(hItem)) {
        if (!standsForDevice(m_siteTree.GetAddrOfItem(hItem)))
            continue;
        m_siteTree.SelectTreeItem(static_cast<int>(m_siteTree.GetItemData(hItem)));
        return m_pDoc->m_nCurDevIndex == nDataSrcIdx;
    }
    return FALSE;
}

BOOL CNavPanelMainViewDlgBar::ClearSiteTree()
{
    if (m_siteTree.m_hWnd == nullptr) {
        GetDebugObj().DiagLine("Site tree control not created.");
        return FALSE;
    }
    m_siteTree.DeleteAllItems();
    m_siteTree.m_addrArray.RemoveAll();
    return TRUE;
}

BOOL CNavPanelMainViewDlgBar::ClearBasemapList()
{
    if (m_basemapList.m_hWnd == nullptr)
        return FALSE;
    m_basemapList.DeleteAllItems();
    FitControl(kBasemap);
    return TRUE;
}

BOOL CNavPanelMainViewDlgBar::ClearReportList()
{
    if (m_reportList.m_hWnd == nullptr)
        return FALSE;
    m_reportList.DeleteAllItems();
    m_openReports.clear();
    FitControl(kReport);
    return TRUE;
}

void CNavPanelMainViewDlgBar::OpenListForFilling(CListCtrl& list, Section section)
{
    CRect rect = ChildRect(list);
    rect.bottom = rect.top + kFillHeight;
    PlaceChild(list, rect, m_bExpanded[section]);
}

BOOL CNavPanelMainViewDlgBar::FillBasemapList()
{
    if (m_pDoc == nullptr || m_basemapList.m_hWnd == nullptr || !ClearBasemapList())
        return FALSE;
    OpenListForFilling(m_basemapList, kBasemap);
    const CCustViewInfoArray& pages = m_pDoc->m_CustViewArray;
    for (int i = 0; i < pages.GetSize(); ++i) {
        const CString name = pages.GetAt(i)->GetName();
        m_basemapList.InsertItem(i, name.IsEmpty() ? kUntitled : name.GetString(), m_nListImage);
    }
    // The project's map follows its pages, so a page's row stays its index.
    if (GetMapViewHooks() != nullptr)
        m_basemapList.InsertItem(pages.GetSize(), kMapViewItem, m_nListImage);
    SetListColours(m_basemapList);
    FitControl(kBasemap);
    return TRUE;
}

CString CNavPanelMainViewDlgBar::ReportTitle(const CDocument& doc)
{
    const CString title = ExtractFileTitle(doc.GetPathName());
    return title.IsEmpty() ? CString(kUntitled) : title;
}

int CNavPanelMainViewDlgBar::FindReport(const CDocument* pDoc) const
{
    for (size_t i = 0; i < m_openReports.size(); ++i)
        if (m_openReports[i] == pDoc)
            return static_cast<int>(i) < m_reportList.GetItemCount() ? static_cast<int>(i) : -1;
    return -1;
}

BOOL CNavPanelMainViewDlgBar::AddReport(CDocument* pDoc)
{
    if (pDoc == nullptr || m_reportList.m_hWnd == nullptr)
        return FALSE;
    OpenListForFilling(m_reportList, kReport);
    m_reportList.InsertItem(m_reportList.GetItemCount(), ReportTitle(*pDoc), m_nListImage);
    m_openReports.push_back(pDoc);
    SetListColours(m_reportList);
    FitControl(kReport);
    return TRUE;
}

BOOL CNavPanelMainViewDlgBar::RemoveReport(CDocument* pDoc)
{
    const int nIndex = FindReport(pDoc);
    if (nIndex < 0)
        return FALSE;
    m_openReports.erase(m_openReports.begin() + nIndex);
    if (m_nSelReport == nIndex)
        --m_nSelReport;
    const std::vector<CDocument*> remaining = m_openReports;
    ClearReportList();
    for (CDocument* pReport : remaining)
        AddReport(pReport);
    return TRUE;
}

BOOL CNavPanelMainViewDlgBar::RenameReport(CDocument* pDoc)
{
    const int nIndex = FindReport(pDoc);
    if (nIndex < 0)
        return FALSE;
    m_reportList.SetItemText(nIndex, 0, ReportTitle(*pDoc));
    return TRUE;
}

CWnd* CNavPanelMainViewDlgBar::SectionControl(Section section)
{
    switch (section) {
    case kBasemap:
        return &m_basemapList;
    case kSite:
        return &m_siteTree;
    default:
        return &m_reportList;
    }
}

// A list shows all its rows and one more; a tree its visible items and one
// more, but a long tree stops 40 pixels above the panel's bottom.
void CNavPanelMainViewDlgBar::FitControl(Section section)
{
    CWnd* pControl = SectionControl(section);
    if (m_hWnd == nullptr || pControl->m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    if (client.right == 0 || client.Height() == 0)
        return;
    CRect rect = ChildRect(*pControl);
    rect.right = client.Width() - kRightMargin;
    int nRows = 0;
    int nRowHeight = kEmptyRowHeight;
    if (section == kSite) {
        // Counted from the top of the tree: a tree scrolled while it was
        // small shows all its rows again once it is tall enough.
        HTREEITEM hItem = m_siteTree.GetRootItem();
        CRect itemRect;
        if (hItem != nullptr && m_siteTree.GetItemRect(hItem, &itemRect, FALSE) && itemRect.Height() > 0)
            nRowHeight = itemRect.Height();
        for (; hItem != nullptr; hItem = m_siteTree.GetNextVisibleItem(hItem))
            ++nRows;
        rect.bottom = rect.top + (nRows + 1) * nRowHeight;
        const int nLowest = client.bottom - kTreeBottomMargin;
        if (rect.top < nLowest && rect.bottom > nLowest)
            rect.bottom = nLowest;
    } else {
        auto& list = static_cast<CListCtrl&>(*pControl);
        nRows = list.GetItemCount();
        CRect itemRect;
        if (nRows > 0 && list.GetItemRect(0, &itemRect, LVIR_BOUNDS) && itemRect.Height() > 0)
            nRowHeight = itemRect.Height();
        rect.bottom = rect.top + (nRows + 1) * nRowHeight;
    }
    PlaceChild(*pControl, rect, m_bExpanded[section]);
    if (section == kSite)
        ScrollTreeToTop();
    LayoutPanel();
}

// The tree's first row shows again, and the selected item stays in view.
void CNavPanelMainViewDlgBar::ScrollTreeToTop()
{
    if (auto* view = qobject_cast<QAbstractItemView*>(m_siteTree.m_hWnd))
        view->scrollToTop();
    if (HTREEITEM hSelected = m_siteTree.GetSelectedItem())
        m_siteTree.EnsureVisible(hSelected);
}

void CNavPanelMainViewDlgBar::StretchHeader(Section section)
{
    CButton& header = m_headers[section];
    CRect client;
    GetClientRect(&client);
    if (client.Width() == 0 || client.Height() == 0 || header.m_hWnd == nullptr)
        return;
    CRect rect = ChildRect(header);
    rect.right = client.Width() - kRightMargin;
    PlaceChild(header, rect, TRUE);
}

// Each piece keeps its height and follows the one above it: 2 pixels below
// a header or an open section, 10 below the header of a closed one.
void CNavPanelMainViewDlgBar::LayoutPanel()
{
    for (const CButton& header : m_headers)
        if (header.m_hWnd == nullptr) {
            GetDebugObj().DiagSourceMsg("Navpanel header has not been created.", __FILE__, __LINE__);
            return;
        }
    for (int section = 0; section < kSectionCount; ++section)
        if (SectionControl(static_cast<Section>(section))->m_hWnd == nullptr) {
            GetDebugObj().DiagSourceMsg("Navpanel controls have not been created.", __FILE__, __LINE__);
            return;
        }
    int nTop = ChildRect(m_headers[kBasemap]).bottom + kOpenGap;
    for (int section = 0; section < kSectionCount; ++section) {
        CButton& header = m_headers[section];
        if (section != kBasemap) {
            CRect rect = ChildRect(header);
            rect.MoveToY(nTop);
            PlaceChild(header, rect, TRUE);
            nTop = rect.bottom + kOpenGap;
        }
        CWnd& control = *SectionControl(static_cast<Section>(section));
        CRect rect = ChildRect(control);
        rect.MoveToY(nTop);
        PlaceChild(control, rect, m_bExpanded[section]);
        nTop = m_bExpanded[section] ? rect.bottom + kOpenGap : ChildRect(header).bottom + kClosedGap;
    }
    Invalidate();
}

void CNavPanelMainViewDlgBar::ToggleSection(Section section)
{
    m_bExpanded[section] = !m_bExpanded[section];
    LayoutPanel();
}

void CNavPanelMainViewDlgBar::OnBasemapHeader()
{
    ToggleSection(kBasemap);
}

void CNavPanelMainViewDlgBar::OnSiteHeader()
{
    ToggleSection(kSite);
}

void CNavPanelMainViewDlgBar::OnReportHeader()
{
    ToggleSection(kReport);
}

void CNavPanelMainViewDlgBar::OnSize(UINT, int, int)
{
    if (!m_bInitialized)
        return;
    for (int section = 0; section < kSectionCount; ++section)
        FitControl(static_cast<Section>(section));
    for (int section = 0; section < kSectionCount; ++section)
        StretchHeader(static_cast<Section>(section));
}

void CNavPanelMainViewDlgBar::OnClickBasemap(NMHDR*, LRESULT* pResult)
{
    OnClickBasemapList();
    *pResult = 0;
}

void CNavPanelMainViewDlgBar::OnClickTree(NMHDR*, LRESULT* pResult)
{
    OnClickSiteTree();
    *pResult = 0;
}

void CNavPanelMainViewDlgBar::OnClickReport(NMHDR*, LRESULT* pResult)
{
    OnClickReportList();
    *pResult = 0;
}

void CNavPanelMainViewDlgBar::OnClickBasemapList()
{
    if (m_pDoc == nullptr || m_basemapList.GetItemCount() == 0)
        return;
    POSITION pos = m_basemapList.GetFirstSelectedItemPosition();
    if (pos == nullptr)
        return;
    const int nIndex = m_basemapList.GetNextSelectedItem(pos);
    if (nIndex == m_pDoc->m_CustViewArray.GetSize() && GetMapViewHooks() != nullptr) {
        OpenMapView();
        return;
    }
    if (nIndex < 0 || nIndex >= m_pDoc->m_CustViewArray.GetSize() || !m_pDoc->OpenCustView(nIndex))
        return;
    m_pFrameHooks->ShowZentroBar(FALSE);
    m_pFrameHooks->ShowReportBar(FALSE);
    m_nSelBasemap = nIndex;
    if (nIndex == 0)
        m_pFrameHooks->ShowHelpPage("13basemap0.mht");
    else if (nIndex == 1)
        m_pFrameHooks->ShowHelpPage("15basemap1.mht");
}

// The map command hides a map that is shown; a click in the list always
// brings the map to the front.
void CNavPanelMainViewDlgBar::OpenMapView()
{
    CFrameWnd* pMapFrame = m_pDoc->GetMapFrame();
    if (pMapFrame != nullptr && pMapFrame->IsWindowVisible())
        pMapFrame->ActivateFrame(SW_SHOWMAXIMIZED);
    else
        m_pDoc->OnActivateMapView();
    m_pFrameHooks->ShowZentroBar(FALSE);
    m_pFrameHooks->ShowReportBar(FALSE);
}

// The walkthrough of the sample project shows its pages for the third site
// and that site's rain gauge.
void CNavPanelMainViewDlgBar::OnClickSiteTree()
{
    m_pFrameHooks->ShowReportBar(FALSE);
    m_pFrameHooks->ShowBasemapBar(FALSE);
    HTREEITEM hItem = m_siteTree.m_hWnd != nullptr ? m_siteTree.GetSelectedItem() : nullptr;
    if (hItem == nullptr)
        return;
    m_nSelAddrIndex = static_cast<int>(m_siteTree.GetItemData(hItem));
    const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetItemAddr(m_nSelAddrIndex);
    if (pAddr == nullptr || pAddr->m_nSiteIdx != 2)
        return;
    if (pAddr->IsSiteItemAddr())
        m_pFrameHooks->ShowHelpPage("11zentro_navpanel_site3.mht");
    else if (pAddr->IsDeviceItemAddr() && pAddr->m_nDevIdx == 1)
        m_pFrameHooks->ShowHelpPage("12zentro_navpanel_site3_raingauge.mht");
}

void CNavPanelMainViewDlgBar::OnClickReportList()
{
    POSITION pos = m_reportList.m_hWnd != nullptr ? m_reportList.GetFirstSelectedItemPosition() : nullptr;
    if (pos == nullptr)
        return;
    const int nIndex = m_reportList.GetNextSelectedItem(pos);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_openReports.size()))
        return;
    CDocument* pReport = m_openReports[static_cast<size_t>(nIndex)];
    POSITION viewPos = pReport->GetFirstViewPosition();
    CView* pView = viewPos != nullptr ? pReport->GetNextView(viewPos) : nullptr;
    if (CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr)
        pFrame->ActivateFrame(-1);
    m_pFrameHooks->ShowZentroBar(FALSE);
    m_pFrameHooks->ShowBasemapBar(FALSE);
    m_pFrameHooks->ShowReportBar(FALSE);
    m_nSelReport = nIndex;
}

LRESULT CNavPanelMainViewDlgBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int nIndex = static_cast<int>(wParam);
    switch (message) {
    case kMsgIgnored:
        return 0;
    case kMsgRenameDevice:
        if (m_pDoc != nullptr && lParam != 0)
            m_pDoc->RenameDataSrc(nIndex, reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case kMsgSelectDevice:
        if (m_pDoc != nullptr && !SelectDeviceItem(nIndex))
            m_pDoc->SelectDevice(nIndex);
        return 0;
    case kMsgSelectGroup:
        if (m_pDoc != nullptr)
            m_pDoc->SetSelGroup(nIndex);
        return 0;
    case WM_SITETREE_ITEMEXPANDED:
        FitControl(kSite);
        return 0;
    case WM_SITETREE_REFRESHSTATE:
        // The project posts this with one of its sites: by the time it
        // arrives the project may have been closed or the site removed.
        if (m_siteTree.m_hWnd == nullptr || !HoldsSite(reinterpret_cast<const CKiv2_SiteObj*>(lParam)))
            return 0;
        return m_siteTree.SendMessage(message, wParam, lParam);
    default:
        break;
    }
    if (message == WM_SITETREE_SELCHANGED)
        m_nSelAddrIndex = nIndex;
    if (message >= WM_SITETREE_SELCHANGED && message <= WM_SITETREE_MOVESENSOR) {
        const auto* pNotify = reinterpret_cast<const CKiv2_SiteTreeNotify*>(lParam);
        return pNotify != nullptr ? ForwardToDocument(message, *pNotify) : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CNavPanelMainViewDlgBar::HoldsSite(const CKiv2_SiteObj* pSite) const
{
    if (m_pDoc == nullptr || pSite == nullptr)
        return FALSE;
    const CKiv2_SiteArray& sites = m_pDoc->m_SiteArray;
    for (int i = 0; i < sites.GetSize(); ++i) {
        if (sites.GetSiteAt(i) == pSite)
            return TRUE;
    }
    return FALSE;
}

LRESULT CNavPanelMainViewDlgBar::ForwardToDocument(UINT message, const CKiv2_SiteTreeNotify& notify)
{
    if (m_pDoc == nullptr || m_pHandler == nullptr)
        return 0;
    switch (message) {
    case WM_SITETREE_SELCHANGED:
        return m_pHandler->OnTreeSelect(*m_pDoc, notify);
    case WM_SITETREE_RENAME:
        return m_pHandler->OnTreeRename(*m_pDoc, notify);
    case WM_SITETREE_MOVESITE:
        return m_pHandler->OnTreeMoveSite(*m_pDoc, notify);
    case WM_SITETREE_MOVEDEVICE:
        return m_pHandler->OnTreeMoveDevice(*m_pDoc, notify);
    case WM_SITETREE_MOVESENSOR:
        return m_pHandler->OnTreeMoveSensor(*m_pDoc, notify);
    default:
        return 0;
    }
}
