// Menus of frames: recent-file lists (the shortened paths a menu shows, the
// entries that take the place of the list's item and follow the list as it
// changes, the choice of an entry that no longer opens), a menu bar that can
// be emptied and filled again, and items chosen by a click or a shortcut
// reaching the frame once.

#include "UiTest.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CWinApp.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

constexpr UINT FRAME_MENU_IDR_MAINFRAME = 500;
constexpr UINT ID_OPEN = 57601;
constexpr UINT ID_EXIT = 57665;

// A command target whose update of the list's item fills in the list.
class CListOwner : public CCmdTarget {
public:
    explicit CListOwner(CRecentFileList& list) : m_list(list) {}
    std::vector<UINT> chosen;

protected:
    void OnUpdateList(CCmdUI* pCmdUI) { m_list.UpdateMenu(pCmdUI); }
    void OnChoose(UINT nID) { chosen.push_back(nID); }
    void OnOpen() {}
    DECLARE_MESSAGE_MAP()

private:
    CRecentFileList& m_list;
};

BEGIN_MESSAGE_MAP(CListOwner, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateList)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnChoose)
    ON_COMMAND(ID_OPEN, OnOpen)
END_MESSAGE_MAP()

struct Item {
    UINT nID;
    std::string text;
    bool enabled;
};

class FrameMenuTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, ID_OPEN, "&Open...");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_EXIT, "E&xit");
    }

    // The items as the menu shows them once its updates ran.
    std::vector<Item> Open()
    {
        menu.UpdateItems(&owner, TRUE);
        std::vector<Item> items;
        for (QAction* action : static_cast<QMenu*>(menu.m_hMenu)->actions()) {
            if (action->isSeparator())
                items.push_back({0, "-", false});
            else
                items.push_back({menu.GetMenuItemID(static_cast<int>(items.size())), action->text().toStdString(),
                                 action->isEnabled()});
        }
        return items;
    }

    static void ExpectItems(const std::vector<Item>& actual, const std::vector<Item>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].nID, expected[i].nID) << i;
            EXPECT_EQ(actual[i].text, expected[i].text) << i;
            EXPECT_EQ(actual[i].enabled, expected[i].enabled) << i;
        }
    }

    CRecentFileList list{ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4, 30};
    CListOwner owner{list};
    CMenu menu;
};

