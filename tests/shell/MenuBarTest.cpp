// The menu bar of the running program: the main frame's own menu and the
// project's, their items, that every command on them reaches a handler or
// says its window is not there yet, the enabling and check marks of their
// update handlers, and hiding and showing the menu. A screenshot of the
// main window with its menu bar, for a person to look at.

#include "QuorixAppFixture.h"

#include "platform/ui/CMenu.h"
#include "platform/ui/ResourceStore.h"
#include "shell/UnavailableCommands.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

constexpr UINT IDR_MAINFRAME = 118;
constexpr UINT IDR_PROJECT = 119;

void CollectCommands(const std::vector<CMenuItemTemplate>& items, std::vector<UINT>& ids)
{
    for (const CMenuItemTemplate& item : items) {
        if (!item.items.empty())
            CollectCommands(item.items, ids);
        else if (!item.separator)
            ids.push_back(item.nID);
    }
}

std::vector<UINT> CommandsOfMenu(UINT nMenu)
{
    std::vector<UINT> ids;
    const CMenuTemplate* menu = AfxFindMenuTemplate(nMenu);
    EXPECT_NE(menu, nullptr) << nMenu;
    if (menu != nullptr)
        CollectCommands(menu->items, ids);
    return ids;
}

// The item of command nID in a pop-up menu or its sub-menus.
QAction* MenuBarFindItem(QMenu* popup, UINT nID, QMenu** pPopup)
{
    const QList<QAction*> actions = popup->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->menu() != nullptr) {
            if (QAction* found = MenuBarFindItem(action->menu(), nID, pPopup))
                return found;
        } else if (!action->isSeparator() && CMenu::FromHandle(popup)->GetMenuItemID(i) == nID) {
            *pPopup = popup;
            return action;
        }
    }
    return nullptr;
}

QAction* MenuBarFindItem(QMenuBar* bar, UINT nID, QMenu** pPopup)
{
    for (QAction* top : bar->actions())
        if (top->menu() != nullptr)
            if (QAction* found = MenuBarFindItem(top->menu(), nID, pPopup))
                return found;
    return nullptr;
}

class MenuBarTest : public QuorixAppTest {
protected:
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    QMenuBar* Bar() { return static_cast<QMainWindow*>(Frame().m_hWnd)->menuBar(); }

    QStringList Titles()
    {
        QStringList titles;
        for (QAction* action : Bar()->actions())
            titles << action->text();
        return titles;
    }

    // The item of command nID in the menu bar, with its pop-up menu opened
    // as a user opens it (its update handlers have run).
    QAction* Item(UINT nID)
    {
        QMenu* popup = nullptr;
        QAction* action = MenuBarFindItem(Bar(), nID, &popup);
        if (action == nullptr || popup == nullptr)
            return nullptr;
        Q_EMIT popup->aboutToShow();
        // The update may have replaced the items (recent-file lists).
        return MenuBarFindItem(Bar(), nID, &popup);
    }

    bool Routed(UINT nID)
    {
        AFX_CMDHANDLERINFO info;
        return Frame().OnCmdMsg(nID, CN_COMMAND, nullptr, &info) != FALSE;
    }

    void Command(UINT nID) { Frame().SendMessage(WM_COMMAND, nID, 0); }

    void OpenProject()
    {
        const fs::path path = MakeProject("Lake.qpr");
        ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
        ASSERT_EQ(ProjectCount(), 1);
    }
};

