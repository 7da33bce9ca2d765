// The application object's commands in the running program: supervisor
// confirmation, Lock and Set Password, the recent-report list kept across
// runs, the folders, user guide and web sites handed to the desktop, the
// library files for other systems, the Z-Node FR node file and the about
// box (with a screenshot for a person to look at).

#include "QuorixAppFixture.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/CMenu.h"
#include "programming/znode/CZNodeFRVerificationDlg.h"
#include "project/CProjectServices.h"
#include "settings/CAppCfg.h"
#include "shell/CAboutDlg.h"
#include "widgets/DesktopOpener.h"
#include "shell/CRemoteAccess.h"
#include "settings/CAppProfile.h"
#include "tests/sim/PtyPair.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "shell/CDataDoc.h"
#include "shell/CDataView.h"
#include "tests/datasrc/DataFileReaders.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/EventWait.h"
#include "tests/support/ProgramRunner.h"

#include <QShortcut>

#include <QAction>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QProcess>
#include <QCoreApplication>

#include <csignal>

namespace {

constexpr int IDC_PASSWORD = 1727;
constexpr int IDC_NEW_PASSWORD = 1731;
constexpr int IDC_CONFIRM_PASSWORD = 1734;
constexpr int IDC_CHECK = 977;
constexpr int IDC_CANCEL = 1000;

// Records what the program asks the desktop to open.
class CRecordingOpener : public CDesktopOpener {
public:
    CRecordingOpener() { SetDesktopOpener(this); }
    ~CRecordingOpener() override { SetDesktopOpener(nullptr); }
    bool Open(const QUrl& url) override
    {
        urls.push_back(url);
        return true;
    }
    std::vector<QUrl> urls;
};

CScriptedResponder::WindowAction TypePassword(const char* password)
{
    return [password](CWnd& window) {
        CUserInput::Type(window, IDC_PASSWORD, password);
        CUserInput::Press(window, IDC_CHECK);
    };
}

// A wrong password is told and may be retried; the user gives up.
CScriptedResponder::WindowAction TypeWrongPasswordAndCancel(const char* password)
{
    return [password](CWnd& window) {
        CUserInput::Type(window, IDC_PASSWORD, password);
        CUserInput::Press(window, IDC_CHECK);
        CUserInput::Press(window, IDC_CANCEL);
    };
}

CScriptedResponder::CommonDialogAction Choose(const std::string& path)
{
    return [path](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
        return IDOK;
    };
}

class AppCommandsTest : public QuorixAppTest {
protected:
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    void Command(UINT nID) { Frame().SendMessage(WM_COMMAND, nID, 0); }
    CAppCfg& AppCfg() { return app->GetSettings().GetAppCfg(); }

    // The pop-up menus of the menu bar, each prepared as for showing.
    std::vector<QMenu*> PreparedPopups()
    {
        std::vector<QMenu*> popups;
        QMenuBar* bar = static_cast<QMainWindow*>(Frame().m_hWnd)->menuBar();
        for (QAction* top : bar->actions()) {
            if (QMenu* popup = top->menu()) {
                Q_EMIT popup->aboutToShow();
                popups.push_back(popup);
            }
        }
        return popups;
    }

    // The entries of a recent-file list as its pop-up menu shows them.
    std::vector<std::string> MenuEntries(UINT nFirstID)
    {
        for (QMenu* popup : PreparedPopups()) {
            std::vector<std::string> entries;
            const QList<QAction*> items = popup->actions();
            for (int i = 0; i < items.size(); ++i) {
                const UINT nID = CMenu::FromHandle(popup)->GetMenuItemID(i);
                if (nID >= nFirstID && nID < nFirstID + 16)
                    entries.push_back(items[i]->text().toStdString());
            }
            if (!entries.empty())
                return entries;
        }
        return {};
    }

    // Chooses the enabled menu item with the command id, as a user would;
    // false when no pop-up menu of the menu bar holds it.
    bool ChooseMenuItem(UINT nID)
    {
        for (QMenu* popup : PreparedPopups()) {
            const QList<QAction*> items = popup->actions();
            for (int i = 0; i < items.size(); ++i) {
                if (CMenu::FromHandle(popup)->GetMenuItemID(i) == nID && items[i]->isEnabled()) {
                    items[i]->trigger();
                    return true;
                }
            }
        }
        return false;
    }

