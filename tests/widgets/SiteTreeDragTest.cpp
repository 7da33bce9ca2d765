// Dragging sites, devices and sensors in the site tree with the mouse: what
// can be dragged, where it may drop (cursor and highlight), the question
// before a move and the move message after it, and the two drag timers,
// stepped by the test. Screenshot of a drag for a person to look at.

#include "tests/widgets/SiteTreeTestSupport.h"

#include "tests/project/SiteTreeAddr.h"

#include "platform/ui/ModalResponder.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/WinUser.h"
#include "tests/support/Screenshot.h"

#include <QScrollBar>

namespace {

using projecttest::Addr;

constexpr UINT SITE_TREE_DRAG_IDC_SITE_TREE = 1130;
constexpr DWORD kSiteTreeDragTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

TEST(SiteTreeDropRules, EachKindDropsOnlyWhereItMayMove)
{
    const CKiv2_SiteTreeAddr site0 = Addr(0), site1 = Addr(1);
    const CKiv2_SiteTreeAddr dev00 = Addr(0, 0), dev01 = Addr(0, 1), dev10 = Addr(1, 0);
    const CKiv2_SiteTreeAddr sensor000 = Addr(0, 0, 0), sensor001 = Addr(0, 0, 1), sensor100 = Addr(1, 0, 0);
    const CKiv2_SiteTreeAddr devParm = Addr(0, 0, -1, 0), sensorParm = Addr(1, 0, 0, 1);
    using Rule = BOOL (*)(const CKiv2_SiteTreeAddr&, const CKiv2_SiteTreeAddr&);
    struct Case {
        const char* name;
        Rule rule;
        CKiv2_SiteTreeAddr drag;
        CKiv2_SiteTreeAddr target;
        BOOL allowed;
    };
    const Case cases[] = {
        {"site on another site", CKiv2_SiteTreeCtrl::CanDropSite, site0, site1, TRUE},
        {"site on itself", CKiv2_SiteTreeCtrl::CanDropSite, site0, site0, FALSE},
        {"site on a device", CKiv2_SiteTreeCtrl::CanDropSite, site0, dev10, FALSE},
        {"site on a sensor", CKiv2_SiteTreeCtrl::CanDropSite, site0, sensor100, FALSE},
        {"site on a parameter", CKiv2_SiteTreeCtrl::CanDropSite, site0, devParm, FALSE},
        {"device on another site", CKiv2_SiteTreeCtrl::CanDropDevice, dev00, site1, TRUE},
        {"device on its own site", CKiv2_SiteTreeCtrl::CanDropDevice, dev00, site0, FALSE},
        {"device on a device of its site", CKiv2_SiteTreeCtrl::CanDropDevice, dev00, dev01, TRUE},
        {"device on a device of another site", CKiv2_SiteTreeCtrl::CanDropDevice, dev00, dev10, TRUE},
        {"device on a sensor", CKiv2_SiteTreeCtrl::CanDropDevice, dev00, sensor100, FALSE},
        {"device on a parameter", CKiv2_SiteTreeCtrl::CanDropDevice, dev00, devParm, FALSE},
        {"sensor on another sensor", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, sensor001, TRUE},
        {"sensor on a sensor of another site", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, sensor100, TRUE},
        {"sensor on its own device", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, dev00, FALSE},
        {"sensor on another device of its site", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, dev01, TRUE},
        {"sensor on the same device index elsewhere", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, dev10, TRUE},
        {"sensor on a site", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, site1, FALSE},
        {"sensor on a parameter", CKiv2_SiteTreeCtrl::CanDropSensor, sensor000, sensorParm, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(c.drag, c.target), c.allowed) << c.name;
}

class SiteTreeDragTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<SiteTreeProject>();
        AfxSetModalResponder(&responder);
        ASSERT_TRUE(sink.Create(nullptr, "Navigation", WS_VISIBLE, CRect(0, 0, 300, 440), nullptr, 0));
        ASSERT_TRUE(tree.Create(kSiteTreeDragTreeStyle, CRect(0, 0, 300, 440), &sink, SITE_TREE_DRAG_IDC_SITE_TREE));
        ASSERT_TRUE(tree.BuildTree(&project->doc, &project->doc.m_SiteArray, 0));
        for (HTREEITEM site = tree.GetRootItem(); site != nullptr; site = tree.GetNextSiblingItem(site))
            ExpandBelow(site);
    }