TEST_F(MenuBarTest, TheMainMenuHoldsTheItemsOfTheApplicationAndTheFrame)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_EQ(Titles(), QStringList({"&File", "&Edit", "&View", "&Report", "&Advanced", "&System", "&Help"}));

    struct Case {
        UINT nID;
        const char* text;
        const char* keys;
    };
    const Case cases[] = {
        {57600, "&New Project...", "Ctrl+N"},
        {57601, "&Open Project...", "Ctrl+O"},
        {32784, "&Restore...", ""},
        {57606, "P&rint Setup...", ""},
        {57616, "Recent File", ""},
        {57665, "E&xit", ""},
        {32818, "Pre&ferences...", ""},
        {36046, "&Navigation Panel", ""},
        {35962, "&Diagnostic Window", ""},
        {59392, "Main &Toolbar", ""},
        {36173, "&Basemap Tools", ""},
        {36174, "&Report Tools", ""},
        {36329, "Main &Menu", ""},
        {32791, "&Full Screen", ""},
        {32796, "&New Report...", ""},
        {32797, "&Open Report...", ""},
        {36147, "Recent Report", ""},
        {35971, "&Pelk...", ""},
        {36033, "&YSI Sonde Terminal...", ""},
        {36435, "Chromeleon Modbus Server", ""},
        {36036, "&Terminal...", ""},
        {36407, "Autoaddress KS330/Z-Node FR String...", ""},
        {36404, "Run KS330/Z-Node FR Verification...", ""},
        {36405, "ProbeCam Display...", ""},
        {36401, "Create FloxwebLive Parm File...", ""},
        {36426, "Create FloxwebLive Dev File...", ""},
        {36436, "Create FloxwebLive Unit Conv File...", ""},
        {36428, "Create R7 Parm File...", ""},
        {36427, "Create R7 Dev File...", ""},
        {36371, "Open System Folder", ""},
        {36369, "Open Tmp Folder", ""},
        {36370, "Open Users Folder", ""},
        {32780, "&Lock", ""},
        {32781, "Set &Password...", ""},
        {35974, "&User's Guide", ""},
        {32802, "&Korvane Website", ""},
        {36186, "&Check for Updates", ""},
        {57664, "&About Quorix...", ""},
    };
    for (const Case& c : cases) {
        QAction* item = Item(c.nID);
        ASSERT_NE(item, nullptr) << c.nID;
        EXPECT_EQ(item->text().toStdString(), c.text) << c.nID;
        EXPECT_EQ(item->shortcut().toString().toStdString(), c.keys) << c.nID;
    }
    // The project's own commands come with the project's menu.
    EXPECT_EQ(Item(35968), nullptr);
}

TEST_F(MenuBarTest, AnOpenProjectBringsItsMenuAndClosingItTheMainMenuAgain)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    OpenProject();
    EXPECT_EQ(Titles(), QStringList({"&File", "&Edit", "&View", "&Project", "&Basemap", "&Report", "&Advanced",
                                     "&System", "&Window", "&Help"}));
    struct Case {
        UINT nID;
        const char* text;
    };
    const Case cases[] = {
        {57602, "&Close"},
        {36330, "Standalone"},
        {35968, "Pa&use Auto-Interrogation"}, // its update handler names the state
        {36167, "Interrogate A&ll"},
        {35998, "Clear &Warning Message"},
        {36311, "&Open Database..."},
        {36100, "Global Sample Interval"},
        {57652, "Tile &Vertical"},
    };
    for (const Case& c : cases) {
        QAction* item = Item(c.nID);
        ASSERT_NE(item, nullptr) << c.nID;
        EXPECT_EQ(item->text().toStdString(), c.text) << c.nID;
    }
    app->CloseAllDocuments(FALSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Titles(), QStringList({"&File", "&Edit", "&View", "&Report", "&Advanced", "&System", "&Help"}));
}

TEST_F(MenuBarTest, EveryCommandOnTheMenusReachesAHandler)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    for (UINT nID : CommandsOfMenu(IDR_MAINFRAME))
        EXPECT_TRUE(Routed(nID)) << "main menu command " << nID;
    OpenProject();
    for (UINT nID : CommandsOfMenu(IDR_PROJECT))
        EXPECT_TRUE(Routed(nID)) << "project menu command " << nID;
}

TEST_F(MenuBarTest, CommandsOfWindowsThatComeLaterSaySoPlainly)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    OpenProject();
    for (UINT nID : CommandsOfMenu(IDR_PROJECT)) {
        // Quick upload first asks to close the open project.
        if (FindUnavailableCommand(nID) == nullptr || nID == CMainFrame::ID_QUICK_UPLOAD)
            continue;
        QAction* item = Item(nID);
        ASSERT_NE(item, nullptr) << nID;
        responder.ClearMessageBoxes();
        Command(nID);
        // What its update handler disables (the basemap and report tools,
        // printing from the run view) says nothing.
        if (!item->isEnabled()) {
            EXPECT_TRUE(Messages().empty()) << nID;
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u) << nID << ::testing::PrintToString(Messages());
        EXPECT_TRUE(Contains(Messages()[0], " is not available yet in this version.")) << Messages()[0];
    }
    // A handler on the route takes precedence over the table: the run view
    // imports into the selected device (and says when none is selected).
    responder.ClearMessageBoxes();
    Command(36107);
    for (const std::string& text : Messages())
        EXPECT_FALSE(Contains(text, "not available yet")) << text;
}