    CRecordingOpener opener;
};

TEST_F(AppCommandsTest, ConfirmSupervisorAcceptsTheRightPasswordAndRefusesTheWrongOne)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    struct Case {
        const char* name;
        const char* stored;
        bool supervisorMode;
        const char* typed; // null: no dialog may be shown
        bool confirmed;
    };
    const Case cases[] = {
        {"no password set", "", false, nullptr, true},
        {"supervisor mode on", "Tide-42", true, nullptr, true},
        {"right password", "Tide-42", false, "Tide-42", true},
        {"other case", "Tide-42", false, "tide-42", false},
        {"trailing blank", "Tide-42", false, "Tide-42 ", false},
        {"prefix", "Tide-42", false, "Tide", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AppCfg().SetSupervisorPassword(c.stored));
        app->SetSupervisorMode(c.supervisorMode);
        if (c.typed != nullptr)
            responder.ExpectWindow(c.confirmed ? TypePassword(c.typed) : TypeWrongPasswordAndCancel(c.typed));
        EXPECT_EQ(app->ConfirmSupervisor() != FALSE, c.confirmed);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        // A confirmation lets one command through; the mode stays.
        EXPECT_EQ(app->IsSupervisorMode() != FALSE, c.supervisorMode);
    }
    // The project's supervisor check goes through it and tells a refusal.
    app->SetSupervisorMode(FALSE);
    responder.ClearMessageBoxes();
    responder.ExpectWindow(TypeWrongPasswordAndCancel("nope"));
    EXPECT_FALSE(GetProjectServices().ConfirmSupervisor());
    ASSERT_FALSE(Messages().empty());
    EXPECT_TRUE(Contains(Messages().back(), "This operation requires supervisor mode.")) << Messages().back();
}

// The system's stop signal closes an open project although a supervisor
// password is set: nobody is asked for it, and the program ends.
TEST_F(AppCommandsTest, AStopSignalClosesTheProjectWithoutAskingForThePassword)
{
    const fs::path project = MakeProject("Stopped.qpr");
    ASSERT_TRUE(Start({project.string()}));
    ASSERT_EQ(ProjectCount(), 1);
    ASSERT_TRUE(AppCfg().SetSupervisorPassword("Tide-42"));

    ASSERT_EQ(std::raise(SIGTERM), 0);
    quorix_test::WaitUntil([&] { return ProjectCount() == 0; }, 30000);
    EXPECT_EQ(ProjectCount(), 0) << "the stop signal left the project open";
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(responder.MessageTexts().empty()) << responder.MessageTexts().front().GetString();
}

TEST_F(AppCommandsTest, LockEntersSupervisorModeWithThePasswordAndLeavesItAtOnce)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    ASSERT_TRUE(AppCfg().SetSupervisorPassword("Tide-42"));

    responder.ExpectWindow(TypeWrongPasswordAndCancel("Tide-41"));
    Command(CQuorixApp::ID_LOCK);
    EXPECT_FALSE(app->IsSupervisorMode());

    responder.ExpectWindow(TypePassword("Tide-42"));
    Command(CQuorixApp::ID_LOCK);
    EXPECT_TRUE(app->IsSupervisorMode());

    // Leaving asks nothing (any window now would be a fault of the test).
    Command(CQuorixApp::ID_LOCK);
    EXPECT_FALSE(app->IsSupervisorMode());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

TEST_F(AppCommandsTest, SetPasswordReplacesTheStoredPasswordAfterTheCurrentOneIsGiven)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    ASSERT_TRUE(AppCfg().SetSupervisorPassword("Tide-42"));
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, IDC_PASSWORD, "Tide-42");
        CUserInput::Type(window, IDC_NEW_PASSWORD, "Reef-7");
        CUserInput::Type(window, IDC_CONFIRM_PASSWORD, "Reef-7");
        CUserInput::Press(window, IDC_CHECK);
    });
    Command(CQuorixApp::ID_SET_PASSWORD);
    EXPECT_STREQ(AppCfg().GetSupervisorPassword(), "Reef-7");

    // A wrong current password changes nothing.
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, IDC_PASSWORD, "Tide-42");
        CUserInput::Type(window, IDC_NEW_PASSWORD, "Sand-1");
        CUserInput::Type(window, IDC_CONFIRM_PASSWORD, "Sand-1");
        CUserInput::Press(window, IDC_CHECK);
        CUserInput::Press(window, IDC_CANCEL);
    });
    Command(CQuorixApp::ID_SET_PASSWORD);
    EXPECT_STREQ(AppCfg().GetSupervisorPassword(), "Reef-7");
}