    void TearDown() override
    {
        if (tree.IsDragging())
            mouse.Release(CPoint(1, 1));
        tree.DestroyWindow();
        sink.DestroyWindow();
        AfxSetModalResponder(nullptr);
        project.reset();
        ShellTest::TearDown();
    }

    void ExpandBelow(HTREEITEM item)
    {
        tree.Expand(item, TVE_EXPAND);
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            ExpandBelow(child);
    }

    HTREEITEM Find(const char* text) const
    {
        auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
        const auto found = widget->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : reinterpret_cast<HTREEITEM>(found.first());
    }

    void DragOnto(const char* from, const char* onto) { mouse.StartDrag(Find(from), mouse.LabelOf(Find(onto))); }
    void DropOn(const char* onto) { mouse.Release(mouse.LabelOf(Find(onto))); }

    QScrollBar* ScrollBar() const { return qobject_cast<QTreeWidget*>(tree.m_hWnd)->verticalScrollBar(); }

    std::unique_ptr<SiteTreeProject> project;
    CScriptedResponder responder;
    CSiteTreeSink sink;
    CKiv2_SiteTreeCtrl tree;
    TreeMouse mouse{tree};
};

TEST_F(SiteTreeDragTest, ItemsWithoutChildrenAndParametersCannotBeDragged)
{
    for (const char* item : {"Pier 1 (mg/L)", "Loose probe"}) {
        mouse.StartDrag(Find(item), mouse.LabelOf(Find("Wind vane[77]")));
        EXPECT_FALSE(tree.IsDragging()) << item;
        EXPECT_FALSE(CImageList::IsDragImageShown()) << item;
        mouse.Release(mouse.LabelOf(Find("Wind vane[77]")));
    }
    EXPECT_TRUE(sink.messages.empty() || sink.Ids() == std::vector<UINT>(sink.messages.size(), WM_SITETREE_SELCHANGED));
    EXPECT_TRUE(responder.MessageBoxes().empty());
}

TEST_F(SiteTreeDragTest, CursorAndHighlightFollowTheDropRules)
{
    DragOnto("Pier logger[2587]", "North Basin");
    ASSERT_TRUE(tree.IsDragging());
    EXPECT_TRUE(CImageList::IsDragImageShown());
    EXPECT_TRUE(tree.IsNoDropCursor()) << "a device over its own site";
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(tree.GetDropItem(), Find("North Basin")) << "the item under the pointer, refused or not";
    EXPECT_EQ(tree.GetSelectedItem(), Find("Pier logger[2587]")) << "dragging selects nothing on the way";

    mouse.MoveHeld(mouse.LabelOf(Find("Dam logger[NULL]")));
    EXPECT_FALSE(tree.IsNoDropCursor()) << "a device over a device of another site";
    EXPECT_EQ(tree.GetDropHilightItem(), Find("Dam logger[NULL]"));
    quorix_test::SaveScreenshot(sink.m_hWnd, "SiteTreeDrag.png");

    mouse.MoveHeld(mouse.LabelOf(Find("Pier logger[2587]")));
    EXPECT_TRUE(tree.IsNoDropCursor()) << "over the dragged item itself";
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);

    responder.AnswerMessageBox(IDNO);
    DropOn("Dam logger[NULL]");
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_FALSE(CImageList::IsDragImageShown());
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
}

