// The navigation bar in the running program: its three sections follow one
// another as they open and close and fit their content, the basemap list
// shows the project's pages, the report list follows the report documents,
// the tool bar's pictures follow auto-interrogation, and the tool bar sits
// where the settings say. Screenshots of the bar for a person to look at.

#include "QuorixAppFixture.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>

namespace {

CRect ChildRect(const CWnd& child)
{
    const QRect r = child.m_hWnd->geometry();
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// Records the main window's side of the panel's clicks.
class CRecordingFrameHooks : public CNavPanelFrameHooks {
public:
    std::vector<std::string> calls;
    void ShowHelpPage(LPCTSTR page) override { calls.push_back(std::string("help ") + page); }
    void ShowZentroBar(BOOL bShow) override { calls.push_back("zentro " + std::to_string(bShow)); }
    void ShowBasemapBar(BOOL bShow) override { calls.push_back("basemap " + std::to_string(bShow)); }
    void ShowReportBar(BOOL bShow) override { calls.push_back("report " + std::to_string(bShow)); }
};

class NavPanelTest : public QuorixAppTest {
protected:
    // Sites of one logger each.
    fs::path MakeSitesProject(int nSites)
    {
        const fs::path path = UsersFolder() / "Sites.qpr";
        CQuorixDoc project;
        for (int i = 0; i < nSites; ++i) {
            auto* site = new CKiv2_SiteObj;
            site->SetName(CString("Site ") + std::to_string(i + 1).c_str());
            auto* node = new CKiv_DevNode;
            node->SetName(CString("Logger ") + std::to_string(i + 1).c_str());
            site->AddDevNode(node);
            project.m_SiteArray.Add(site);
        }
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->m_pMainWnd); }
    CNavigatorBar* Bar() const
    {
        return Frame() != nullptr ? dynamic_cast<CNavigatorBar*>(Frame()->GetPanel(CMainFrame::kPanelNavigation))
                                  : nullptr;
    }
    // Pages of the open project by name ("" for a page never named).
    void AddPages(std::vector<const char*> names)
    {
        for (const char* name : names) {
            auto* page = new CCustViewInfo;
            page->SetName(name);
            page->SetProjectDoc(OpenDoc());
            OpenDoc()->m_CustViewArray.Add(page);
        }
    }

    void ShowBar(int cx, int cy)
    {
        app->m_pMainWnd->m_hWnd->resize(1000, 800);
        Bar()->m_hWnd->resize(cx, cy);
        QCoreApplication::processEvents();
    }

    void Save(const char* name) { quorix_test::SaveScreenshot(Bar()->m_hWnd, name); }
};

TEST_F(NavPanelTest, SectionsFollowOneAnotherAsTheyOpenAndClose)
{
    ASSERT_TRUE(Start({MakeSitesProject(3).string()}));
    ASSERT_NE(Bar(), nullptr);
    ASSERT_NE(OpenDoc(), nullptr);
    AddPages({"Harbour", ""});
    ShowBar(260, 700);
    CNavPanelMainViewDlgBar& panel = Bar()->GetPanel();
    ASSERT_EQ(panel.GetDocument(), OpenDoc());
    ASSERT_EQ(OpenDoc()->m_CustViewArray.GetSize(), 2);
    EXPECT_TRUE(panel.FillBasemapList());

    CListCtrl& basemaps = panel.GetBasemapList();
    ASSERT_EQ(basemaps.GetItemCount(), 2);
    EXPECT_EQ(basemaps.GetItemText(0, 0), "Harbour");
    EXPECT_EQ(basemaps.GetItemText(1, 0), "<Untitled>");
    EXPECT_EQ(panel.GetSiteTree().GetItemText(panel.GetSiteTree().GetRootItem()), "Site 1");
    EXPECT_EQ(panel.GetSiteTree().GetFirstVisibleItem(), panel.GetSiteTree().GetRootItem())
        << "a tree scrolled to its selection while small shows its top once fitted";
    Save("NavPanelOpen.png");

    using S = CNavPanelMainViewDlgBar;
    CWnd& tree = panel.GetSiteTree();
    const auto reportHeaderTop = [&] { return ChildRect(panel.GetHeader(S::kReport)).top; };
    EXPECT_EQ(reportHeaderTop(), ChildRect(tree).bottom + 2);
    EXPECT_EQ(ChildRect(panel.GetHeader(S::kSite)).top, ChildRect(basemaps).bottom + 2);

    // A click on the "Site" header closes the section, a second opens it.
    auto* siteHeader = qobject_cast<QAbstractButton*>(panel.GetHeader(S::kSite).m_hWnd);
    ASSERT_NE(siteHeader, nullptr);
    EXPECT_EQ(siteHeader->text(), "Site");
    siteHeader->click();
    EXPECT_FALSE(panel.IsSectionOpen(S::kSite));
    EXPECT_FALSE(tree.IsWindowVisible());
    EXPECT_EQ(reportHeaderTop(), ChildRect(panel.GetHeader(S::kSite)).bottom + 10);
    qobject_cast<QAbstractButton*>(panel.GetHeader(S::kBasemap).m_hWnd)->click();
    EXPECT_FALSE(basemaps.IsWindowVisible());
    EXPECT_EQ(ChildRect(panel.GetHeader(S::kSite)).top, ChildRect(panel.GetHeader(S::kBasemap)).bottom + 10);
    Save("NavPanelClosed.png");

    siteHeader->click();
    qobject_cast<QAbstractButton*>(panel.GetHeader(S::kBasemap).m_hWnd)->click();
    EXPECT_TRUE(tree.IsWindowVisible());
    EXPECT_TRUE(basemaps.IsWindowVisible());
    EXPECT_EQ(reportHeaderTop(), ChildRect(tree).bottom + 2);
    // The headers reach the panel's right edge less 3 pixels.
    CRect client;
    panel.GetClientRect(&client);
    for (int section = 0; section < S::kSectionCount; ++section)
        EXPECT_EQ(ChildRect(panel.GetHeader(static_cast<S::Section>(section))).right, client.Width() - 3);
}

TEST_F(NavPanelTest, ControlsAreFittedToTheirContent)
{
    ASSERT_TRUE(Start({MakeSitesProject(60).string()}));
    ShowBar(260, 500);
    CNavPanelMainViewDlgBar& panel = Bar()->GetPanel();
    ASSERT_TRUE(panel.RebuildSiteTree());

    // An empty list is one empty row of 10 pixels.
    EXPECT_EQ(ChildRect(panel.GetReportList()).Height(), 10);
    EXPECT_EQ(ChildRect(panel.GetBasemapList()).Height(), 10);

    // Sixty sites do not fit: the tree stops 40 pixels above the bottom.
    CRect client;
    panel.GetClientRect(&client);
    EXPECT_EQ(ChildRect(panel.GetSiteTree()).bottom, client.bottom - 40);

    // Closing the first site leaves few rows: the tree shrinks to them
    // and one more.
    CKiv2_SiteTreeCtrl& tree = panel.GetSiteTree();
    tree.Expand(tree.GetRootItem(), TVE_COLLAPSE);
    panel.SendMessage(WM_SITETREE_ITEMEXPANDED, 0, 0);
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(tree.GetRootItem(), &row, FALSE));
    int nVisible = 0;
    for (HTREEITEM h = tree.GetFirstVisibleItem(); h != nullptr; h = tree.GetNextVisibleItem(h))
        ++nVisible;
    const int nFitted = (nVisible + 1) * row.Height();
    EXPECT_EQ(ChildRect(tree).Height(), std::min(nFitted, client.bottom - 40 - ChildRect(tree).top));
}