TEST_F(AppCommandsTest, TheRecentReportListIsSavedAtExitAndRestoredAtStart)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const std::string folder = UsersFolder().string();
    for (const char* name : {"june.qrp", "july.QRP", "not-a-report.txt", "august.qrp", "june.qrp"})
        app->AddToRecentFileList((folder + "/" + name).c_str());
    CRecentFileList* list = app->GetReportMRUList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(MenuEntries(CQuorixApp::ID_RECENT_REPORT_FIRST).size(), 3u);
    // Projects do not join the report list.
    app->AddToRecentFileList((folder + "/Lake.qpr").c_str());
    EXPECT_EQ(list->GetCount(), 3);
    EndApp();

    ASSERT_TRUE(Start({"/nodoc"}));
    list = app->GetReportMRUList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_STREQ((*list)[0], (folder + "/june.qrp").c_str());
    EXPECT_STREQ((*list)[1], (folder + "/august.qrp").c_str());
    EXPECT_STREQ((*list)[2], (folder + "/july.QRP").c_str());
    const std::vector<std::string> entries = MenuEntries(CQuorixApp::ID_RECENT_REPORT_FIRST);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(Contains(entries[0], "&1 ") && Contains(entries[0], "june.qrp")) << entries[0];
    EXPECT_LE(entries[1].size(), 3u + CQuorixApp::kReportMRUDisplayLength) << entries[1];

    // Choosing an entry while report windows are missing says so and keeps
    // the entry.
    responder.ClearMessageBoxes();
    Command(CQuorixApp::ID_RECENT_REPORT_FIRST + 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Report windows are not available yet in this version."});
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(AppCommandsTest, RecentProjectsCannotBeChosenWhileAProjectIsOpen)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path lake = MakeProject("Lake.qpr");
    const fs::path river = MakeProject("River.qpr");
    app->AddToRecentFileList(river.c_str());
    ASSERT_NE(app->OpenDocumentFile(lake.c_str()), nullptr);

    QMenuBar* bar = static_cast<QMainWindow*>(Frame().m_hWnd)->menuBar();
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    Q_EMIT file->aboutToShow();
    int nEntries = 0;
    const QList<QAction*> items = file->actions();
    for (int i = 0; i < items.size(); ++i) {
        const UINT nID = CMenu::FromHandle(file)->GetMenuItemID(i);
        if (nID < ID_FILE_MRU_FILE1 || nID > ID_FILE_MRU_FILE16)
            continue;
        ++nEntries;
        EXPECT_FALSE(items[i]->isEnabled()) << items[i]->text().toStdString();
    }
    EXPECT_EQ(nEntries, 2);
}

TEST_F(AppCommandsTest, FolderCommandsAskTheDesktopForTheFoldersLocalAddress)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    struct Case {
        UINT nID;
        const char* folder;
        const char* missing;
    };
    const Case cases[] = {
        {CQuorixApp::ID_OPEN_SYSTEM_FOLDER, "System", "Missing System folder '%s'."},
        {CQuorixApp::ID_OPEN_TMP_FOLDER, "~tmp", "Missing Tmp folder '%s'."},
        {CQuorixApp::ID_OPEN_USERS_FOLDER, "Users", "Missing Users folder '%s'."},
    };
    for (const Case& c : cases) {
        const fs::path folder = home.Path() / c.folder;
        opener.urls.clear();
        responder.ClearMessageBoxes();
        Command(c.nID);
        ASSERT_EQ(opener.urls.size(), 1u) << c.folder;
        EXPECT_TRUE(opener.urls[0].isLocalFile());
        EXPECT_EQ(fs::path(opener.urls[0].toLocalFile().toStdString()), folder / "") << c.folder;
        EXPECT_TRUE(Messages().empty());

        fs::rename(folder, home.Path() / "moved");
        opener.urls.clear();
        Command(c.nID);
        EXPECT_TRUE(opener.urls.empty()) << c.folder;
        CString expected;
        expected.Format(c.missing, (folder.string() + "/").c_str());
        EXPECT_EQ(Messages(), std::vector<std::string>{expected.GetString()});
        fs::rename(home.Path() / "moved", folder);
    }
}

