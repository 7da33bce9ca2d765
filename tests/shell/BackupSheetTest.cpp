// The Backup/Restore sheet and the commands that open it: the backup page
// showing each stored schedule and giving back what the user chose, the
// restore page, the project's Backup command running a backup, and both
// restore commands restoring into the Users folder. Screenshots of the two
// pages are saved in the test's working folder.

#include "tests/support/ShellTest.h"

#include "datasrc/QDBArchive.h"
#include "project/CQuorixDoc.h"
#include "shell/BackupCommands.h"
#include "shell/CBackupSht.h"
#include "shell/CQPRDocMsgDlg.h"
#include "shell/CShellProjectServices.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int IDC_COUNT = 1163;
constexpr int IDC_DAYS = 1169;
constexpr int IDC_MINUTES = 1173;
constexpr int IDC_TIME = 1160;
constexpr int IDC_FOLDER = 1165;
constexpr int IDC_PROJECT = 1137;
constexpr int IDC_NONE = 1168;
constexpr int IDC_DAILY = 1157;
constexpr int IDC_EVERY_MINUTES = 1161;
constexpr int IDC_ALL = 1171;
constexpr int IDC_RESTORE_PATH = 1161;

class BackupSheetTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetProjectServices(&services);
        fs::create_directories(home / "proj");
        CCoreTempDir::WriteFile(home / "proj/Lake.qpr", "project");
        fs::create_directories(home / "proj/Lake.Data/2024/03");
        CCoreTempDir::WriteFile(home / "proj/Lake.Data/2024/03/a.qdt", "march data");
    }
    void TearDown() override
    {
        SetProjectServices(nullptr);
        ShellTest::TearDown();
    }

    static bool Shown(CWnd& page, int nID) { return page.GetDlgItem(nID)->IsWindowVisible() != FALSE; }
    static CString Text(CWnd& page, int nID)
    {
        CString text;
        page.GetDlgItemText(nID, text);
        return text;
    }

    CCoreTempDir home;
    CCoreTestShell shell;
    CScriptedResponder responder;
    CShellProjectServices services;
};

TEST_F(BackupSheetTest, TheBackupPageShowsOnlyTheControlsOfTheStoredKind)
{
    const int weekly = static_cast<int>(CTime(2024, 3, 13, 6, 30, 0).GetTime());
    const struct {
        const char* what;
        int nKind;
        int nValue;
        const char* count;
        bool bCount, bDays, bMinutes, bTime;
        int nKindBack;
        int nValueBack;
    } cases[] = {
        {"remind every 7 days", 1, 604800, "7", true, true, false, false, 1, 604800},
        {"every 30 minutes", 5, 1800, "30", true, false, true, false, 5, 1800},
        {"weekly", 3, weekly, "7", false, false, false, true, 3, weekly},
        {"none", 0, 0, "7", false, false, false, false, 0, 0},
        {"a kind the page does not offer", 4, weekly, "7", false, false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBackupSheetData data;
        data.strProject = "/srv/projects/Lake.qpr";
        data.strFolder = "/mnt/backup";
        data.nKind = c.nKind;
        data.nValue = c.nValue;
        data.nScope = 1;
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CBackupSht&>(window);
            EXPECT_STREQ(sheet.GetTitle(), "Backup/Restore Data");
            ASSERT_EQ(sheet.GetPageCount(), 1);
            EXPECT_STREQ(sheet.GetPage(0)->GetTabCaption(), "Backup Quorix Project");
            CWnd& page = sheet.m_BackupPg;
            EXPECT_STREQ(Text(page, IDC_PROJECT), "/srv/projects/Lake.qpr");
            EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT)->IsWindowEnabled());
            EXPECT_STREQ(Text(page, IDC_FOLDER), "/mnt/backup");
            EXPECT_EQ(Shown(page, IDC_COUNT), c.bCount);
            if (c.bCount) {
                EXPECT_STREQ(Text(page, IDC_COUNT), c.count);
            }
            EXPECT_EQ(Shown(page, IDC_DAYS), c.bDays);
            EXPECT_EQ(Shown(page, IDC_MINUTES), c.bMinutes);
            EXPECT_EQ(Shown(page, IDC_TIME), c.bTime);
            EXPECT_FALSE(Shown(page, 1300));
            if (c.nKind == 1) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "backup-page.png"));
            }
            CUserInput::Press(sheet, IDOK);
        });
        EXPECT_EQ(RunBackupSheet(data, nullptr), IDOK);
        EXPECT_EQ(data.nKind, c.nKindBack);
        EXPECT_EQ(data.nValue, c.nValueBack);
        EXPECT_EQ(data.nScope, 1);
    }
}

