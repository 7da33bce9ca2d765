// The navigation panel's site tree in the running program: it shows the
// open project, passes the tree's messages to the document handler with
// that project and its answer back, hands the refresh message to the tree,
// and empties when the project closes. Screenshot of the main window for a
// person to look at.

#include "QuorixAppFixture.h"

#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"

#include <QTreeWidget>

namespace {

// Records what reaches the document's side; answers 1.
class CRecordingDocHandler : public CSiteTreeDocHandler {
public:
    std::vector<std::string> calls;
    CQuorixDoc* pDoc = nullptr;

    LRESULT Record(const char* what, CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify)
    {
        pDoc = &doc;
        calls.push_back(std::string(what) + " " + std::to_string(notify.m_addr.m_nSiteIdx) + "," +
                        std::to_string(notify.m_addr.m_nDevIdx) + (notify.m_pszText != nullptr ? " " : "") +
                        (notify.m_pszText != nullptr ? notify.m_pszText : ""));
        return 1;
    }
    LRESULT OnTreeSelect(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& n) override { return Record("select", doc, n); }
    LRESULT OnTreeRename(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& n) override { return Record("rename", doc, n); }
    LRESULT OnTreeMoveSite(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& n) override { return Record("site", doc, n); }
    LRESULT OnTreeMoveDevice(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& n) override
    {
        return Record("device", doc, n);
    }
    LRESULT OnTreeMoveSensor(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& n) override
    {
        return Record("sensor", doc, n);
    }
};

class SiteTreePanelTest : public QuorixAppTest {
protected:
    fs::path MakeLakeProject()
    {
        const fs::path path = UsersFolder() / "Lake.qpr";
        CQuorixDoc project;
        for (const char* name : {"Lake Varn", "Outlet Weir"}) {
            auto* site = new CKiv2_SiteObj;
            site->SetName(name);
            auto* node = new CKiv_DevNode;
            node->SetName(CString(name) + " logger");
            site->AddDevNode(node);
            project.m_SiteArray.Add(site);
        }
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    CNavPanelMainViewDlgBar* Panel() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        auto* bar = frame != nullptr ? dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation))
                                     : nullptr;
        return bar != nullptr ? &bar->GetPanel() : nullptr;
    }

    CQuorixDoc* OpenProject() const
    {
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        return dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos));
    }
};

TEST_F(SiteTreePanelTest, ShowsTheOpenProjectAndForwardsTheTreesMessages)
{
    ASSERT_TRUE(Start({MakeLakeProject().string()}));
    CNavPanelMainViewDlgBar* panel = Panel();
    ASSERT_NE(panel, nullptr);
    CKiv2_SiteTreeCtrl& tree = panel->GetSiteTree();
    HTREEITEM lake = tree.GetRootItem();
    ASSERT_NE(lake, nullptr);
    EXPECT_EQ(tree.GetItemText(lake), "Lake Varn");
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(lake)), "Lake Varn logger");
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(lake)), "Outlet Weir");
    EXPECT_TRUE(tree.GetItemState(lake, TVIS_EXPANDED)) << "the first site opens on its first device";
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetChildItem(lake));
    EXPECT_EQ(tree.m_pNotifyWnd, panel);
    app->m_pMainWnd->m_hWnd->resize(900, 600);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "SiteTreePanel.png");

    // Without a handler nothing answers.
    CKiv2_SiteTreeNotify notify;
    notify.Clear();
    notify.m_addr.m_nSiteIdx = 1;
    EXPECT_EQ(panel->SendMessage(WM_SITETREE_SELCHANGED, 0, reinterpret_cast<LPARAM>(&notify)), 0);

    CRecordingDocHandler handler;
    panel->SetDocHandler(&handler);
    tree.SelectItem(tree.GetChildItem(tree.GetNextSiblingItem(lake)));
    notify.m_pszText = "Weir (north";
    EXPECT_EQ(panel->SendMessage(WM_SITETREE_RENAME, 0, reinterpret_cast<LPARAM>(&notify)), 1);
    notify.m_pszText = nullptr;
    for (UINT message : {WM_SITETREE_MOVESITE, WM_SITETREE_MOVEDEVICE, WM_SITETREE_MOVESENSOR})
        EXPECT_EQ(panel->SendMessage(message, 0, reinterpret_cast<LPARAM>(&notify)), 1);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"select 1,0", "rename 1,-1 Weir (north", "site 1,-1",
                                                       "device 1,-1", "sensor 1,-1"}));
    EXPECT_EQ(handler.pDoc, OpenProject());

    // The refresh of an enable or disable reaches the tree's records.
    CKiv2_SiteObj* weir = OpenProject()->m_SiteArray.GetSiteAt(1);
    weir->GetDev(0)->SetEnabledFlag(FALSE);
    panel->SendMessage(WM_SITETREE_REFRESHSTATE, 0, reinterpret_cast<LPARAM>(weir));
    EXPECT_EQ(tree.GetSelItemAddr()->m_bEnabled, 0);
    // A site that is not the open project's, as one of a project closed
    // after the refresh was posted, reaches nothing.
    CKiv2_SiteObj stranger;
    stranger.SetEnabledFlag(FALSE);
    HTREEITEM weirItem = tree.GetParentItem(tree.GetSelectedItem());
    panel->SendMessage(WM_SITETREE_REFRESHSTATE, 0, reinterpret_cast<LPARAM>(&stranger));
    EXPECT_EQ(tree.GetAddrOfItem(weirItem)->m_bEnabled, 1);

    // A rebuild keeps the user's selection.
    EXPECT_TRUE(panel->UpdateSiteTree());
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Outlet Weir logger");

    panel->SetDocHandler(nullptr);
    app->CloseAllDocuments(TRUE);
    EXPECT_FALSE(panel->UpdateSiteTree()) << "no project";
    EXPECT_EQ(tree.GetRootItem(), nullptr) << "a closed project leaves the panel empty";
    EXPECT_EQ(panel->GetDocument(), nullptr);
}

} // namespace