TEST_F(MenuBarTest, UpdateHandlersEnableAndCheckAsTheStateSays)
{
    struct Expect {
        UINT nID;
        bool enabled;
        bool checked;
    };
    struct Case {
        const char* name;
        std::vector<std::string> words;
        bool withProject;
        bool supervisor;
        std::vector<Expect> items;
    };
    const Case cases[] = {
        {"no project",
         {"/nodoc"},
         false,
         false,
         {{57600, true, false},
          {57601, true, false},
          {32796, false, false},
          {32797, false, false},
          {32818, true, false},
          {36173, false, false},
          {36174, false, false},
          {32780, true, true},
          {32781, true, false},
          {36329, true, true},
          {59392, true, true},
          {57616, false, false},
          {36147, false, false}}},
        {"supervisor", {"/nodoc"}, false, true, {{32780, true, false}}},
        {"project open",
         {"/nodoc"},
         true,
         false,
         // The project's own New Report and Graph Property; its Setup
         // Device... wants a device, which the project has not.
         {{57600, false, false},
          {57601, false, false},
          {32818, true, false},
          {32796, true, false},
          {32822, true, false},
          {32778, false, false},
          {36442, true, false}}},
        {"report only",
         {"/reportonly"},
         false,
         false,
         {{57600, false, false}, {57601, false, false}, {32796, true, false}, {32797, true, false},
          {32818, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(c.words));
        if (c.withProject)
            OpenProject();
        app->SetSupervisorMode(c.supervisor);
        for (const Expect& e : c.items) {
            QAction* item = Item(e.nID);
            ASSERT_NE(item, nullptr) << e.nID;
            EXPECT_EQ(item->isEnabled(), e.enabled) << e.nID;
            EXPECT_EQ(item->isChecked(), e.checked) << e.nID;
        }
        EndApp();
        FillProgramFolder();
    }
}

TEST_F(MenuBarTest, TheNavigationPanelDiagnosticWindowAndMainToolbarToggleWithTheirCheckMarks)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    struct Case {
        UINT nID;
        CControlBar* bar;
    };
    auto& hooks = static_cast<CAppMainFrameHooks&>(GetMainFrameHooks());
    const Case cases[] = {{CMainFrame::ID_VIEW_NAV_PANEL, Frame().GetPanel(CMainFrame::kPanelNavigation)},
                          {CMainFrame::ID_VIEW_DIAG_WINDOW, hooks.GetDiagOutputBar()},
                          {CMainFrame::ID_VIEW_MAIN_TOOLBAR, &Frame().GetMainToolBar()}};
    for (const Case& c : cases) {
        ASSERT_NE(c.bar, nullptr);
        for (int nTurn = 0; nTurn < 2; ++nTurn) {
            const bool bWasVisible = c.bar->IsWindowVisible() != FALSE;
            Item(c.nID)->trigger();
            EXPECT_EQ(c.bar->IsWindowVisible() != FALSE, !bWasVisible) << c.nID;
            EXPECT_EQ(Item(c.nID)->isChecked(), !bWasVisible) << c.nID;
        }
    }
}

// Ctrl+Alt+O on the main window does what the View item does, check mark
// included.
TEST_F(MenuBarTest, CtrlAltOTogglesTheDiagnosticWindowAsItsViewItemDoes)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CControlBar* bar = static_cast<CAppMainFrameHooks&>(GetMainFrameHooks()).GetDiagOutputBar();
    ASSERT_NE(bar, nullptr);
    QWidget* window = Frame().m_hWnd;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return window->isActiveWindow(); }));
    for (int nTurn = 0; nTurn < 2; ++nTurn) {
        const bool bWasVisible = bar->IsWindowVisible() != FALSE;
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(PumpUntil([&] { return (bar->IsWindowVisible() != FALSE) != bWasVisible; })) << nTurn;
        EXPECT_EQ(Item(CMainFrame::ID_VIEW_DIAG_WINDOW)->isChecked(), !bWasVisible) << nTurn;
    }
}

