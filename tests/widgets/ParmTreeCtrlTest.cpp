// The parameter tree: groups, devices and parameters with the item data
// hosts decode, the lists of data sources and of NIDs, check boxes toggled
// by a click on the box, folder images and selection by data. Screenshot
// for a person to look at.

#include "tests/widgets/SiteTreeTestSupport.h"

#include "datasrc/CGroupDataSrcArray.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CStdCtrls.h"
#include "tests/support/Screenshot.h"
#include "widgets/CParmTreeCtrl.h"

#include <QHeaderView>

#include <sstream>

namespace {

constexpr UINT IDC_PARM_TREE = 1131;

class ParmTreeCtrlTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<SiteTreeProject>();
        auto* third = new CSiteTreeDataSrc(1, 12, "Gate");
        Doc().m_DataSrcArray.Add(third);
        // "Lake" holds devices 0 and 1, "River" devices 1 and 2.
        AddGroup("Lake", {0, 1});
        AddGroup("River", {1, 2});
        ASSERT_TRUE(host.Create(nullptr, "Report", WS_VISIBLE, CRect(0, 0, 300, 360), nullptr, 0));
    }

    void TearDown() override
    {
        tree.DestroyWindow();
        host.DestroyWindow();
        project.reset();
        ShellTest::TearDown();
    }

    CQuorixDoc& Doc() { return project->doc; }

    void AddGroup(const char* name, std::initializer_list<int> members)
    {
        auto* group = new CGroupDataSrcObj;
        group->SetName(name);
        for (int member : members)
            group->AddDataSrc(member, member < Doc().GetDataSrcCount() ? Doc().GetDataSrc(member) : nullptr);
        Doc().m_GroupArray.Add(group);
    }

    void Make(BOOL bCheckBox)
    {
        tree.m_bCheckBox = bCheckBox;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(0, 0, 300, 360), &host, IDC_PARM_TREE));
    }

    // Every node, one a line, indented by depth, with its data in hex.
    std::string Outline() const
    {
        std::ostringstream out;
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            Outline(out, item, 0);
        return out.str();
    }
    void Outline(std::ostringstream& out, HTREEITEM item, int depth) const
    {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << tree.GetItemText(item).GetString() << " "
            << std::hex << static_cast<DWORD>(tree.GetItemData(item)) << std::dec << "\n";
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            Outline(out, child, depth + 1);
    }

    HTREEITEM Find(const char* text) const
    {
        auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
        const auto found = widget->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : reinterpret_cast<HTREEITEM>(found.first());
    }

    std::unique_ptr<SiteTreeProject> project;
    CWnd host;
    CParmTreeCtrl tree;
};

const char* const kAllGroups =
    "Lake ffffffff\n"
    "  Lake Varn pier station [2587] ffff\n"
    "    Pier 1 (mg/L) 0\n"
    "    Pier 2 (mg/L) 1\n"
    "    Pier 3 (mg/L) 2\n"
    "    Pier 4 (mg/L) 3\n"
    "    Pier 5 (mg/L) 4\n"
    "  Lake Varn pier station [77] 1ffff\n"
    "    Vane 1 (mg/L) 10000\n"
    "    Vane 2 (mg/L) 10001\n"
    "River ffffffff\n"
    "  Lake Varn pier station [77] 1ffff\n"
    "    Vane 1 (mg/L) 10000\n"
    "    Vane 2 (mg/L) 10001\n"
    "  Lake Varn pier station [12] 2ffff\n"
    "    Gate 1 (mg/L) 20000\n";

TEST_F(ParmTreeCtrlTest, GroupTreesShowEveryGroupOrTheFirstGroupOfADevice)
{
    Make(FALSE);
    struct Case {
        int dataSrc;
        const char* outline;
    };
    const Case cases[] = {
        {-1, kAllGroups},
        {3, kAllGroups},
        {1,
         "Lake ffffffff\n"
         "  Lake Varn pier station [77] 1ffff\n"
         "    Vane 1 (mg/L) 10000\n"
         "    Vane 2 (mg/L) 10001\n"},
        {2,
         "River ffffffff\n"
         "  Lake Varn pier station [12] 2ffff\n"
         "    Gate 1 (mg/L) 20000\n"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(tree.LoadGroups(&Doc(), c.dataSrc)) << c.dataSrc;
        EXPECT_EQ(Outline(), c.outline) << c.dataSrc;
    }
    Doc().m_GroupArray.GetAt(1)->RemoveAt(1);
    EXPECT_TRUE(tree.LoadGroups(&Doc(), 2)) << "no group holds it";
    EXPECT_EQ(Outline(), "");
}

TEST_F(ParmTreeCtrlTest, AMemberWithoutDataSourceEndsTheLoad)
{
    Make(FALSE);
    AddGroup("Broken", {2, 7});
    EXPECT_FALSE(tree.LoadAllGroups(Doc().m_GroupArray));
    EXPECT_NE(Find("Broken"), nullptr) << "the nodes made before stay";
    EXPECT_EQ(tree.GetChildItem(Find("Broken")) != nullptr, true);
    EXPECT_FALSE(tree.LoadGroupOfDevice(Doc().m_GroupArray, 7));
    EXPECT_EQ(Outline(), "");
    EXPECT_TRUE(tree.LoadGroupOfDevice(Doc().m_GroupArray, 0)) << "found before the broken member";
}

TEST_F(ParmTreeCtrlTest, DataSourceListsAddToTheTreeAndPassOverDeletedOnes)
{
    Make(FALSE);
    tree.LoadDataSrcs(Doc().m_DataSrcArray);
    tree.LoadDataSrcs(Doc().m_DataSrcArray);
    int devices = 0;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        EXPECT_EQ(static_cast<DWORD>(tree.GetItemData(item)), CParmTreeCtrl::kNoData);
        ++devices;
    }
    EXPECT_EQ(devices, 6) << "every device twice";

    tree.DeleteAllItems();
    Doc().GetDataSrc(1)->SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    tree.LoadActiveDataSrcs(Doc().m_DataSrcArray);
    EXPECT_EQ(Outline(),
              "Lake Varn pier station [2587] ffff\n"
              "  Pier 1 (mg/L) 0\n"
              "  Pier 2 (mg/L) 1\n"
              "  Pier 3 (mg/L) 2\n"
              "  Pier 4 (mg/L) 3\n"
              "  Pier 5 (mg/L) 4\n"
              "Lake Varn pier station [12] 2ffff\n"
              "  Gate 1 (mg/L) 20000\n");
}

