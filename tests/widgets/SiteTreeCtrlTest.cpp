// The site tree built from a project: its items, texts and address records
// in every build mode, the notifications to its owner (expansion,
// selection, label edits, check boxes), the context menu, the refresh of
// enabled flags and the searches. Screenshots of modes 0 to 3, of check
// boxes and of the context menu for a person to look at.

#include "tests/widgets/SiteTreeTestSupport.h"

#include "platform/ui/CMenu.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

#include <sstream>

namespace {

constexpr UINT IDC_SITE_TREE = 1130;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS;

// Records the pop-up menus the tree shows, then answers as scripted.
class CSiteTreeCtrlMenuRecorder : public CScriptedResponder {
public:
    std::vector<std::vector<std::string>> menus;

    UINT OnPopupMenu(CMenu& menu) override
    {
        std::vector<std::string> texts;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            texts.emplace_back(text.GetString());
        }
        menus.push_back(texts);
        if (!screenshot.empty() && menu.m_hMenu != nullptr) {
            auto* popup = reinterpret_cast<QMenu*>(menu.m_hMenu);
            popup->adjustSize();
            quorix_test::SaveScreenshot(popup, screenshot.c_str());
        }
        return CScriptedResponder::OnPopupMenu(menu);
    }

    std::string screenshot;
};

class SiteTreeCtrlTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<SiteTreeProject>();
        AfxSetModalResponder(&responder);
        ASSERT_TRUE(sink.Create(nullptr, "Navigation", WS_VISIBLE, CRect(0, 0, 300, 420), nullptr, 0));
    }

    void TearDown() override
    {
        tree.DestroyWindow();
        sink.DestroyWindow();
        AfxSetModalResponder(nullptr);
        project.reset();
        ShellTest::TearDown();
    }

    void Make(DWORD extraStyle = 0, BOOL bParmCheckBox = FALSE, int nMode = 0)
    {
        ASSERT_TRUE(tree.Create(kTreeStyle | extraStyle, CRect(0, 0, 300, 420), &sink, IDC_SITE_TREE));
        tree.m_bParmCheckBox = bParmCheckBox;
        ASSERT_TRUE(tree.BuildTree(&Doc(), &Doc().m_SiteArray, nMode));
    }

    CQuorixDoc& Doc() { return project->doc; }
    QTreeWidget* Widget() const { return qobject_cast<QTreeWidget*>(tree.m_hWnd); }

    // Every item, one a line, indented by depth, with its record.
    std::string Outline() const
    {
        std::ostringstream out;
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            Outline(out, item, 0);
        return out.str();
    }
    void Outline(std::ostringstream& out, HTREEITEM item, int depth) const
    {
        const CKiv2_SiteTreeAddr* addr = tree.GetAddrOfItem(item);
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << tree.GetItemText(item).GetString();
        if (addr != nullptr)
            out << " {" << addr->m_nSiteIdx << "," << addr->m_nDevIdx << "," << addr->m_nSensorIdx << ","
                << addr->m_nParmIdx << "}";
        out << "\n";
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            Outline(out, child, depth + 1);
    }

    // The item with that text, anywhere in the tree.
    HTREEITEM Find(const char* text) const
    {
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr;) {
            if (tree.GetItemText(item) == text)
                return item;
            HTREEITEM next = tree.GetChildItem(item);
            while (next == nullptr && item != nullptr) {
                next = tree.GetNextSiblingItem(item);
                item = next == nullptr ? tree.GetParentItem(item) : item;
            }
            item = next;
        }
        return nullptr;
    }

    void ExpandAll()
    {
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            tree.ExpandToItem(static_cast<int>(tree.GetItemData(item))), ExpandBelow(item);
    }
    void ExpandBelow(HTREEITEM item)
    {
        tree.Expand(item, TVE_EXPAND);
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            ExpandBelow(child);
    }

    std::vector<std::string> MenuOf(HTREEITEM item)
    {
        CMenu menu;
        const CKiv2_SiteTreeAddr* addr = tree.GetAddrOfItem(item);
        if (addr == nullptr || !tree.BuildContextMenu(menu, *addr))
            return {};
        std::vector<std::string> texts;
        CMenu* popup = menu.GetSubMenu(CKiv2_SiteTreeCtrl::kContextPopup);
        for (UINT i = 0; popup != nullptr && i < popup->GetMenuItemCount(); ++i) {
            CString text;
            popup->GetMenuString(i, text, MF_BYPOSITION);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }

    std::unique_ptr<SiteTreeProject> project;
    CSiteTreeCtrlMenuRecorder responder;
    CSiteTreeSink sink;
    CKiv2_SiteTreeCtrl tree;
};

