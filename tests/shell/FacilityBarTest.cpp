// The facility bar and its tree: the bar's one tab holds the tree of the
// Users folder's sim.qpr (none when the file is missing), a refresh
// rebuilds only the trees of the document's file name, and the tree shows
// devices with their parameters, swaps folder images on expansion and
// toggles a parameter between checked in and checked out with its box.
// Screenshot of the bar for a person to look at.

#include "tests/support/ShellTest.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/win/WinFiles.h"
#include "shell/CFacilityBar.h"
#include "shell/CFacilityTreeCtrl.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using FacilityBarTexts = std::vector<std::string>;

constexpr UINT IDW_FACILITY = 59200;

FacilityBarTexts ItemTexts(CTreeCtrl& tree, HTREEITEM hParent)
{
    FacilityBarTexts texts;
    HTREEITEM hItem = hParent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(hParent);
    for (; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem))
        texts.emplace_back(tree.GetItemText(hItem).GetString());
    return texts;
}

class FacilityBarTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<SiteTreeProject>();
        CreateDirectoryTree(GetUsersFolder());
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Quorix", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420)));
    }

    void TearDown() override
    {
        bar.reset();
        frame->DestroyWindow();
        project.reset();
        ShellTest::TearDown();
    }

    static std::string SimPath() { return std::string(GetUsersFolder().GetString()) + CFacilityBar::kProjectFileName; }

    // An empty project file where the bar looks for one.
    void WriteSimProject()
    {
        CQuorixDoc empty;
        ASSERT_TRUE(empty.OnSaveDocument(SimPath().c_str()));
    }

    void CreateBar()
    {
        bar = std::make_unique<CFacilityBar>();
        ASSERT_TRUE(bar->CreateBar(frame, "Facility", IDW_FACILITY));
    }

    CQuorixDoc& Doc() { return project->doc; }

    devlibtest::CTempProgramFolder home;
    std::unique_ptr<SiteTreeProject> project;
    CFrameWnd* frame = nullptr;
    std::unique_ptr<CFacilityBar> bar;
};

TEST_F(FacilityBarTest, AMissingProjectFileLeavesTheTabEmpty)
{
    CreateBar();
    ASSERT_EQ(bar->GetTreeCount(), 1);
    EXPECT_EQ(bar->GetTree(0)->m_hWnd, nullptr);
    EXPECT_EQ(bar->GetTabs().GetItemCount(), 1);
    EXPECT_EQ(bar->GetTabs().GetCurSel(), 0);

    // Refreshing for a document of that name finds no tree to rebuild.
    Doc().SetPathName(SimPath().c_str(), FALSE);
    bar->Refresh(Doc());
    EXPECT_EQ(bar->GetTree(0)->m_hWnd, nullptr);
}

TEST_F(FacilityBarTest, RefreshRebuildsTheTreesOfTheDocumentsFileName)
{
    WriteSimProject();
    CreateBar();
    ASSERT_EQ(bar->GetTreeCount(), 1);
    CFacilityTreeCtrl& tree = *bar->GetTree(0);
    ASSERT_NE(tree.m_hWnd, nullptr);
    EXPECT_EQ(tree.GetDlgCtrlID(), static_cast<int>(CFacilityBar::IDC_FACILITY_TREE));
    EXPECT_TRUE(ItemTexts(tree, TVI_ROOT).empty());

    const struct {
        const char* path;
        bool rebuilt;
    } cases[] = {
        {"/elsewhere/other.qpr", false},
        {"/elsewhere/SIM.QPR", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        tree.DeleteAllItems();
        Doc().SetPathName(c.path, FALSE);
        bar->Refresh(Doc());
        EXPECT_EQ(ItemTexts(tree, TVI_ROOT).size(), c.rebuilt ? 2u : 0u);
    }
    // The picture shows one device open with a parameter checked out.
    qobject_cast<QTreeWidget*>(tree.m_hWnd)->expandItem(reinterpret_cast<QTreeWidgetItem*>(tree.GetRootItem()));
    tree.ToggleCheckState(tree.GetChildItem(tree.GetRootItem()));
    frame->ShowWindow(SW_SHOW);
    quorix_test::SaveScreenshot(frame->m_hWnd, "facility-bar.png");
}

TEST_F(FacilityBarTest, TreeShowsDevicesWithTheirParametersCheckedIn)
{
    WriteSimProject();
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, "Facility", WS_VISIBLE, CRect(0, 0, 300, 360), nullptr, 0));
    CFacilityTreeCtrl tree(SimPath().c_str());
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 300, 360), &host, 101));
    EXPECT_TRUE(tree.IsWindowVisible());
    auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
    EXPECT_EQ(widget->headerItem()->text(0), "Parameter");
    EXPECT_EQ(widget->headerItem()->text(1), "Note");
    EXPECT_EQ(widget->columnWidth(0), 160);
    EXPECT_EQ(widget->columnWidth(1), 60);

    tree.Rebuild(Doc());
    EXPECT_EQ(ItemTexts(tree, TVI_ROOT), (FacilityBarTexts{"Lake Varn pier station [2587]", "Lake Varn pier station [77]"}));
    HTREEITEM pier = tree.GetRootItem();
    EXPECT_EQ(reinterpret_cast<CBaseDataSrc*>(tree.GetItemData(pier)), Doc().GetDataSrc(0));
    EXPECT_EQ(ItemTexts(tree, pier), (FacilityBarTexts{"Pier 1 (mg/L)", "Pier 2 (mg/L)", "Pier 3 (mg/L)", "Pier 4 (mg/L)",
                                            "Pier 5 (mg/L)"}));
    HTREEITEM first = tree.GetChildItem(pier);
    EXPECT_EQ(reinterpret_cast<CParmObj*>(tree.GetItemData(first)), Doc().GetDataSrc(0)->GetParmObj(0));
    EXPECT_EQ(tree.GetCheckState(first), CFacilityTreeCtrl::kCheckedIn);

    // Expanding opens the folder; collapsing closes it again.
    int image = -1;
    int selected = -1;
    widget->expandItem(reinterpret_cast<QTreeWidgetItem*>(pier));
    tree.GetItemImage(pier, image, selected);
    EXPECT_EQ(image, CFacilityTreeCtrl::kOpenFolderImage);
    widget->collapseItem(reinterpret_cast<QTreeWidgetItem*>(pier));
    tree.GetItemImage(pier, image, selected);
    EXPECT_EQ(image, CFacilityTreeCtrl::kFolderImage);

    // The box checks a parameter out, with the overlay, and in again.
    widget->expandItem(reinterpret_cast<QTreeWidgetItem*>(pier));
    TreeMouse mouse(tree);
    const UINT expected[][2] = {{CFacilityTreeCtrl::kCheckedOut, INDEXTOOVERLAYMASK(1)}, {CFacilityTreeCtrl::kCheckedIn, 0}};
    for (const auto& e : expected) {
        const CPoint box = mouse.CheckBoxOf(first);
        ASSERT_NE(box.x, -1);
        mouse.Click(box);
        EXPECT_EQ(tree.GetCheckState(first), e[0]);
        EXPECT_EQ(tree.GetItemState(first, TVIS_OVERLAYMASK), e[1]);
    }
    tree.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