TEST_F(ParmTreeCtrlTest, NIDListsShowTheLibraryNamesUnderTheTitle)
{
    Make(TRUE);
    CDWordArray nids;
    nids.Add(0x00030000);
    nids.Add(0x7FFF0001);
    tree.LoadNIDList("Outputs", nids);
    tree.LoadNIDList("More", nids);
    HTREEITEM title = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(title), "Outputs");
    EXPECT_EQ(static_cast<DWORD>(tree.GetItemData(title)), CParmTreeCtrl::kNoData);
    HTREEITEM first = tree.GetChildItem(title);
    HTREEITEM second = tree.GetNextSiblingItem(first);
    EXPECT_EQ(tree.GetItemText(first), GetParmDB().GetNIDGroupName(0x00030000));
    EXPECT_EQ(tree.GetItemText(second), "") << "a NID the library lacks";
    EXPECT_EQ(tree.GetItemData(second), 1u);
    EXPECT_EQ(tree.GetItemState(second, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(title)), "More");
}

TEST_F(ParmTreeCtrlTest, ClickOnABoxTogglesItAndItsOverlayOnly)
{
    Make(TRUE);
    tree.LoadGroups(&Doc(), -1);
    ASSERT_TRUE(tree.SelectItemByData(0x00000003));
    HTREEITEM parm = tree.GetSelectedItem();
    EXPECT_EQ(tree.GetItemText(parm), "Pier 4 (mg/L)");
    EXPECT_TRUE(tree.GetItemState(Find("Lake"), TVIS_EXPANDED));

    TreeMouse mouse(tree);
    EXPECT_TRUE(tree.IsItemChecked(Find("Lake"))) << "a group has no box";
    EXPECT_FALSE(tree.IsItemChecked(parm));
    mouse.Click(mouse.LabelOf(parm));
    EXPECT_FALSE(tree.IsItemChecked(parm)) << "the text is not the box";
    const CPoint box = mouse.CheckBoxOf(parm);
    ASSERT_GE(box.x, 0);
    mouse.Click(box);
    EXPECT_TRUE(tree.IsItemChecked(parm));
    EXPECT_EQ(tree.GetItemState(parm, TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
    quorix_test::SaveScreenshot(host.m_hWnd, "ParmTree.png");
    mouse.Click(box);
    EXPECT_FALSE(tree.IsItemChecked(parm));
    EXPECT_EQ(tree.GetItemState(parm, TVIS_OVERLAYMASK), 0u);

    tree.SetItemCheck(parm, TRUE);
    EXPECT_TRUE(tree.IsItemChecked(parm));
    EXPECT_EQ(tree.GetItemState(parm, TVIS_OVERLAYMASK), 0u) << "setting the box leaves the overlay";
    EXPECT_FALSE(tree.SelectItemByData(0x00050005));
    EXPECT_EQ(tree.GetSelectedItem(), parm);
}

TEST_F(ParmTreeCtrlTest, WithoutCheckBoxesParametersHaveNoBoxAndFoldersOpen)
{
    Make(FALSE);
    auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
    EXPECT_FALSE(widget->isHeaderHidden());
    EXPECT_EQ(widget->headerItem()->text(0), "Parameter");
    EXPECT_EQ(tree.GetImageList(TVSIL_STATE), nullptr);
    tree.LoadGroups(&Doc(), -1);
    EXPECT_EQ(tree.GetItemState(Find("Pier 1 (mg/L)"), TVIS_STATEIMAGEMASK), 0u);
    EXPECT_TRUE(tree.IsItemChecked(Find("Pier 1 (mg/L)")));

    QTreeWidgetItem* lake = widget->topLevelItem(0);
    widget->expandItem(lake);
    int image = -1, selected = -1;
    tree.GetItemImage(Find("Lake"), image, selected);
    EXPECT_EQ(image, tree.m_nOpenFolderImage);
    widget->collapseItem(lake);
    tree.GetItemImage(Find("Lake"), image, selected);
    EXPECT_EQ(image, tree.m_nFolderImage);
}

// Hosts create the tree in place of a control of their dialog.
TEST_F(ParmTreeCtrlTest, TakesThePlaceOfTheHostsControl)
{
    CStatic placeholder;
    ASSERT_TRUE(placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 20, 210, 220), &host, IDC_PARM_TREE));
    ASSERT_TRUE(tree.Create(IDC_PARM_TREE, &host));
    EXPECT_EQ(host.GetDlgItem(IDC_PARM_TREE), &tree);
    EXPECT_FALSE(placeholder.IsWindowVisible());
    CRect rect;
    tree.GetWindowRect(&rect);
    host.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 20, 210, 220));
    EXPECT_TRUE(tree.LoadGroups(&Doc(), 0));
    EXPECT_NE(Find("Pier 1 (mg/L)"), nullptr);
    placeholder.DestroyWindow();

    CParmTreeCtrl missing;
    EXPECT_FALSE(missing.Create(4321, &host)) << "no such control";
}

} // namespace