const char* const kWholeTree =
    "North Basin {0,-1,-1,-1}\n"
    "  Pier logger[2587] {0,0,-1,-1}\n"
    "    Pier 1 (mg/L) {0,0,-1,0}\n"
    "    Pier 2 (mg/L) {0,0,-1,1}\n"
    "    Pier sonde {0,0,0,-1}\n"
    "      Pier 3 (mg/L) {0,0,0,0}\n"
    "      Pier 4 (mg/L) {0,0,0,1}\n"
    "      Pier 5 (mg/L) {0,0,0,2}\n"
    "    Wind vane[77] {0,0,1,-1}\n"
    "      Vane 1 (mg/L) {0,0,1,0}\n"
    "South Basin {1,-1,-1,-1}\n"
    "  Dam logger[NULL] {1,0,-1,-1}\n"
    "    [NULL] {1,0,-1,0}\n"
    "    Dam sonde {1,0,0,-1}\n"
    "      [NULL] {1,0,0,0}\n"
    "    Loose probe {1,0,1,-1}\n"
    "East Shore {2,-1,-1,-1}\n"
    "  Shore logger {2,0,-1,-1}\n"
    "    Shore probe A[77] {2,0,0,-1}\n"
    "      Vane 1 (mg/L) {2,0,0,0}\n"
    "      Vane 2 (mg/L) {2,0,0,1}\n"
    "    Shore probe B[77] {2,0,1,-1}\n"
    "      Vane 1 (mg/L) {2,0,1,0}\n";

TEST_F(SiteTreeCtrlTest, WholeTreeShowsOwnParametersBeforeSensorsWithTheirTextsAndRecords)
{
    Make();
    EXPECT_EQ(Outline(), kWholeTree);
    EXPECT_EQ(tree.m_addrArray.GetSize(), 23);
    int image = -1, selected = -1;
    tree.GetItemImage(Find("North Basin"), image, selected);
    EXPECT_EQ(image, tree.m_nImageClosed);
    tree.GetItemImage(Find("Pier 1 (mg/L)"), image, selected);
    EXPECT_EQ(image, 0) << "parameters show the list's first image";
    EXPECT_FALSE(tree.GetItemState(Find("Pier 1 (mg/L)"), TVIS_STATEIMAGEMASK)) << "no check boxes unless asked";
}

TEST_F(SiteTreeCtrlTest, BuildModesStopAtTheirLevel)
{
    Make();
    struct Case {
        int mode;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {1, {"North Basin", "East Shore"}, {"Pier logger[2587]", "Pier 1 (mg/L)"}},
        {2, {"Pier logger[2587]", "Pier 1 (mg/L)", "Shore logger"}, {"Pier sonde", "Shore probe A[77]"}},
        {3, {"Pier sonde", "Loose probe", "Pier 2 (mg/L)"}, {"Pier 3 (mg/L)", "Vane 1 (mg/L)"}},
        {4, {"Pier sonde", "Pier 5 (mg/L)", "Vane 2 (mg/L)"}, {}},
        {0, {"Pier sonde", "Pier 5 (mg/L)", "Vane 2 (mg/L)"}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tree.BuildTree(&Doc(), &Doc().m_SiteArray, c.mode));
        EXPECT_EQ(tree.m_nMode, c.mode);
        for (const char* text : c.present)
            EXPECT_NE(Find(text), nullptr) << "mode " << c.mode << ": " << text;
        for (const char* text : c.absent)
            EXPECT_EQ(Find(text), nullptr) << "mode " << c.mode << ": " << text;
        ExpandAll();
        Widget()->resize(300, 420);
        quorix_test::SaveScreenshot(sink.m_hWnd, QString("SiteTreeMode%1.png").arg(c.mode));
    }
}

TEST_F(SiteTreeCtrlTest, BuildWithoutDocumentOrSitesLeavesTheTreeAsItWas)
{
    Make();
    EXPECT_FALSE(tree.BuildTree(nullptr, &Doc().m_SiteArray, 0));
    EXPECT_FALSE(tree.BuildTree(&Doc(), nullptr, 0));
    EXPECT_EQ(Outline(), kWholeTree);
    EXPECT_TRUE(tree.RebuildTree(&Doc()));
    EXPECT_EQ(Outline(), kWholeTree);
}