TEST_F(SiteTreeDragTest, SensorsDropOnDevicesOtherThanTheirOwn)
{
    DragOnto("Pier sonde", "Dam logger[NULL]");
    ASSERT_TRUE(tree.IsDragging());
    EXPECT_FALSE(tree.IsNoDropCursor()) << "the same device index in another site";
    mouse.MoveHeld(mouse.LabelOf(Find("Pier logger[2587]")));
    EXPECT_TRUE(tree.IsNoDropCursor()) << "its own device";
    mouse.MoveHeld(mouse.LabelOf(Find("Shore probe B[77]")));
    EXPECT_FALSE(tree.IsNoDropCursor()) << "another sensor";
    mouse.MoveHeld(mouse.LabelOf(Find("East Shore")));
    EXPECT_TRUE(tree.IsNoDropCursor()) << "a site";
}

// Each confirmed drop sends its kind's move with both items' indexes; a
// refused one asks the question all the same and sends nothing.
TEST_F(SiteTreeDragTest, ConfirmedDropsSendTheMoveOfTheirKind)
{
    struct Case {
        const char* from;
        const char* onto;
        int answer;
        std::vector<UINT> sent;
        const char* question;
        CKiv2_SiteTreeAddr target;
    };
    const Case cases[] = {
        {"North Basin", "East Shore", IDYES, {WM_SITETREE_MOVESITE}, "Are you sure you want to move site 'North Basin'",
         Addr(2)},
        {"North Basin", "East Shore", IDNO, {}, "Are you sure you want to move site 'North Basin'", Addr(2)},
        {"North Basin", "Dam logger[NULL]", IDYES, {}, "Are you sure you want to move site 'North Basin'", Addr(1, 0)},
        {"Pier logger[2587]", "South Basin", IDYES, {WM_SITETREE_MOVEDEVICE},
         "Are you sure you want to move device 'Pier logger[2587]'", Addr(1)},
        {"Shore probe A[77]", "Pier logger[2587]", IDYES, {WM_SITETREE_MOVESENSOR},
         "Are you sure you want to move sensor 'Shore probe A[77]'", Addr(0, 0)},
    };
    for (const Case& c : cases) {
        sink.messages.clear();
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(c.answer);
        DragOnto(c.from, c.onto);
        const CKiv2_SiteTreeAddr dragged = *tree.GetAddrOfItem(Find(c.from));
        DropOn(c.onto);
        ASSERT_EQ(responder.MessageBoxes().size(), 1u) << c.from << " onto " << c.onto;
        EXPECT_EQ(std::string(responder.MessageBoxes()[0].text.GetString()), c.question);
        EXPECT_EQ(responder.MessageBoxes()[0].nType, MB_ICONQUESTION | MB_YESNO);
        std::vector<UINT> moves;
        for (const SiteTreeMessage& seen : sink.messages)
            if (seen.message != WM_SITETREE_SELCHANGED)
                moves.push_back(seen.message);
        ASSERT_EQ(moves, c.sent) << c.from << " onto " << c.onto;
        if (c.sent.empty())
            continue;
        const SiteTreeMessage& move = sink.messages.back();
        EXPECT_EQ(move.wParam, 0u);
        EXPECT_EQ(move.addr.m_nSiteIdx, dragged.m_nSiteIdx);
        EXPECT_EQ(move.addr.m_nDevIdx, dragged.m_nDevIdx);
        EXPECT_EQ(move.addr.m_nSensorIdx, dragged.m_nSensorIdx);
        EXPECT_EQ(move.addr2.m_nSiteIdx, c.target.m_nSiteIdx);
        EXPECT_EQ(move.addr2.m_nDevIdx, c.target.m_nDevIdx);
        EXPECT_EQ(move.addr2.m_nSensorIdx, c.target.m_nSensorIdx);
    }
    EXPECT_EQ(project->doc.m_SiteArray.GetSiteAt(0)->GetName(), "North Basin") << "the owner moves, not the tree";
}

TEST_F(SiteTreeDragTest, DropOnTheDraggedItemOrBesideTheItemsAsksNothing)
{
    DragOnto("Pier sonde", "Pier sonde");
    DropOn("Pier sonde");
    DragOnto("Pier sonde", "Wind vane[77]");
    mouse.Release(CPoint(150, 430));
    EXPECT_TRUE(responder.MessageBoxes().empty());
    EXPECT_FALSE(tree.IsDragging());
}