TEST_F(MenuBarTest, TheMainMenuHidesAndComesBack)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CAppProfile& profile = GetAppProfile();
    Item(CMainFrame::ID_VIEW_MAIN_MENU)->trigger();
    EXPECT_EQ(Frame().GetMenu(), nullptr);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(profile.m_bMenu, 0);

    // Opening a project shows its menu; the frame hides it again.
    OpenProject();
    EXPECT_NE(Frame().GetMenu(), nullptr);
    GetMainFrameHooks().HideMainMenuAgain(Frame());
    EXPECT_EQ(Frame().GetMenu(), nullptr);

    Command(CMainFrame::ID_RESTORE_MAIN_MENU);
    ASSERT_NE(Frame().GetMenu(), nullptr);
    EXPECT_TRUE(Titles().contains("&Project"));
    EXPECT_EQ(profile.m_bMenu, 1);
    // Restoring a shown menu changes nothing.
    Command(CMainFrame::ID_RESTORE_MAIN_MENU);
    EXPECT_TRUE(Titles().contains("&Project"));
    EXPECT_EQ(profile.m_bMenu, 1);
}

TEST_F(MenuBarTest, AMenuTheUserHidStaysHiddenAtTheNextStartUntilRestored)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    Command(CMainFrame::ID_VIEW_MAIN_MENU);
    Frame().SendMessage(WM_CLOSE);
    EndApp();
    EXPECT_TRUE(Contains(ReadText(SettingsPath()), "Menu=0")) << ReadText(SettingsPath());

    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_EQ(Frame().GetMenu(), nullptr);
    Command(CMainFrame::ID_RESTORE_MAIN_MENU);
    EXPECT_EQ(Frame().GetMenu(), Frame().GetDefaultMenu());
    EXPECT_EQ(GetAppProfile().m_bMenu, 1);
}

TEST_F(MenuBarTest, ScreenshotOfTheMainWindowWithItsMenuBar)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    OpenProject();
    QWidget* window = Frame().m_hWnd;
    window->resize(1000, 640);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_TRUE(quorix_test::SaveScreenshot(window, "main-window-menu-bar.png"));

    // The pop-ups as they open, with their update handlers run.
    struct Popup {
        UINT nItem;
        const char* file;
    };
    for (const Popup& p : {Popup{57600, "menu-file.png"}, Popup{35968, "menu-project.png"},
                           Popup{36401, "menu-advanced.png"}}) {
        ASSERT_NE(Item(p.nItem), nullptr) << p.nItem;
        QMenu* popup = nullptr;
        MenuBarFindItem(Bar(), p.nItem, &popup);
        popup->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(popup, p.file)) << p.file;
    }
}

} // namespace

namespace {

// The project menu's device commands reach the project: Add and Replace
// say that the project setup wizard is not there yet and change nothing; the
// Enable/Disable item names what it will do to the selected device.
TEST_F(MenuBarTest, TheDeviceCommandsOfTheProjectMenuReachTheProject)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    OpenProject();
    // Both open the project setup wizard; closed at once, it adds nothing.
    for (UINT nID : {CQuorixDoc::kCmdAddDevice, CQuorixDoc::kCmdReplaceDevice}) {
        responder.ClearMessageBoxes();
        CString caption;
        responder.ExpectWindow([&caption](CWnd& window) {
            window.GetWindowText(caption);
            CUserInput::Press(window, IDCANCEL);
        });
        Command(nID);
        EXPECT_EQ(responder.PendingWindowActions(), 0) << nID;
        EXPECT_EQ(caption, " Setup Device Wizard") << nID;
        EXPECT_TRUE(Messages().empty()) << nID;
    }
    QAction* toggle = Item(CQuorixDoc::kCmdToggleDevice);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text().toStdString(), "&Disable Device...");
    EXPECT_TRUE(toggle->isEnabled());
    // No device is selected in a project without devices.
    responder.ClearMessageBoxes();
    Command(CQuorixDoc::kCmdToggleDevice);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Contains(DiagText(), "Invalid device index."));
    EndApp();
}

} // namespace