TEST_F(NavPanelTest, ReportListFollowsTheReportDocuments)
{
    ASSERT_TRUE(Start({MakeSitesProject(1).string()}));
    ShowBar(260, 600);
    CNavPanelMainViewDlgBar& panel = Bar()->GetPanel();
    CRecordingFrameHooks hooks;
    panel.SetFrameHooks(&hooks);

    CDocument north, never, south;
    north.SetPathName((UsersFolder() / "North weekly.rpt").string().c_str(), FALSE);
    south.SetPathName((UsersFolder() / "South.rpt").string().c_str(), FALSE);
    for (CDocument* report : {&north, &never, &south})
        ASSERT_TRUE(panel.AddReport(report));
    CListCtrl& list = panel.GetReportList();
    const auto items = [&list] {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.emplace_back(list.GetItemText(i, 0).GetString());
        return texts;
    };
    EXPECT_EQ(items(), (std::vector<std::string>{"North weekly", "<Untitled>", "South"}));
    Save("NavPanelReports.png");

    // A click on the middle report selects it.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    panel.OnClickReportList();
    EXPECT_EQ(panel.GetSelectedReport(), 1);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"zentro 0", "basemap 0", "report 0"}));

    // Closing it keeps the other two in order and moves the selection down.
    EXPECT_TRUE(panel.RemoveReport(&never));
    EXPECT_EQ(items(), (std::vector<std::string>{"North weekly", "South"}));
    EXPECT_EQ(panel.GetSelectedReport(), 0);
    EXPECT_FALSE(panel.RemoveReport(&never)) << "no longer listed";
    EXPECT_FALSE(panel.RenameReport(&never));

    south.SetPathName((UsersFolder() / "South monthly.rpt").string().c_str(), FALSE);
    EXPECT_TRUE(panel.RenameReport(&south));
    EXPECT_EQ(items(), (std::vector<std::string>{"North weekly", "South monthly"}));
    EXPECT_TRUE(panel.ClearReportList());
    EXPECT_EQ(list.GetItemCount(), 0);
    panel.SetFrameHooks(nullptr);
}