TEST_F(FrameMenuTest, DisplayNamesAreShortenedFromTheFolderAfterTheRoot)
{
    struct Case {
        const char* path;
        int nMaxLen;
        const char* shown;
    };
    const Case cases[] = {
        {"/data/lake.qrp", 30, "/data/lake.qrp"},
        {"/home/ann/projects/lake/reports/june.qrp", 30, "/.../lake/reports/june.qrp"},
        {"/home/ann/projects/lake/reports/june.qrp", 0, "/home/ann/projects/lake/reports/june.qrp"},
        {"/srv/a_report_name_far_longer_than_thirty.qrp", 30, "a_report_name_far_longer_than_thirty.qrp"},
        {"reports/2026/june/north-shore.qrp", 28, "reports/.../north-shore.qrp"},
    };
    for (const Case& c : cases) {
        CRecentFileList shortened(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4, c.nMaxLen);
        shortened.Add(c.path);
        CString name;
        ASSERT_TRUE(shortened.GetDisplayName(name, 0));
        EXPECT_STREQ(name, c.shown) << c.path;
    }
    CString none;
    EXPECT_FALSE(list.GetDisplayName(none, 0));
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(FrameMenuTest, EntriesTakeThePlaceOfTheListItemAndFollowTheList)
{
    ExpectItems(Open(), {{ID_OPEN, "&Open...", true},
                         {0, "-", false},
                         {ID_FILE_MRU_FILE1, "Recent File", false},
                         {0, "-", false},
                         {ID_EXIT, "E&xit", false}});

    list.Add("/data/c.qpr");
    list.Add("/data/Salt & Pepper.qpr");
    list.Add("/data/a.qpr");
    ExpectItems(Open(), {{ID_OPEN, "&Open...", true},
                         {0, "-", false},
                         {ID_FILE_MRU_FILE1, "&1 /data/a.qpr", true},
                         {ID_FILE_MRU_FILE1 + 1, "&2 /data/Salt && Pepper.qpr", true},
                         {ID_FILE_MRU_FILE1 + 2, "&3 /data/c.qpr", true},
                         {0, "-", false},
                         {ID_EXIT, "E&xit", false}});

    // Opened again after the list changed: no entry twice, none left over.
    list.Remove(1);
    list.Add("/data/c.qpr");
    ExpectItems(Open(), {{ID_OPEN, "&Open...", true},
                         {0, "-", false},
                         {ID_FILE_MRU_FILE1, "&1 /data/c.qpr", true},
                         {ID_FILE_MRU_FILE1 + 1, "&2 /data/a.qpr", true},
                         {0, "-", false},
                         {ID_EXIT, "E&xit", false}});

    list.Remove(0);
    list.Remove(0);
    ExpectItems(Open(), {{ID_OPEN, "&Open...", true},
                         {0, "-", false},
                         {ID_FILE_MRU_FILE1, "Recent File", false},
                         {0, "-", false},
                         {ID_EXIT, "E&xit", false}});
}

TEST_F(FrameMenuTest, AnEntryThatNoLongerOpensLeavesTheList)
{
    // An application without document templates opens nothing.
    CWinApp app("Monitor");
    app.LoadStdProfileSettings(4);
    CRecentFileList* recent = app.GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    recent->Add("/data/gone.qpr");
    recent->Add("/data/newest.qpr");

    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 1, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(recent->GetCount(), 1);
    EXPECT_STREQ((*recent)[0], "/data/newest.qpr");
    // A slot past the list's end is no command to act on.
    ASSERT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 3, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(recent->GetCount(), 1);
}

TEST_F(FrameMenuTest, AFrameShowsNoMenuAfterItsMenuBarWasEmptiedAndKeepsItsOwn)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(FRAME_MENU_IDR_MAINFRAME));
    frame->ShowWindow(SW_SHOW);
    QMenuBar* bar = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar();
    CMenu* own = frame->GetDefaultMenu();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(frame->GetMenu(), own);

    frame->SetMenu(nullptr);
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_EQ(frame->GetDefaultMenu(), own);
    EXPECT_TRUE(bar->actions().isEmpty());
    EXPECT_FALSE(bar->isVisible());

    frame->SetMenu(own);
    EXPECT_EQ(frame->GetMenu(), own);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_TRUE(bar->isVisible());
    frame->DestroyWindow();
}

// A frame that counts the commands it hears.
class CCountingFrame : public CFrameWnd {
public:
    std::vector<UINT> heard;

protected:
    void OnOpen() { heard.push_back(ID_OPEN); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingFrame, CFrameWnd)
    ON_COMMAND(ID_OPEN, OnOpen)
END_MESSAGE_MAP()

TEST_F(FrameMenuTest, AnItemChosenByAClickOrByItsShortcutReachesTheFrameOnce)
{
    auto* frame = new CCountingFrame;
    ASSERT_TRUE(frame->LoadFrame(FRAME_MENU_IDR_MAINFRAME));
    frame->ShowWindow(SW_SHOW);
    QMenuBar* bar = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar();
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    QAction* open = file->actions().at(1);
    ASSERT_EQ(frame->GetMenu()->GetMenuItemID(0), static_cast<UINT>(-1)); // the File pop-up
    ASSERT_EQ(CMenu::FromHandle(file)->GetMenuItemID(1), ID_OPEN);

    // A shortcut (or the program) triggers the item itself.
    open->trigger();
    EXPECT_EQ(frame->heard, std::vector<UINT>{ID_OPEN});
    // A click is reported by the menu bar.
    Q_EMIT bar->triggered(open);
    EXPECT_EQ(frame->heard, (std::vector<UINT>{ID_OPEN, ID_OPEN}));

    // A menu the bar no longer shows sends nothing.
    frame->SetMenu(nullptr);
    open->trigger();
    EXPECT_EQ(frame->heard.size(), 2u);
    frame->DestroyWindow();
}

} // namespace
