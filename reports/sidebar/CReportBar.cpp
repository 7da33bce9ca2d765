#include "reports/sidebar/CReportBar.h"

#include "platform/ui/ControlWidgets.h"
#include "reports/document/CReportShellLink.h"
#include "widgets/MainFrameLink.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

// ---------------------------------------------------------------------------
// Tab container

const char* CMyOX3DTabViewContainer::HelpPageOf(int nIndex)
{
    if (nIndex == CReportBar::kPageGraph)
        return kGraphHelpPage;
    if (nIndex == CReportBar::kPageAdvanced)
        return kAdvancedHelpPage;
    return nullptr;
}

BOOL CMyOX3DTabViewContainer::SetActivePageIndex(int nIndex)
{
    if (const char* pPage = HelpPageOf(nIndex))
        GetReportShellLink().ShowHelpPage(pPage);
    m_bSwitching = TRUE;
    const BOOL bResult = COX3DTabViewContainer::SetActivePageIndex(nIndex);
    m_bSwitching = FALSE;
    return bResult;
}

// A tab the user clicked shows its help page as SetActivePageIndex would.
void CMyOX3DTabViewContainer::OnPageChanged(int nIndex)
{
    if (!m_bSwitching) {
        if (const char* pPage = HelpPageOf(nIndex))
            GetReportShellLink().ShowHelpPage(pPage);
    }
    COX3DTabViewContainer::OnPageChanged(nIndex);
}

// ---------------------------------------------------------------------------
// Bar