TEST_F(BackupSheetTest, BackupNowGivesBackWhatTheUserChose)
{
    const struct {
        const char* what;
        std::function<void(CWnd&)> choose;
        int nKind;
        int nValue;
    } cases[] = {
        {"every 15 minutes",
         [](CWnd& page) {
             CUserInput::SetCheck(page, IDC_EVERY_MINUTES, BST_CHECKED);
             CUserInput::Type(page, IDC_COUNT, "15");
         },
         5, 900},
        // Daily chosen for the first time starts at today's midnight.
        {"daily", [](CWnd& page) { CUserInput::SetCheck(page, IDC_DAILY, BST_CHECKED); }, 2,
         static_cast<int>(CTime(CTime::GetCurrentTime().GetYear(), CTime::GetCurrentTime().GetMonth(),
                                CTime::GetCurrentTime().GetDay(), 0, 0, 0)
                              .GetTime())},
        {"none", [](CWnd& page) { CUserInput::SetCheck(page, IDC_NONE, BST_CHECKED); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBackupSheetData data;
        data.nKind = 1;
        data.nValue = 604800;
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CBackupSht&>(window);
            CWnd& page = sheet.m_BackupPg;
            c.choose(page);
            CUserInput::Type(page, IDC_FOLDER, "/mnt/usb/lake");
            CUserInput::SetCheck(page, IDC_ALL, BST_CHECKED);
            CUserInput::Press(page, CBackupPg::IDC_BACKUP_NOW);
        });
        EXPECT_EQ(RunBackupSheet(data, nullptr), CBackupSht::kBackupNow);
        EXPECT_EQ(data.nKind, c.nKind);
        EXPECT_EQ(data.nValue, c.nValue);
        EXPECT_EQ(data.nScope, 2);
        EXPECT_STREQ(data.strFolder, "/mnt/usb/lake");
    }
}

TEST_F(BackupSheetTest, TheProjectsBackupCommandSavesTheSettingsAndBacksUpNow)
{
    CQuorixDoc doc;
    const std::string project = home / "proj/Lake.qpr";
    doc.SetPathName(project.c_str(), FALSE);
    const std::string backupFolder = home / "usb";
    responder.ExpectWindow([&](CWnd& window) {
        CWnd& page = static_cast<CBackupSht&>(window).m_BackupPg;
        CUserInput::Type(page, IDC_FOLDER, backupFolder.c_str());
        CUserInput::SetCheck(page, IDC_ALL, BST_CHECKED);
        CUserInput::Press(page, CBackupPg::IDC_BACKUP_NOW);
    });
    doc.OnBackup();
    EXPECT_STREQ(doc.m_DataBackup.GetBackupFolder(), backupFolder.c_str());
    EXPECT_EQ(doc.m_DataBackup.GetDataScope(), 2);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Backup successful."}));
    EXPECT_TRUE(fs::exists(backupFolder + "/Lake.qpr"));
    EXPECT_EQ(CCoreTempDir::ReadFile(backupFolder + "/Lake.Data/2024/03/a.qdt"), "march data");
}

TEST_F(BackupSheetTest, TheRestorePageRestoresTheChosenProjectIntoTheUsersFolder)
{
    const std::string project = home / "proj/Lake.qpr";
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CBackupSht&>(window);
        ASSERT_EQ(sheet.GetPageCount(), 1);
        EXPECT_STREQ(sheet.GetPage(0)->GetTabCaption(), "Restore Quorix Project");
        CUserInput::Type(sheet.m_RestorePg, IDC_RESTORE_PATH, project.c_str());
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "restore-page.png"));
        CUserInput::Press(sheet.m_RestorePg, CRestorePg::IDC_RESTORE_NOW);
    });
    EXPECT_TRUE(RunRestoreCommand(nullptr));
    const std::string users = GetUsersFolder().GetString();
    EXPECT_EQ(CCoreTempDir::ReadFile(users + "Lake.qpr"), "project");
    EXPECT_EQ(CCoreTempDir::ReadFile(users + "Lake.Data/2024/03/a.qdt"), "march data");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Restore successful."}));

    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, IDCANCEL); });
    EXPECT_FALSE(RunRestoreCommand(nullptr));
    EXPECT_EQ(shell.boxes.size(), 1u);
}