// The owner may rebuild the tree while the user drags (a device read on
// schedule renames itself): the drag ends with the items it was over, and
// the release asks nothing and moves nothing.
TEST_F(SiteTreeDragTest, ARebuildDuringADragEndsIt)
{
    DragOnto("Pier logger[2587]", "Dam logger[NULL]");
    ASSERT_TRUE(tree.IsDragging());
    ASSERT_TRUE(tree.RebuildTree(&project->doc));
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_FALSE(CImageList::IsDragImageShown());
    for (HTREEITEM site = tree.GetRootItem(); site != nullptr; site = tree.GetNextSiblingItem(site))
        ExpandBelow(site);
    mouse.MoveHeld(mouse.LabelOf(Find("North Basin")));
    DropOn("North Basin");
    EXPECT_TRUE(responder.MessageBoxes().empty());
    for (const SiteTreeMessage& seen : sink.messages)
        EXPECT_EQ(seen.message, WM_SITETREE_SELCHANGED);
}

TEST_F(SiteTreeDragTest, RestingPointerOpensTheItemAfterTheHoverTimer)
{
    HTREEITEM east = Find("East Shore");
    tree.Expand(east, TVE_COLLAPSE);
    DragOnto("Pier sonde", "East Shore");
    EXPECT_NE(tree.GetHoverTimer(), 0u) << "armed by the last move";
    EXPECT_FALSE(tree.GetItemState(east, TVIS_EXPANDED));
    tree.SendMessage(WM_TIMER, CKiv2_SiteTreeCtrl::kHoverTimerID);
    EXPECT_TRUE(tree.GetItemState(east, TVIS_EXPANDED));
    EXPECT_EQ(tree.GetHoverTimer(), 0u);
}

TEST_F(SiteTreeDragTest, AutoScrollRunsFasterTheFartherThePointerIsBeyondTheEdge)
{
    tree.MoveWindow(0, 0, 300, 120);
    QCoreApplication::processEvents();
    ASSERT_GT(ScrollBar()->maximum(), 4) << "the tree must be taller than its window";
    CRect client;
    tree.GetClientRect(&client);
    struct Case {
        const char* where;
        int y;
        int start;
        int step;
        int expectedLines;
    };
    // Twelve ticks each: a line every 6 ticks just inside a zone, one a tick
    // 100 pixels beyond its inner edge.
    const Case cases[] = {
        {"5 px inside the top", 5, 4, -1, 2},
        {"95 px above the top", -95, 16, -1, 12},
        {"5 px inside the bottom", client.bottom - 5, 0, 1, 2},
        {"in the middle", client.bottom / 2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        ScrollBar()->setValue(c.start);
        DragOnto("Pier sonde", "Pier 3 (mg/L)");
        ASSERT_TRUE(tree.IsDragging()) << c.where;
        mouse.MoveHeld(CPoint(100, c.y));
        // Count from a multiple of six so that every case sees whole periods.
        while (tree.GetScrollTicks() % 6 != 0)
            tree.SendMessage(WM_TIMER, CKiv2_SiteTreeCtrl::kScrollTimerID);
        ScrollBar()->setValue(c.start);
        const int before = ScrollBar()->value();
        for (int tick = 0; tick < 12; ++tick)
            tree.SendMessage(WM_TIMER, CKiv2_SiteTreeCtrl::kScrollTimerID);
        EXPECT_EQ(ScrollBar()->value() - before, c.step * c.expectedLines) << c.where;
        if (c.expectedLines > 0) {
            EXPECT_EQ(tree.GetDropHilightItem(), tree.GetDropItem()) << c.where;
        }
        mouse.Release(CPoint(100, -200));
        EXPECT_TRUE(responder.MessageBoxes().empty()) << "released beside the items";
    }
}

} // namespace