TEST_F(SiteTreeCtrlTest, ExpandingAndCollapsingSwapsTheFolderAndTellsTheOwner)
{
    Make();
    HTREEITEM north = Find("North Basin");
    QTreeWidgetItem* item = Widget()->topLevelItem(0);
    Widget()->expandItem(item);
    int image = -1, selected = -1;
    tree.GetItemImage(north, image, selected);
    EXPECT_EQ(image, tree.m_nImageOpen);
    EXPECT_EQ(selected, tree.m_nImageOpen);
    Widget()->collapseItem(item);
    tree.GetItemImage(north, image, selected);
    EXPECT_EQ(image, tree.m_nImageClosed);
    ASSERT_EQ(sink.Ids(), (std::vector<UINT>{WM_SITETREE_ITEMEXPANDED, WM_SITETREE_ITEMEXPANDED}));
    EXPECT_EQ(sink.messages[0].wParam, TVE_EXPAND);
    EXPECT_EQ(sink.messages[1].wParam, TVE_COLLAPSE);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(sink.messages[0].lParam), north);
}

TEST_F(SiteTreeCtrlTest, SelectionSendsTheNewAndThePreviousItem)
{
    Make();
    ExpandAll();
    HTREEITEM vane = Find("Wind vane[77]");
    HTREEITEM parm = Find("Pier 4 (mg/L)");
    tree.SelectItem(vane);
    tree.SelectItem(parm);
    ASSERT_EQ(sink.Ids(), (std::vector<UINT>{WM_SITETREE_SELCHANGED, WM_SITETREE_SELCHANGED}));
    const SiteTreeMessage& first = sink.messages[0];
    EXPECT_EQ(first.wParam, tree.GetItemData(vane));
    EXPECT_EQ(first.addr.m_nSensorIdx, 1);
    EXPECT_EQ(first.addr2.m_nSiteIdx, -1) << "no previous item: a cleared record";
    const SiteTreeMessage& second = sink.messages[1];
    EXPECT_EQ((std::vector<int>{second.addr.m_nSiteIdx, second.addr.m_nDevIdx, second.addr.m_nSensorIdx,
                                second.addr.m_nParmIdx}),
              (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(second.addr2.m_nSensorIdx, 1);
    EXPECT_EQ(second.addr.m_bEnabled, 1);
    EXPECT_FALSE(second.hasText);
    EXPECT_EQ(tree.GetSelItemAddr()->m_nParmIdx, 1);

    // An item whose data word names no record tells nobody.
    tree.SetItemData(vane, 999);
    tree.SelectItem(vane);
    EXPECT_EQ(sink.messages.size(), 2u);
}

// Labels of any text reach the owner as typed; the user's Escape sends
// nothing, and a rebuild under an open edit closes it without a word.
TEST_F(SiteTreeCtrlTest, LabelEditsSendTheTextAndEscapeSendsNothing)
{
    Make();
    HTREEITEM site = Find("South Basin");
    const std::string longLabel(3000, 'W');
    auto edit = [&](HTREEITEM item, const std::string& text, int key) {
        tree.EditLabel(item);
        auto* editor = Widget()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromStdString(text));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        // The item view commits and closes its editor through its queue.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const std::string& text : {std::string("("), std::string("Weir (north"), std::string("a)b("), longLabel}) {
        sink.messages.clear();
        edit(site, text, Qt::Key_Return);
        ASSERT_EQ(sink.Ids(), std::vector<UINT>{WM_SITETREE_RENAME}) << text.substr(0, 20);
        EXPECT_EQ(sink.messages[0].wParam, tree.GetItemData(site));
        EXPECT_EQ(sink.messages[0].addr.m_nSiteIdx, 1);
        EXPECT_EQ(sink.messages[0].addr2.m_nSiteIdx, -1);
        EXPECT_EQ(sink.messages[0].text, text);
        EXPECT_EQ(std::string(tree.GetItemText(site).GetString()), text) << "kept until the owner rebuilds";
    }
    sink.messages.clear();
    edit(site, "Never", Qt::Key_Escape);
    EXPECT_TRUE(sink.messages.empty());

    tree.EditLabel(Find("North Basin"));
    ASSERT_TRUE(tree.RebuildTree(&Doc()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Outline(), kWholeTree);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(std::string(Doc().m_SiteArray.GetSiteAt(1)->GetName().GetString()), "South Basin")
        << "the project itself is the owner's to change";
}

// The keys that end or change an edit stay with the tree: the host (a
// dialog with a default button) never sees them.
TEST_F(SiteTreeCtrlTest, EditKeysDoNotReachTheHost)
{
    Make();
    struct KeyRecorder : QObject {
        std::vector<int> keys;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                keys.push_back(static_cast<QKeyEvent*>(event)->key());
            return false;
        }
    } host;
    sink.m_hWnd->installEventFilter(&host);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier},
                          {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Q, Qt::ControlModifier}};
    for (const Case& c : cases) {
        tree.EditLabel(Find("East Shore"));
        auto* editor = Widget()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->show();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(editor, &press);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(host.keys.empty()) << c.key;
        if (Widget()->viewport()->findChild<QLineEdit*>() != nullptr)
            tree.RebuildTree(&Doc());
    }
    sink.m_hWnd->removeEventFilter(&host);
}