TEST_F(NavPanelTest, ToolBarShowsWhetherAutoInterrogationRuns)
{
    ASSERT_TRUE(Start({MakeSitesProject(1).string()}));
    ShowBar(260, 600);
    CNavigatorBar& bar = *Bar();
    CToolBar& toolBar = bar.GetToolBar();
    ASSERT_EQ(toolBar.GetCount(), 3);
    EXPECT_EQ(toolBar.GetItemID(0), CNavigatorBar::ID_SAMPLE_INTERVAL);
    EXPECT_EQ(toolBar.GetItemID(1), CNavigatorBar::ID_AUTO_INTERROGATION);
    EXPECT_EQ(toolBar.GetItemID(2), CNavigatorBar::ID_INTERROGATE_ALL);
    EXPECT_EQ(toolBar.GetCommandOwner(), &bar);

    struct Case {
        BOOL bRunning;
        UINT nBitmap;
        const char* screenshot;
    };
    for (const Case& c : {Case{FALSE, 566, "NavToolbarPaused.png"}, Case{TRUE, 565, "NavToolbarRunning.png"}}) {
        SCOPED_TRACE(c.nBitmap);
        // The project document tells the main window, which tells the bar.
        Frame()->PostMessage(CMainFrame::kMsgNavAutoInterrogation, c.bRunning, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar.IsShowingRunning(), c.bRunning);
        const QImage strip(AfxToQt(AfxFindBitmapFile(c.nBitmap)));
        const QImage expected = strip.copy(16, 0, 16, 16);
        const QImage shown = toolBar.GetButtonImage(1).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(16, 16));
        EXPECT_EQ(shown.pixel(5, 8), expected.convertToFormat(QImage::Format_ARGB32).pixel(5, 8));
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the mask colour is transparent";
        quorix_test::SaveScreenshot(toolBar.m_hWnd, c.screenshot);
    }
    Save("NavPanelWithToolbar.png");
}

TEST_F(NavPanelTest, ToolBarSitsWhereTheSettingSays)
{
    ASSERT_TRUE(Start({MakeSitesProject(1).string()}));
    struct Case {
        int nPos;
        bool bVisible;
        int nToolTop;   // from the client bottom when below
        bool bAtBottom;
    };
    for (const Case& c : {Case{0, true, 25, true}, Case{1, true, 0, false}, Case{0, false, 0, true}}) {
        SCOPED_TRACE(c.nPos * 10 + c.bVisible);
        GetAppProfile().m_nNavToolbarPos = c.nPos;
        Bar()->GetToolBar().ShowWindow(c.bVisible ? SW_SHOW : SW_HIDE);
        ShowBar(260, 600 + c.nPos + (c.bVisible ? 0 : 7));
        // The bar's client area holds the panel and the tool bar.
        const QRect client = Bar()->GetPanel().m_hWnd->parentWidget()->rect();
        const CRect panel = ChildRect(Bar()->GetPanel());
        const int nStrip = c.bVisible ? 25 : 0;
        EXPECT_EQ(panel.Height(), client.height() - nStrip);
        EXPECT_EQ(panel.top, c.bAtBottom ? 0 : nStrip);
        if (c.bVisible) {
            EXPECT_EQ(ChildRect(Bar()->GetToolBar()).top, c.bAtBottom ? client.height() - nStrip : 0);
        }
    }
    GetAppProfile().m_nNavToolbarPos = 0;
}