TEST_F(BackupSheetTest, RestoreDatabaseRestoresTheChosenArchive)
{
    const std::string archive = home / "lake.qdb";
    ASSERT_TRUE(PackQDBArchive((home / "proj/Lake.qpr").c_str(), {}, archive.c_str()));
    CString title;
    CString filter;
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        auto& files = static_cast<CFileDialog&>(dialog);
        title = files.m_ofn.lpstrTitle;
        filter = files.GetFilter();
        files.SetChosenPaths({CString(archive.c_str())});
        return IDOK;
    });
    // The packed project file lies outside any Users folder: refused.
    EXPECT_FALSE(RunRestoreDatabaseCommand(nullptr));
    EXPECT_STREQ(title, "Restore Quorix Database");
    EXPECT_STREQ(filter, "Quorix qdb files (*.qdb)|*.qdb|All Files (*.*)|*.*||");
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[1], "Restore fail!");

    const std::string old = home / "old/Users/Pond.qpr";
    fs::create_directories(home / "old/Users");
    CCoreTempDir::WriteFile(old, "pond");
    ASSERT_TRUE(PackQDBArchive(old.c_str(), {}, archive.c_str()));
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(archive.c_str())});
        return IDOK;
    });
    EXPECT_TRUE(RunRestoreDatabaseCommand(nullptr));
    EXPECT_EQ(CCoreTempDir::ReadFile(std::string(GetUsersFolder().GetString()) + "Pond.qpr"), "pond");
}

} // namespace

namespace {

// The main frame's backup step reaches the document: a due scheduled
// backup runs once the project has finished opening and is ready, without
// asking anyone, and is due again only at its next time.
TEST_F(BackupSheetTest, TheDocumentRunsItsScheduledBackupOnceReadyAndDue)
{
    CQuorixDoc doc;
    const std::string project = home / "proj/Lake.qpr";
    doc.SetPathName(project.c_str(), FALSE);
    const std::string backupFolder = home / "nightly/";
    CDataBackup& backup = doc.m_DataBackup;
    backup.SetBackupFolder(backupFolder.c_str());
    backup.SetDataScope(2);
    const CTime now = CTime::GetCurrentTime();
    backup.GetSchedule().SetSchedule(CScheduler::kKindDaily, static_cast<int>(now.GetTime()));
    backup.GetSchedule().CalcNextTimeAt(CTime(now.GetTime() - 2 * 86400), 0); // missed two days ago

    const struct {
        const char* what;
        BOOL bDoneInit;
        BOOL bReady;
        bool bCopied;
    } steps[] = {
        {"still opening", FALSE, TRUE, false},
        {"not ready", TRUE, FALSE, false},
        {"ready and due", TRUE, TRUE, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        doc.m_bDoneInit = step.bDoneInit;
        backup.SetReady(step.bReady);
        doc.CheckScheduledBackup();
        EXPECT_EQ(fs::exists(backupFolder + "Lake.Data/2024/03/a.qdt"), step.bCopied);
    }
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_GT(backup.GetSchedule().GetNextTime(), now);
    EXPECT_FALSE(backup.GetSchedule().IsDue(now));
}

} // namespace

namespace {

// A due reminder copies nothing: the project's message dialog says so with
// OK alone and stays up until the user has seen it.
TEST_F(BackupSheetTest, ADueReminderStaysUpWithOKAlone)
{
    CQuorixDoc doc;
    doc.SetPathName((home / "proj/Lake.qpr").c_str(), FALSE);
    doc.m_bDoneInit = TRUE;
    CDataBackup& backup = doc.m_DataBackup;
    const std::string backupFolder = home / "reminded/";
    backup.SetBackupFolder(backupFolder.c_str());
    backup.SetReady(TRUE);
    const CTime now = CTime::GetCurrentTime();
    // Seven days counted from a start an hour before a week ago.
    backup.GetSchedule().SetStartTime(CTime(now.GetTime() - 7 * 86400 - 3600));
    backup.GetSchedule().CalcNextTimeAt(CTime(now.GetTime() - 7 * 86400), 0);
    ASSERT_TRUE(backup.GetSchedule().IsDue(now));

    doc.CheckScheduledBackup();
    auto* dialog = dynamic_cast<CQPRDocMsgDlg*>(doc.m_pMsgDlg.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_STREQ(dialog->GetText(), "Backup reminder.");
    EXPECT_TRUE(dialog->GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(dialog->GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_TRUE(quorix_test::SaveScreenshot(dialog->m_hWnd, "backup-reminder.png"));
    EXPECT_FALSE(fs::exists(backupFolder));
    EXPECT_FALSE(backup.GetSchedule().IsDue(now));
}

} // namespace