TEST_F(SiteTreeCtrlTest, CheckBoxesCarryTheirStateUpAndDownTheBranch)
{
    Make(TVS_CHECKBOXES, TRUE);
    ExpandAll();
    TreeMouse mouse(tree);
    HTREEITEM shore = Find("Shore logger");
    HTREEITEM probeA = Find("Shore probe A[77]");
    HTREEITEM probeB = Find("Shore probe B[77]");
    HTREEITEM east = Find("East Shore");

    const CPoint boxA = mouse.CheckBoxOf(probeA);
    ASSERT_GE(boxA.x, 0);
    mouse.Click(boxA);
    EXPECT_TRUE(tree.GetCheck(probeA));
    EXPECT_TRUE(tree.GetCheck(tree.GetChildItem(probeA)));
    EXPECT_TRUE(tree.GetCheck(tree.GetNextSiblingItem(tree.GetChildItem(probeA))));
    EXPECT_FALSE(tree.GetCheck(probeB));
    EXPECT_FALSE(tree.GetCheck(shore));
    EXPECT_EQ(tree.GetSelectedItem(), probeA);

    mouse.Click(mouse.CheckBoxOf(probeB));
    EXPECT_TRUE(tree.GetCheck(shore)) << "all its sensors are checked";
    EXPECT_TRUE(tree.GetCheck(east)) << "the site's only logger is checked";

    // The pier logger's own parameters stay unchecked: checking both its
    // sensors does not check it.
    mouse.Click(mouse.CheckBoxOf(Find("Pier sonde")));
    mouse.Click(mouse.CheckBoxOf(Find("Wind vane[77]")));
    EXPECT_FALSE(tree.GetCheck(Find("Pier logger[2587]")));

    QCoreApplication::sendPostedEvents();
    std::vector<UINT> checks;
    for (const SiteTreeMessage& seen : sink.messages)
        if (seen.message == WM_SITETREE_CHECKCHANGED)
            checks.push_back(static_cast<UINT>(seen.wParam));
    EXPECT_EQ(checks, (std::vector<UINT>{static_cast<UINT>(tree.GetItemData(probeA)),
                                         static_cast<UINT>(tree.GetItemData(probeB)),
                                         static_cast<UINT>(tree.GetItemData(Find("Pier sonde"))),
                                         static_cast<UINT>(tree.GetItemData(Find("Wind vane[77]")))}));

    CDWordArray checked;
    tree.GetCheckedParmItems(checked);
    EXPECT_EQ(checked.GetSize(), 7) << "three of the sonde, one of the vane, three of the shore probes";
    quorix_test::SaveScreenshot(sink.m_hWnd, "SiteTreeCheckBoxes.png");

    // A click on the label toggles nothing; unchecking a sensor unchecks
    // its logger and site again.
    mouse.Click(mouse.LabelOf(probeA));
    EXPECT_TRUE(tree.GetCheck(probeA));
    mouse.Click(mouse.CheckBoxOf(probeA));
    EXPECT_FALSE(tree.GetCheck(probeA));
    EXPECT_FALSE(tree.GetCheck(shore));
    EXPECT_FALSE(tree.GetCheck(east));
}