TEST_F(AppCommandsTest, UserGuideAndWebSitesGoToTheDesktopAndOnlyWebAddressesAreOpened)
{
    std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\nOlmaWebsiteURL=file:///usr/bin/xterm\n";
    ASSERT_TRUE(Start({"/nodoc"}));

    Command(CQuorixApp::ID_USER_GUIDE);
    EXPECT_TRUE(opener.urls.empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Contains(Messages()[0], "Missing user guide file '")) << Messages()[0];
    std::ofstream(home.Path() / CQuorixApp::kUserGuideName) << "%PDF-1.4\n";
    Command(CQuorixApp::ID_CONTEXT_HELP);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(QString::fromStdString(
                                  (home.Path() / CQuorixApp::kUserGuideName).string())));

    opener.urls.clear();
    responder.ClearMessageBoxes();
    Command(CQuorixApp::ID_MAKER_WEBSITE);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl("https://www.korvane.example/"));
    Command(CQuorixApp::ID_OLMA_WEBSITE);
    EXPECT_EQ(opener.urls.size(), 1u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Contains(Messages()[0], "'file:///usr/bin/xterm' of the settings is not an http or https address"))
        << Messages()[0];
}

// The desktop's own opener (xdg-open, here a stand-in on PATH): a desktop
// with no program for the address answers after the command has returned,
// and the user is then told; an address the desktop took says nothing.
TEST_F(AppCommandsTest, ACommandTheDesktopHasNoProgramForSaysSo)
{
    SetDesktopOpener(nullptr);
    const fs::path bin = home.Path() / "desktop-bin";
    fs::create_directories(bin);
    const fs::path asked = home.Path() / "asked.txt";
    const fs::path script = bin / "xdg-open";
    // Exit status 3: xdg-open found no program for the address.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << asked.string() << "'\nexit \"$(cat '"
                          << (home.Path() / "status").string() << "')\"\n";
    fs::permissions(script, fs::perms::owner_all);
    CScopedEnv path("PATH", bin.string() + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : ""));
    ASSERT_TRUE(Start({"/nodoc"}));
    std::ofstream(home.Path() / CQuorixApp::kUserGuideName) << "%PDF-1.4\n";

    struct Case {
        UINT nID;
        int nStatus;
        const char* told;  // null: nothing
    };
    const Case cases[] = {
        {CQuorixApp::ID_OPEN_USERS_FOLDER, 3, "No file manager of the desktop opened the folder '"},
        {CQuorixApp::ID_MAKER_WEBSITE, 3, "No web browser of the desktop opened 'https://"},
        {CQuorixApp::ID_USER_GUIDE, 3, "A PDF viewer is needed to read it."},
        {CQuorixApp::ID_USER_GUIDE, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        std::ofstream(home.Path() / "status") << c.nStatus << "\n";
        fs::remove(asked);
        responder.ClearMessageBoxes();
        ASSERT_TRUE(ChooseMenuItem(c.nID));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(asked); }, 10000));
        if (c.told != nullptr) {
            ASSERT_TRUE(WaitFor([&] { return !Messages().empty(); }, 10000));
            EXPECT_TRUE(Contains(Messages()[0], c.told)) << Messages()[0];
            continue;
        }
        // The opener's end is awaited before it is known that nothing is told.
        QCoreApplication::processEvents();
        ASSERT_TRUE(WaitFor([&] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 10000));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
}

