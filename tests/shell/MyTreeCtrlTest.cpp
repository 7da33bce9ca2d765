// The drag-and-drop tree: valid drops move whole branches in sorted order,
// invalid ones beep and change nothing, the mouse drives the drag, and label
// edits are accepted by the tree itself.

#include "tests/support/ShellTest.h"

#include "shell/CMyTreeCtrl.h"
#include "tests/support/Screenshot.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTreeWidget>

#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr UINT IDC_TREE = 1400;
constexpr const char* kLongName = "Conductivity at 25 degC, compensated, averaged over 15 minutes";

class CCountingTree : public CMyTreeCtrl {
public:
    int beeps = 0;

protected:
    void RefuseDrop() override { ++beeps; }
};

class MyTreeCtrlTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(parent.Create(nullptr, "Project", WS_VISIBLE, CRect(0, 0, 320, 260), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 260), &parent, IDC_TREE));
        network = tree.InsertItem("Network", 0, 1);
        stationA = tree.InsertItem("Station A", 2, 3, network);
        level = tree.InsertItem(kLongName, 4, 5, stationA);
        tree.SetItemData(level, 0x00010002);
        temp = tree.InsertItem("Temp", 6, 7, stationA);
        raw = tree.InsertItem("Raw", temp);
        tree.SetItemData(raw, 0x00010003);
        stationB = tree.InsertItem("Station B", network);
        tree.InsertItem("Alpha", stationB);
        tree.InsertItem("Zulu", stationB);
        for (HTREEITEM item : {network, stationA, temp, stationB})
            tree.Expand(item, TVE_EXPAND);
    }

    void TearDown() override
    {
        tree.DestroyWindow();
        parent.DestroyWindow();
        ShellTest::TearDown();
    }

    // The tree as nested text: "A(B,C(D))".
    std::string Shape(HTREEITEM item) const
    {
        std::string text = tree.GetItemText(item).GetString();
        HTREEITEM child = tree.GetChildItem(item);
        if (child == nullptr)
            return text;
        text += "(";
        for (; child != nullptr; child = tree.GetNextSiblingItem(child)) {
            text += Shape(child);
            if (tree.GetNextSiblingItem(child) != nullptr)
                text += ",";
        }
        return text + ")";
    }
    std::string Shape() const { return Shape(tree.GetRootItem()); }

    CPoint CentreOf(HTREEITEM item) const
    {
        CRect rect;
        tree.GetItemRect(item, &rect, TRUE);
        return rect.CenterPoint();
    }

    BOOL Drop(HTREEITEM drag, HTREEITEM onto)
    {
        tree.BeginDrag(CentreOf(drag));
        tree.DragOver(CentreOf(onto));
        return tree.EndDrag();
    }

    HTREEITEM Find(HTREEITEM under, const char* text) const
    {
        for (HTREEITEM child = tree.GetChildItem(under); child != nullptr; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemText(child) == text)
                return child;
        return nullptr;
    }

    CWnd parent;
    CCountingTree tree;
    HTREEITEM network = nullptr, stationA = nullptr, level = nullptr, temp = nullptr, raw = nullptr,
              stationB = nullptr;
};

// The pieces of an expected shape, joined.
std::string Joined(std::initializer_list<const char*> pieces)
{
    std::string text;
    for (const char* piece : pieces)
        text.append(piece);
    return text;
}

const std::string kStart = Joined({"Network(Station A(", kLongName, ",Temp(Raw)),Station B(Alpha,Zulu))"});

TEST_F(MyTreeCtrlTest, InvalidDropsBeepAndChangeNothing)
{
    ASSERT_EQ(Shape(), kStart);
    struct Case {
        const char* name;
        HTREEITEM drag;
        HTREEITEM onto;
    };
    const Case cases[] = {
        {"onto itself", stationA, stationA},
        {"onto a child", stationA, temp},
        {"onto a grandchild", stationA, raw},
        {"onto its parent", temp, stationA},
    };
    int beeps = 0;
    for (const Case& c : cases) {
        EXPECT_FALSE(Drop(c.drag, c.onto)) << c.name;
        EXPECT_EQ(tree.beeps, ++beeps) << c.name;
        EXPECT_EQ(Shape(), kStart) << c.name;
        EXPECT_FALSE(tree.IsDragging());
        EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    }
}

TEST_F(MyTreeCtrlTest, DropMovesTheWholeBranchSortedKeepingItsItems)
{
    ASSERT_TRUE(Drop(stationA, stationB));
    EXPECT_EQ(tree.beeps, 0);
    EXPECT_EQ(Shape(), Joined({"Network(Station B(Alpha,Station A(", kLongName, ",Temp(Raw)),Zulu))"}));

    HTREEITEM movedA = Find(Find(network, "Station B"), "Station A");
    ASSERT_NE(movedA, nullptr);
    HTREEITEM movedLevel = Find(movedA, kLongName);
    ASSERT_NE(movedLevel, nullptr) << "the whole text moves, however long";
    EXPECT_EQ(tree.GetItemData(movedLevel), 0x00010002u);
    int image = 0, selected = 0;
    tree.GetItemImage(movedLevel, image, selected);
    EXPECT_EQ(image, 4);
    EXPECT_EQ(selected, 5);
    HTREEITEM movedRaw = Find(Find(movedA, "Temp"), "Raw");
    ASSERT_NE(movedRaw, nullptr);
    EXPECT_EQ(tree.GetItemData(movedRaw), 0x00010003u);
}

TEST_F(MyTreeCtrlTest, MouseDragsAnItemOntoAnother)
{
    auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
    ASSERT_NE(widget, nullptr);
    QWidget* viewport = widget->viewport();
    const CPoint from = CentreOf(raw);
    const CPoint to = CentreOf(stationB);
    auto send = [viewport](QEvent::Type type, const CPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, CPoint(from.x, from.y + 30), Qt::NoButton, Qt::RightButton);
    EXPECT_TRUE(tree.IsDragging());
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(tree.GetDropHilightItem(), stationB);
    send(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);

    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(Shape(), Joined({"Network(Station A(", kLongName, ",Temp),Station B(Alpha,Raw,Zulu))"}));
}

TEST_F(MyTreeCtrlTest, LabelEditIsAcceptedByTheTree)
{
    auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
    QTreeWidgetItem* item = widget->topLevelItem(0)->child(1);
    ASSERT_EQ(item->text(0), "Station B");
    item->setText(0, "Lake Outlet");
    EXPECT_EQ(tree.GetItemText(stationB), "Lake Outlet");
}

TEST_F(MyTreeCtrlTest, StyleBitsAreSetAndCleared)
{
    tree.SetStyleBits(TVS_HASLINES | TVS_LINESATROOT, TRUE);
    EXPECT_EQ(tree.GetStyle() & (TVS_HASLINES | TVS_LINESATROOT), TVS_HASLINES | TVS_LINESATROOT);
    tree.SetStyleBits(TVS_LINESATROOT, FALSE);
    EXPECT_EQ(tree.GetStyle() & (TVS_HASLINES | TVS_LINESATROOT), TVS_HASLINES);
}

TEST_F(MyTreeCtrlTest, Screenshot)
{
    tree.BeginDrag(CentreOf(raw));
    tree.DragOver(CentreOf(stationB));
    QCoreApplication::processEvents();
    EXPECT_TRUE(quorix_test::SaveScreenshot(parent.m_hWnd, "MyTreeCtrl.png"));
    tree.EndDrag();
}

} // namespace