TEST_F(SiteTreeCtrlTest, ParameterBoxesWithoutTheCheckBoxStyleAreToggledByTheControlOnly)
{
    Make(0, TRUE);
    ExpandAll();
    TreeMouse mouse(tree);
    HTREEITEM parm = Find("Pier 1 (mg/L)");
    EXPECT_EQ(tree.GetItemState(parm, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(mouse.CheckBoxOf(Find("Pier logger[2587]")).x, -1) << "devices have no box";
    mouse.Click(mouse.CheckBoxOf(parm));
    EXPECT_TRUE(tree.GetCheck(parm)) << "toggled once, not back by the tree itself";
    mouse.Click(mouse.CheckBoxOf(parm));
    EXPECT_FALSE(tree.GetCheck(parm));
}

TEST_F(SiteTreeCtrlTest, ContextMenuOffersPropertyAndEnableOrDisableAndCalibrateOnlyForParameters)
{
    Make();
    ExpandAll();
    const std::vector<std::string> general = {"Property", "Disable"};
    const std::vector<std::string> parameter = {"Property", "Disable", "Calibrate"};
    struct Case {
        const char* item;
        std::vector<std::string> menu;
    };
    const Case cases[] = {
        {"North Basin", general},   {"Pier logger[2587]", general}, {"Pier sonde", general},
        {"Pier 1 (mg/L)", parameter}, {"Vane 1 (mg/L)", parameter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuOf(Find(c.item)), c.menu) << c.item;

    tree.GetAddrOfItem(Find("Pier sonde"))->m_bEnabled = 0;
    EXPECT_EQ(MenuOf(Find("Pier sonde")), (std::vector<std::string>{"Property", "Enable"}));

    // The real menu: a right click selects the item, the menu's command
    // goes to the top-level window.
    TreeMouse mouse(tree);
    const CPoint at = mouse.LabelOf(Find("Pier 2 (mg/L)"));
    mouse.Press(at, Qt::RightButton);
    EXPECT_EQ(tree.GetSelectedItem(), Find("Pier 2 (mg/L)"));
    responder.ChoosePopupCommand(0);
    responder.screenshot = "SiteTreeContextMenu.png";
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(at.x, at.y), mouse.Viewport()->mapToGlobal(QPoint(at.x, at.y)));
    QCoreApplication::sendEvent(mouse.Viewport(), &event);
    ASSERT_EQ(responder.menus.size(), 1u);
    EXPECT_EQ(responder.menus[0], parameter);

    // Without the menu switch nothing is offered.
    tree.m_bContextMenu = FALSE;
    QCoreApplication::sendEvent(mouse.Viewport(), &event);
    EXPECT_EQ(responder.menus.size(), 1u);
}

TEST_F(SiteTreeCtrlTest, ATreeOnAPropertyPageOffersNoMenu)
{
    CPropertyPage page;
    ASSERT_TRUE(static_cast<CWnd&>(page).Create(nullptr, "Sites", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &sink, 0));
    CKiv2_SiteTreeCtrl pageTree;
    ASSERT_TRUE(pageTree.Create(kTreeStyle, CRect(0, 0, 300, 400), &page, IDC_SITE_TREE));
    ASSERT_TRUE(pageTree.BuildTree(&Doc(), &Doc().m_SiteArray, 0));
    CMenu menu;
    EXPECT_FALSE(pageTree.BuildContextMenu(menu, *pageTree.GetAddrOfItem(pageTree.GetRootItem())));
    pageTree.DestroyWindow();
    page.DestroyWindow();
}

TEST_F(SiteTreeCtrlTest, RefreshReadsTheFlagsOfTheSelectedItemsSite)
{
    Make();
    ExpandAll();
    CKiv2_SiteObj* north = Doc().m_SiteArray.GetSiteAt(0);
    CKiv_DevNode* logger = north->GetDev(0);
    north->SetEnabledFlag(FALSE);
    logger->SetEnabledFlag(FALSE);
    logger->GetChild(1)->SetEnabledFlag(FALSE);
    logger->GetChild(0)->GetParmAddr(2)->SetEnabled(FALSE);
    tree.SelectItem(Find("Pier 4 (mg/L)"));
    EXPECT_EQ(tree.SendMessage(WM_SITETREE_REFRESHSTATE, 0, reinterpret_cast<LPARAM>(north)), 0);

    struct Case {
        const char* item;
        int enabled;
    };
    const Case cases[] = {
        {"North Basin", 0}, {"Pier logger[2587]", 0}, {"Pier sonde", 1},  {"Wind vane[77]", 0},
        {"Pier 3 (mg/L)", 1}, {"Pier 5 (mg/L)", 0},   {"South Basin", 1}, {"Pier 1 (mg/L)", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree.GetAddrOfItem(Find(c.item))->m_bEnabled, c.enabled) << c.item;
    EXPECT_EQ(MenuOf(Find("Pier logger[2587]")), (std::vector<std::string>{"Property", "Enable"}));
    EXPECT_EQ(MenuOf(Find("Pier sonde")), (std::vector<std::string>{"Property", "Disable"}));
    EXPECT_EQ(tree.GetItemText(Find("Pier logger[2587]")), "Pier logger[2587]") << "texts stay";
}

TEST_F(SiteTreeCtrlTest, SearchesFindItemsParametersAndTheirPlaces)
{
    Make();
    HTREEITEM sonde = Find("Pier sonde");
    const int sondeIndex = static_cast<int>(tree.GetItemData(sonde));
    EXPECT_EQ(tree.SearchTreeItem(sondeIndex), sonde);
    EXPECT_EQ(tree.SearchTreeItem(500), nullptr);
    EXPECT_FALSE(tree.SelectTreeItem(500));
    EXPECT_FALSE(tree.ExpandToItem(-1));

    ASSERT_TRUE(tree.SelectTreeItem(sondeIndex));
    EXPECT_EQ(tree.GetSelectedItem(), sonde);
    EXPECT_TRUE(tree.GetItemState(Find("Pier logger[2587]"), TVIS_EXPANDED));
    EXPECT_FALSE(tree.GetItemState(sonde, TVIS_EXPANDED)) << "the item itself stays closed";
    ASSERT_TRUE(tree.ExpandToItem(sondeIndex));
    EXPECT_TRUE(tree.GetItemState(sonde, TVIS_EXPANDED));

    tree.RebuildTree(&Doc());
    tree.ExpandLevels(1);
    EXPECT_TRUE(tree.GetItemState(Find("South Basin"), TVIS_EXPANDED));
    EXPECT_FALSE(tree.GetItemState(Find("Dam logger[NULL]"), TVIS_EXPANDED));

    // Parameter look-ups go through the node that holds the parameter.
    HTREEITEM pier4 = Find("Pier 4 (mg/L)");
    const CKiv_ParmAddr* parm = tree.GetItemParm(&Doc(), static_cast<int>(tree.GetItemData(pier4)));
    ASSERT_NE(parm, nullptr);
    EXPECT_EQ(parm->m_nDataSrcIdx, 0);
    EXPECT_EQ(parm->m_nParmIdx, 3);
    EXPECT_EQ(tree.GetItemParm(&Doc(), static_cast<int>(tree.GetItemData(Find("Pier sonde")))), nullptr)
        << "a sensor is not a parameter";
    EXPECT_EQ(tree.FindParmItem(&Doc(), 3, 0), static_cast<int>(tree.GetItemData(pier4)));
    EXPECT_EQ(tree.FindParmItem(&Doc(), 0, 1), static_cast<int>(tree.GetItemData(Find("Vane 1 (mg/L)"))))
        << "the first of the three items of that parameter";
    EXPECT_EQ(tree.FindParmItem(&Doc(), 7, 0), -1);
    EXPECT_EQ(tree.GetFirstParmItem(Find("North Basin")), Find("Pier 1 (mg/L)"));
    EXPECT_EQ(tree.GetFirstParmItem(Find("East Shore")), tree.GetChildItem(Find("Shore probe A[77]")));
    EXPECT_EQ(tree.GetFirstParmItem(Find("Loose probe")), nullptr);
}

TEST_F(SiteTreeCtrlTest, OverlaysAndMovedItemsKeepWhatTheyCarry)
{
    Make(TVS_CHECKBOXES, TRUE);
    HTREEITEM parm = Find("Pier 2 (mg/L)");
    tree.SetCheck(parm, TRUE);
    tree.SetItemOverlay(parm, 1);
    EXPECT_EQ(tree.GetItemOverlay(parm), 1);
    const DWORD_PTR data = tree.GetItemData(parm);
    HTREEITEM moved = tree.MoveItem(parm, Find("South Basin"), TVI_LAST);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(tree.GetItemText(moved), "Pier 2 (mg/L)");
    EXPECT_EQ(tree.GetItemData(moved), data);
    EXPECT_TRUE(tree.GetCheck(moved));
    EXPECT_EQ(tree.GetParentItem(moved), Find("South Basin"));
    EXPECT_EQ(tree.SearchTreeItem(static_cast<int>(data)), moved) << "the source item is gone";
}

} // namespace