// Help > User's Guide as the program runs from the build tree: the data
// shipped beside the executable is looked at (as main() turns it on), the
// program folder holds no guide of its own, and the guide the build made
// from docs/user is handed to the desktop.
TEST_F(AppCommandsTest, UserGuideFromTheHelpMenuOpensTheGuideTheBuildShipped)
{
    struct ShippedDataBesideExecutable {
        ShippedDataBesideExecutable() { SetShippedDataBesideExecutable(true); }
        ~ShippedDataBesideExecutable() { SetShippedDataBesideExecutable(false); }
    } besideExecutable;
    ASSERT_TRUE(Start({"/nodoc"}));
    ASSERT_FALSE(fs::exists(home.Path() / CQuorixApp::kUserGuideName));

    ASSERT_TRUE(ChooseMenuItem(CQuorixApp::ID_USER_GUIDE));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(opener.urls.size(), 1u);
    ASSERT_TRUE(opener.urls[0].isLocalFile()) << opener.urls[0].toString().toStdString();
    const fs::path guide = opener.urls[0].toLocalFile().toStdString();
    ASSERT_TRUE(fs::is_regular_file(guide)) << guide;
    EXPECT_EQ(fs::canonical(guide), fs::canonical(fs::path(QUORIX_BIN_DIR) / CQuorixApp::kUserGuideName));

    // Headings of the index page and of pages it lists, in the order of the
    // index.
    const CommandResult text = RunCommand({"pdftotext", guide.string(), "-"}, 60000);
    ASSERT_TRUE(text.Succeeded()) << text.Describe();
    size_t from = 0;
    for (const char* heading : {"User's guide", "Starting Quorix", "Menus", "Threshold alarms", "Report grid view",
                                "Backup and restore"}) {
        const size_t at = text.m_output.find(heading, from);
        ASSERT_NE(at, std::string::npos) << heading << " after offset " << from;
        from = at;
    }
}

TEST_F(AppCommandsTest, LibraryFilesAreWrittenAndAFailedWriteIsNotReportedAsDone)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path out = home.Path() / "export";
    fs::create_directories(out);
    struct Case {
        UINT nID;
        const char* name;
    };
    const Case cases[] = {
        {CQuorixApp::ID_CREATE_PARM_TAB_FILE, "parm.tsv"},   {CQuorixApp::ID_CREATE_DEV_TAB_FILE, "dev.tsv"},
        {CQuorixApp::ID_CREATE_UNIT_CONV_FILE, "unit.csv"},  {CQuorixApp::ID_CREATE_PARM_LIB_FILE, "ParmLib.bin"},
        {CQuorixApp::ID_CREATE_DEV_LIB_FILE, "DevLib.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        responder.ExpectCommonDialog(Choose((out / c.name).string()));
        Command(c.nID);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Done!"});
        ASSERT_TRUE(fs::exists(out / c.name));

        // An existing file is kept when the user says No.
        std::ofstream(out / c.name, std::ios::trunc) << "kept";
        responder.ClearMessageBoxes();
        responder.ExpectCommonDialog(Choose((out / c.name).string()));
        responder.AnswerMessageBox(IDNO);
        Command(c.nID);
        EXPECT_EQ(Messages(), std::vector<std::string>{"File exist.  Do you want to overwrite?"});
        EXPECT_EQ(ReadText(out / c.name), "kept");

        // A file that cannot be written is told as a failure, never done.
        const fs::path nowhere = home.Path() / "no-such-folder" / c.name;
        responder.ClearMessageBoxes();
        responder.ExpectCommonDialog(Choose(nowhere.string()));
        Command(c.nID);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "Fail writing '" + nowhere.string() + "'.");
        for (const std::string& text : Messages())
            EXPECT_NE(text, "Done!");
    }
}