IMPLEMENT_DYNAMIC(CReportBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(CReportBar, COXSizeControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CReportBar::CReportBar() : COXSizeControlBar(kSizeDockStyle)
{
    m_mainPage.SetOtherTreesLoader([this] { ReloadOptionTrees(); });
    m_advPage.SetMainPage(&m_mainPage);
}

CReportBar::~CReportBar() = default;

CReportToolbar& CReportBar::GetMainPage()
{
    MakeShownContents();
    return m_mainPage;
}

CReportGraphStatToolBar& CReportBar::GetGraphPage()
{
    MakeShownContents();
    return m_graphPage;
}

CReportSchToolBar& CReportBar::GetSchPage()
{
    MakeShownContents();
    return m_schPage;
}

CReportAdvToolBar& CReportBar::GetAdvPage()
{
    MakeShownContents();
    return m_advPage;
}

CMyOX3DTabViewContainer& CReportBar::GetContainer()
{
    MakeShownContents();
    return m_container;
}

std::array<CReportToolEx*, CReportBar::kPageCount> CReportBar::GetPages()
{
    MakeShownContents();
    return {&m_mainPage, &m_graphPage, &m_schPage, &m_advPage};
}

BOOL CReportBar::CreatePage(CReportToolEx& page, UINT nIDTemplate, int nImage)
{
    return page.Create(this, nIDTemplate, kPageStyle, nIDTemplate, TRUE) && m_container.AddPage(&page, "", nImage);
}

int CReportBar::OnCreate(LPCREATESTRUCT)
{
    constexpr DWORD kContainerStyle = WS_CHILD | WS_VISIBLE | 0xC002;
    CRect client;
    GetClientRect(&client);
    if (!m_container.Create(this, client, kContainerStyle, AFX_IDW_PANE_FIRST))
        return -1;
    m_container.SetOffsetInside(-2);
    m_container.SetOffsetOutside(0);
    if (!m_images.Create(IDB_REPORT_TABS, kImageSize, 0, kImageMask))
        return -1;
    m_container.SetImageList(&m_images);
    return 0;
}

// The four pages with their many controls were the largest part of
// what the main frame made at start, for a bar that many runs never show.
// A page that cannot be made (its dialog template missing) leaves the bar
// without pages: it edits no report.
void CReportBar::OnFirstShow()
{
    if (!CreatePages())
        TRACE("CReportBar: the report tool's pages could not be made\n");
}

BOOL CReportBar::CreatePages()
{
    if (!CreatePage(m_mainPage, CReportToolbar::IDD, 0))
        return FALSE;
    m_mainPage.m_hWnd->setToolTip(kMainPageTip);
    if (!CreatePage(m_graphPage, CReportGraphStatToolBar::IDD, 2) ||
        !CreatePage(m_schPage, CReportSchToolBar::IDD, 1) || !CreatePage(m_advPage, CReportAdvToolBar::IDD, 4))
        return FALSE;
    // The pages make some of their controls (the schedule's time pickers)
    // once they are created; a report may be attached right after, so
    // they do so now, and the bar measures what they hold.
    for (CReportToolEx* pPage : GetPages())
        pPage->CompleteCreate();
    m_bPagesMade = TRUE;
    FitPagesToControls();
    m_container.SetActivePageIndex(kPageMain);
    return TRUE;
}

// The docked bar is never narrower than its pages' controls.
void CReportBar::FitPages()
{
    QWidget* area = afxui::ClientArea(m_hWnd);
    if (area == nullptr)
        return;
    int nWidth = m_container.m_hWnd->minimumSizeHint().width();
    for (CReportToolEx* pPage : GetPages())
        nWidth = std::max(nWidth, pPage->m_hWnd->minimumSizeHint().width() + kPageFrameWidth);
    area->setMinimumWidth(nWidth);
}

void CReportBar::FitPagesToControls()
{
    // The controls just made have asked their layouts to grow, which a
    // hidden page's layouts do only once it shows: they are worked out now,
    // the inner ones first, so that the pages measure what they hold.
    for (CReportToolEx* pPage : GetPages()) {
        QList<QLayout*> layouts = pPage->m_hWnd->findChildren<QLayout*>();
        std::reverse(layouts.begin(), layouts.end());
        for (QLayout* layout : layouts)
            layout->activate();
        if (QLayout* layout = pPage->m_hWnd->layout())
            layout->activate();
    }
    FitPages();
}

void CReportBar::OnSizedOrDocked(int cx, int cy, BOOL, int)
{
    if (m_container.m_hWnd != nullptr)
        m_container.MoveWindow(0, 0, cx, cy, TRUE);
}

void CReportBar::SetActivePage(int nIndex)
{
    GetContainer().SetActivePageIndex(nIndex);
}

// Pages made later start on the first one.
void CReportBar::ShowFirstPage()
{
    if (HasPages())
        SetActivePage(kPageMain);
}

CReportMainPage* CReportBar::AttachReport(CMirelReportDoc& doc, CReportMainPageValues& values, BOOL bNewTree)
{
    MakeShownContents();
    if (!HasPages())
        return nullptr;
    for (CReportToolEx* pPage : GetPages()) {
        // A typed edit pending for the report that was attached before
        // belongs to that report: it is dropped, not given to this one.
        pPage->GetPendingEdit().Clear();
        if (pPage != &m_mainPage)
            pPage->AttachReport(doc);
    }
    m_mainPage.AttachReport(doc);
    m_mainPage.LoadReport(values, bNewTree);
    return &m_mainPage;
}

void CReportBar::DetachReport(CMirelReportDoc& doc)
{
    if (!HasPages())
        return;
    for (CReportToolEx* pPage : GetPages())
        pPage->DetachReport(doc);
}

BOOL CReportBar::AcceptPages(CMirelReportDoc& doc)
{
    BOOL bAccepted = TRUE;
    if (!HasPages())
        return bAccepted;
    for (CReportToolEx* pPage : GetPages()) {
        if (pPage->GetReportDoc() == &doc && !pPage->AcceptPage())
            bAccepted = FALSE;
    }
    return bAccepted;
}

void CReportBar::CheckPendingEdits()
{
    if (!HasPages())
        return;
    m_mainPage.CheckPendingEdit();
    m_graphPage.CheckPendingEdit();
    m_advPage.CheckPendingEdit();
}

void CReportBar::ReloadOptionTrees()
{
    m_graphPage.LoadTree();
    m_advPage.LoadTree();
}

// ---------------------------------------------------------------------------
// Registration

namespace {

std::unique_ptr<COXSizeControlBar> MakeReportBar()
{
    return std::make_unique<CReportBar>();
}

} // namespace

void RegisterReportBar()
{
    SetReportBarFactory(&MakeReportBar);
}