TEST_F(NavPanelTest, MessagesReachTheDocumentOnlyWhenOneIsConnected)
{
    ASSERT_TRUE(Start({MakeSitesProject(2).string()}));
    CNavigatorBar& bar = *Bar();
    CNavPanelMainViewDlgBar& panel = bar.GetPanel();
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(panel.GetDocument(), doc);

    // Sent to the bar, as the main window does. The project's nodes stand
    // for no data source, so no device becomes current, but selecting one
    // always leaves the interrogation group chosen before.
    doc->m_nSelGroup = 1;
    EXPECT_EQ(bar.SendMessage(CNavPanelMainViewDlgBar::kMsgSelectDevice, 1, 0), 0);
    EXPECT_EQ(doc->m_nSelGroup, -1);
    EXPECT_EQ(doc->m_nCurDevIndex, 0);
    EXPECT_EQ(bar.SendMessage(CNavPanelMainViewDlgBar::kMsgIgnored, 0, 0), 0);

    doc->m_nSelGroup = 1;
    panel.SetDocument(nullptr);
    EXPECT_EQ(panel.SendMessage(CNavPanelMainViewDlgBar::kMsgSelectDevice, 0, 0), 0);
    EXPECT_EQ(doc->m_nSelGroup, 1) << "no document, no change";
    CKiv2_SiteTreeNotify notify;
    notify.Clear();
    for (UINT message : {WM_SITETREE_SELCHANGED, WM_SITETREE_RENAME, WM_SITETREE_MOVESITE})
        EXPECT_EQ(panel.SendMessage(message, 0, reinterpret_cast<LPARAM>(&notify)), 0);
    EXPECT_FALSE(panel.RebuildSiteTree());
    EXPECT_FALSE(panel.FillBasemapList());
    EXPECT_NE(DiagText().find("NULL document object."), std::string::npos);

    // A panel whose controls were never made fails and says why.
    CNavPanelMainViewDlgBar bare;
    bare.SetDocument(doc);
    EXPECT_FALSE(bare.RebuildSiteTree());
    EXPECT_FALSE(bare.ClearSiteTree());
    EXPECT_FALSE(bare.ClearBasemapList());
    EXPECT_FALSE(bare.AddReport(doc));
    EXPECT_NE(DiagText().find("Site tree control not created."), std::string::npos);
}

TEST_F(NavPanelTest, BasemapClickOpensThePageAndItsWalkthrough)
{
    ASSERT_TRUE(Start({MakeSitesProject(3).string()}));
    ASSERT_NE(OpenDoc(), nullptr);
    AddPages({"Harbour", "Dam"});
    ShowBar(260, 600);
    CNavPanelMainViewDlgBar& panel = Bar()->GetPanel();
    CRecordingFrameHooks hooks;
    panel.SetFrameHooks(&hooks);
    ASSERT_EQ(panel.GetDocument(), OpenDoc());
    ASSERT_TRUE(panel.FillBasemapList());
    EXPECT_EQ(panel.GetSelectedBasemap(), -1);

    // Without a page template the page cannot open: the click is ignored.
    panel.GetBasemapList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    panel.OnClickBasemapList();
    EXPECT_EQ(panel.GetSelectedBasemap(), -1);
    EXPECT_TRUE(hooks.calls.empty());

    // The third site and its second logger have walkthrough pages.
    CKiv2_SiteTreeCtrl& tree = panel.GetSiteTree();
    HTREEITEM third = tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetRootItem()));
    ASSERT_NE(third, nullptr);
    tree.SelectItem(third);
    panel.OnClickSiteTree();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"report 0", "basemap 0", "help 11zentro_navpanel_site3.mht"}));
    hooks.calls.clear();
    tree.SelectItem(tree.GetChildItem(third));
    panel.OnClickSiteTree();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"report 0", "basemap 0"})) << "the first logger has none";
    EXPECT_TRUE(panel.SelectSiteItem());
    panel.SetFrameHooks(nullptr);
}

} // namespace

// The project posts the enabled-flag refresh with one of its sites; it is
// carried out only while that site is still one of the shown project's: a
// site removed, or a project closed, before the message arrived is not read.
TEST_F(NavPanelTest, SiteRefreshReachesTheTreeOnlyForASiteOfTheShownProject)
{
    ASSERT_TRUE(Start({MakeSitesProject(2).string()}));
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    CKiv2_SiteTreeCtrl& tree = Bar()->GetPanel().GetSiteTree();
    ASSERT_TRUE(Bar()->GetPanel().RebuildSiteTree());
    const CKiv2_SiteTreeAddr* root = tree.GetAddrOfItem(tree.GetRootItem());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->m_bEnabled);
    const auto postRefresh = [&](const CKiv2_SiteObj* site) {
        Frame()->PostMessage(CMainFrame::kMsgNavRefreshSite, 0, reinterpret_cast<LPARAM>(site));
        QCoreApplication::processEvents();
    };

    CKiv2_SiteObj stray;
    stray.SetEnabledFlag(FALSE);
    postRefresh(&stray);
    EXPECT_TRUE(tree.GetAddrOfItem(tree.GetRootItem())->m_bEnabled) << "a site of no shown project";

    CKiv2_SiteObj* first = doc->m_SiteArray.GetSiteAt(0);
    first->SetEnabledFlag(FALSE);
    postRefresh(first);
    EXPECT_FALSE(tree.GetAddrOfItem(tree.GetRootItem())->m_bEnabled);

    // Disabled through the project's command, then the project is closed
    // before the posted refresh is dispatched.
    first->SetEnabledFlag(TRUE);
    Frame()->PostMessage(CMainFrame::kMsgNavRefreshSite, 0, reinterpret_cast<LPARAM>(first));
    doc->OnCloseDocument();
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenDoc(), nullptr);
}