TEST_F(AppCommandsTest, ZNodeVerificationChecksTheNodeFileBeforeAnyVerification)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> messages;
        const char* diag;
    };
    // A good file opens the verification window on its nodes; Exit asks.
    const Case cases[] = {
        {"good", "2001,1\n2002,2\n", {"Found '2' Z-Node FR.  Is this correct?", "Do you want to exit?"}, nullptr},
        {"one bad among good", "2001,1\n2001,248\n2002,2\n",
         {"There are '1' bad entry in the ZNodeFR serial number/modbus address file.  See the diagnostic output "
          "window and fix the problem before continuing."},
         "Bad Z-Node FR Modbus address '248'."},
        {"comments only", "; nothing here\n",
         {"There is no good entry in the ZNodeFR serial number/modbus address file.  Please fix the problem before "
          "continuing."},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path nodes = UsersFolder() / (std::string(c.name) + ".csv");
        std::ofstream(nodes) << c.text;
        responder.ClearMessageBoxes();
        responder.ExpectCommonDialog(Choose(nodes.string()));
        responder.AnswerMessageBox(IDYES);
        int nShownNodes = -1;
        if (c.messages.size() == 2) {
            responder.ExpectWindow([&nShownNodes](CWnd& window) {
                nShownNodes = static_cast<CZNodeFRVerificationDlg&>(window).GetNodeCount();
                CUserInput::Press(window, CZNodeFRVerificationDlg::IDC_EXIT);
            });
            responder.AnswerMessageBox(IDYES);
        }
        Command(CQuorixApp::ID_ZNODE_VERIFICATION);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        if (c.messages.size() == 2) {
            EXPECT_EQ(nShownNodes, 2);
        }
        if (c.diag != nullptr) {
            EXPECT_TRUE(Contains(DiagText(), c.diag)) << DiagText();
        }
    }
    // A node file that is gone by the time it is read.
    responder.ClearMessageBoxes();
    const fs::path gone = UsersFolder() / "gone.csv";
    responder.ExpectCommonDialog(Choose(gone.string()));
    Command(CQuorixApp::ID_ZNODE_VERIFICATION);
    EXPECT_EQ(Messages(), std::vector<std::string>{"File '" + gone.string() + "' does not exist."});
}

TEST_F(AppCommandsTest, PreferencesNeedASupervisorAndWriteTheSettingsOnlyOnOK)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    ASSERT_TRUE(AppCfg().SetSupervisorPassword("Tide-42"));
    fs::remove(SettingsPath());

    // Refused: the sheet is not shown and the user is told why.
    responder.ExpectWindow(TypeWrongPasswordAndCancel("tide-42"));
    Command(CMainFrame::ID_PREFERENCES);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_FALSE(Messages().empty());
    EXPECT_TRUE(Contains(Messages().back(), "This operation requires supervisor mode.")) << Messages().back();

    // Cancelled: nothing is written.
    app->SetSupervisorMode(TRUE);
    responder.ExpectWindow([](CWnd& sheet) { CUserInput::Press(sheet, IDCANCEL); });
    Command(CMainFrame::ID_PREFERENCES);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_FALSE(fs::exists(SettingsPath()));

    // OK writes the settings file at once.
    responder.ExpectWindow([](CWnd& sheet) { CUserInput::Press(sheet, IDOK); });
    Command(CMainFrame::ID_PREFERENCES);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Contains(ReadText(SettingsPath()), "ShowOpeningDialog=")) << ReadText(SettingsPath());
}

// The user's changes on the sheet are made to the settings before OK, as the
// sheet's pages do on OK.
CScriptedResponder::WindowAction ChangeAndPressOK(std::function<void()> change)
{
    return [change](CWnd& sheet) {
        change();
        CUserInput::Press(sheet, IDOK);
    };
}

TEST_F(AppCommandsTest, PreferencesOpenTheRemoteAccessPortAgainWhenItsSettingsChanged)
{
    constexpr int kRemoteCom = 77;
    CPtyPair pair;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    CScopedComPort com(kRemoteCom, pair.EndA());
    ASSERT_TRUE(Start({"/nodoc"}));
    app->SetSupervisorMode(TRUE);
    CAppProfile& profile = app->GetSettings().GetAppProfile();
    auto remoteOwner = [] { return CCommBase::GetPortOwner(kRemoteCom - 1); };
    ASSERT_EQ(remoteOwner(), nullptr);
    CCommBase* frameRemotePort = &Frame().GetRemoteAccess().GetPort();

    struct Case {
        const char* name;
        std::function<void()> change;
        bool bOpenAfter;
    };
    const Case cases[] = {
        {"enabled on the remote port's line",
         [&] {
             profile.m_bEnableRemoteAccess = TRUE;
             profile.m_RemoteAccessPort.SetPortIndex(kRemoteCom - 1);
         },
         true},
        {"another speed: closed and opened again", [&] { profile.m_RemoteAccessPort.SetBaudRate(19200); }, true},
        {"unchanged settings leave the port as it is", [] {}, true},
        {"disabled: closed", [&] { profile.m_bEnableRemoteAccess = FALSE; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ExpectWindow(ChangeAndPressOK(c.change));
        Command(CMainFrame::ID_PREFERENCES);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(Frame().GetRemoteAccess().IsPortOpen() != FALSE, c.bOpenAfter);
        EXPECT_EQ(remoteOwner(), c.bOpenAfter ? frameRemotePort : nullptr);
        if (c.bOpenAfter) {
            EXPECT_EQ(Frame().GetRemoteAccess().GetPort().GetPortInfo().GetBaudRate(), profile.m_RemoteAccessPort.GetBaudRate());
        }
    }
}

// Ctrl+Alt+M and Ctrl+Shift+Alt+M compact the chosen data file: the later
// duplicate goes, the old file stays as the numbered backup; a cancel changes
// nothing.
TEST_F(AppCommandsTest, CompactDataFileRewritesTheChosenFileOrNothingOnCancel)
{
    CTestProject project;
    CStorageTestDataSrc src{1};
    const std::string path = project.Folder() + "0a1b-00000001-00030000-00.qdt";
    ASSERT_TRUE(CDataFile(path.c_str()).Create(src, src.Parm(0)));
    {
        CDataFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CDataFile::OpenWrite, TRUE));
        for (time_t t : {1700000000, 1700000300, 1700000300, 1700000600})
            ASSERT_TRUE(file.WriteRec(Sample(t, 1.5)));
        file.Close();
    }
    ASSERT_TRUE(Start({"/nodoc"}));
    auto pressKeys = [&](const char* keys) {
        for (QShortcut* shortcut : Frame().m_hWnd->findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(QString::fromLatin1(keys))) {
                emit shortcut->activated();
                return true;
            }
        return false;
    };

    bool bAsked = false;
    responder.ExpectCommonDialog([&](CCommonDialog&) {
        bAsked = true;
        return IDCANCEL;
    });
    ASSERT_TRUE(pressKeys("Ctrl+Shift+Alt+M"));
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(StoredTimes(path).size(), 4u);
    EXPECT_FALSE(fs::exists(path + ".000"));

    responder.ExpectCommonDialog(Choose(path));
    ASSERT_TRUE(pressKeys("Ctrl+Alt+M"));
    EXPECT_EQ(StoredTimes(path), (std::vector<LONG>{1700000000, 1700000300, 1700000600}));
    EXPECT_EQ(StoredTimes(path + ".000").size(), 4u);
}

// A data file chosen in Open Project (its prompt offers all files too)
// opens as its chart, as from the command line, and its value axis takes in
// every reading, also those beyond the default range.
TEST_F(AppCommandsTest, ADataFileChosenInOpenProjectOpensAsItsChart)
{
    CTestProject project;
    CStorageTestDataSrc src{1};
    const double values[] = {-12.5, 20.0, 480.25, 75.0};
    {
        CDataStorage storage;
        const time_t first = 1700000000;
        ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime(static_cast<__time64_t>(first)), 1))
            << storage.GetLastError().GetString();
        for (std::size_t k = 0; k < std::size(values); ++k)
            ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), src,
                                          Sample(first + 900 * static_cast<time_t>(k), values[k]), 0));
        storage.CloseAll();
    }
    const std::set<fs::path> written = FilesStartingWith(project.Folder(), "0a1b-");
    ASSERT_EQ(written.size(), 1u);
    const std::string path = written.begin()->string();

    ASSERT_TRUE(Start({"/nodoc"}));
    Frame().MoveWindow(CRect(0, 0, 1000, 640));
    Frame().ShowWindow(SW_SHOW);
    bool bAsked = false;
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        bAsked = true;
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
        return static_cast<int>(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(CQuorixApp::ID_OPEN_PROJECT));
    EXPECT_TRUE(bAsked);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(ProjectCount(), 0);

    CDocTemplate* dataFiles = app->GetDataFileTemplate();
    ASSERT_EQ(dataFiles->GetDocumentCount(), 1);
    POSITION pos = dataFiles->GetFirstDocPosition();
    auto* doc = dynamic_cast<CDataDoc*>(dataFiles->GetNextDoc(pos));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), path);
    POSITION viewPos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CDataView*>(doc->GetNextView(viewPos));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetChart(), nullptr);
    EXPECT_EQ(view->GetChart()->title().toStdString(), "Lake Varn pier station [2587]");
    const QList<QAbstractAxis*> axes = view->GetChart()->axes(Qt::Vertical);
    ASSERT_FALSE(axes.isEmpty());
    auto* axis = qobject_cast<QValueAxis*>(axes.first());
    ASSERT_NE(axis, nullptr);
    auto* series = qobject_cast<QLineSeries*>(view->GetChart()->series().first());
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), static_cast<int>(std::size(values)));
    for (int k = 0; k < series->count(); ++k) {
        EXPECT_EQ(series->at(k).y(), values[k]) << k;
        EXPECT_GE(series->at(k).y(), axis->min()) << k;
        EXPECT_LE(series->at(k).y(), axis->max()) << k;
    }
    CFrameWnd* frame = view->GetParentFrame();
    frame->m_hWnd->resize(860, 480);
    QCoreApplication::processEvents();
    quorix_test::SaveScreenshot(frame->m_hWnd, "OpenProjectDataFileChart.png");
}

// The open-as-data command (no menu carries it; the command routing does)
// asks with the project prompt and reads whatever is chosen as a data file:
// a data file opens as its chart, a project file is refused by the data
// window's own message and opens no project, a cancel opens nothing.
TEST_F(AppCommandsTest, OpenProjectAsDataReadsTheChosenFileAsADataFile)
{
    CTestProject project;
    CStorageTestDataSrc src{1};
    {
        CDataStorage storage;
        const time_t first = 1700000000;
        ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime(static_cast<__time64_t>(first)), 1))
            << storage.GetLastError().GetString();
        ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), src, Sample(first, 4.5), 0));
        storage.CloseAll();
    }
    const std::set<fs::path> written = FilesStartingWith(project.Folder(), "0a1b-");
    ASSERT_EQ(written.size(), 1u);
    const std::string dataPath = written.begin()->string();
    const fs::path projectPath = MakeProject("AsData.qpr");

    ASSERT_TRUE(Start({"/nodoc"}));
    CDocTemplate* dataFiles = app->GetDataFileTemplate();
    struct Case {
        const char* name;
        std::string path; // empty: cancelled
        int nDataDocs;
        const char* message;
    } const cases[] = {
        {"cancelled", "", 0, nullptr},
        {"a data file", dataPath, 1, nullptr},
        {"a project file", projectPath.string(), 1, "Failed to open data file '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        bool bAsked = false;
        responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
            bAsked = true;
            if (c.path.empty())
                return static_cast<int>(IDCANCEL);
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(c.path.c_str())});
            return static_cast<int>(IDOK);
        });
        Command(CQuorixApp::ID_OPEN_PROJECT_AS_DATA);
        EXPECT_TRUE(bAsked);
        EXPECT_EQ(ProjectCount(), 0);
        EXPECT_EQ(dataFiles->GetDocumentCount(), c.nDataDocs);
        if (c.message == nullptr) {
            EXPECT_TRUE(Messages().empty()) << Messages().front();
        } else {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_TRUE(Contains(Messages()[0], c.message)) << Messages()[0];
            EXPECT_TRUE(Contains(Messages()[0], projectPath.string())) << Messages()[0];
        }
    }
    POSITION pos = dataFiles->GetFirstDocPosition();
    CDocument* doc = dataFiles->GetNextDoc(pos);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), dataPath);
}

TEST_F(AppCommandsTest, TheAboutBoxShowsTheVersionAndClosesOnAClick)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CString shown;
    responder.ExpectWindow([&shown](CWnd& window) {
        CWnd* text = window.GetDlgItem(CAboutDlg::IDC_VERSION_TEXT);
        ASSERT_NE(text, nullptr);
        text->GetWindowText(shown);
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "about-box.png"));
        window.SendMessage(WM_LBUTTONDOWN, 0, 0);
    });
    Command(CQuorixApp::ID_ABOUT);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_STREQ(shown, CString("V") + app->GetVersionInfo().Format());
    EXPECT_TRUE(Contains(shown.GetString(), ".")) << shown.GetString();
}

} // namespace
