// The project's backup on demand and on its schedule: the reminder that
// copies nothing, scheduled runs that back up as of the time they were due
// and keep their rhythm when late, and demand backups that restart the
// reminder.

#include "datasrc/CDataBackup.h"

#include "BackupTestSupport.h"
#include "DataSrcTestDoubles.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace backuptest;

class BackupScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = home / "proj/Lake.qpr";
        Write(project, "project file");
        Write(home / "proj/Lake.Data/2024/03/a.qdt", "march");
        Write(home / "proj/Lake.Data/2024/04/a.qdt", "april");
        backupFolder = home / "backup/";
        services.now = CTime(2024, 3, 1, 8, 0, 0);
    }

    CTime Next(const CDataBackup& backup) const { return backup.GetSchedule().GetNextTime(); }

    CCoreTempDir home;
    CCoreTestShell shell;
    CScopedTimeZone zone{"Europe/Berlin"};
    datasrctest::CTestAcquisitionServices services;
    CFakeMessageWindow window;
    std::string project;
    std::string backupFolder;
};

TEST_F(BackupScheduleTest, TheReminderCopiesNothingAndADemandBackupRestartsIt)
{
    CDataBackup backup; // reminds every seven days from today's midnight
    backup.SetBackupFolder(backupFolder.c_str());
    backup.SetReady(TRUE);
    const CTime due(2024, 3, 8, 0, 0, 0);
    ASSERT_EQ(Next(backup), due);

    services.now = CTime(2024, 3, 9, 14, 0, 0); // a day late
    EXPECT_TRUE(backup.DoBackup(project.c_str(), &window, FALSE, FALSE));
    EXPECT_FALSE(fs::exists(backupFolder));
    EXPECT_EQ(shell.status, (std::vector<std::string>{"Backup reminder."}));
    EXPECT_EQ(window.shown.back(), "notice: Backup reminder.");
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(Next(backup), CTime(2024, 3, 15, 0, 0, 0)); // not shifted by the late tick

    services.now = CTime(2024, 3, 10, 9, 30, 0);
    EXPECT_TRUE(backup.DoBackup(project.c_str(), &window, TRUE, TRUE));
    EXPECT_EQ(Read(backupFolder + "Lake.Data/2024/03/a.qdt"), "march");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Backup successful."}));
    EXPECT_EQ(Next(backup), CTime(2024, 3, 17, 9, 30, 0));
}

TEST_F(BackupScheduleTest, NothingRunsUnlessReadyOnAndDue)
{
    const struct {
        const char* what;
        BOOL bReady;
        int nKind;
        CTime now;
    } cases[] = {
        {"project not ready", FALSE, CScheduler::kKindDaily, CTime(2024, 3, 2, 8, 0, 0)},
        {"schedule off", TRUE, 0, CTime(2024, 3, 2, 8, 0, 0)},
        {"not yet due", TRUE, CScheduler::kKindDaily, CTime(2024, 3, 1, 8, 59, 59)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDataBackup backup;
        backup.SetBackupFolder(backupFolder.c_str());
        backup.SetSchedule(CScheduler::kKindDaily, static_cast<int>(CTime(2024, 3, 1, 9, 0, 0).GetTime()));
        if (c.nKind == 0)
            backup.SetSchedule(0, 0);
        backup.SetReady(c.bReady);
        const CTime next = Next(backup);
        services.now = c.now;
        EXPECT_FALSE(backup.DoBackup(project.c_str(), &window, FALSE, FALSE));
        EXPECT_FALSE(fs::exists(backupFolder));
        EXPECT_EQ(Next(backup), next);
    }
    EXPECT_TRUE(window.shown.empty());
}

// A run that starts after midnight backs up the month of the time it was
// due, and the next due time keeps the schedule's own time.
TEST_F(BackupScheduleTest, AScheduledRunBacksUpAsOfItsDueTime)
{
    const struct {
        const char* what;
        int nKind;
        int nValue;
        CTime now;
        CTime next;
        const char* diag;
    } cases[] = {
        {"daily at 23:30", CScheduler::kKindDaily, static_cast<int>(CTime(2024, 3, 1, 23, 30, 0).GetTime()),
         CTime(2024, 4, 1, 0, 10, 0), CTime(2024, 4, 1, 23, 30, 0), nullptr},
        {"every 30 minutes", CScheduler::kKindOnTheClock, 30 * 60, CTime(2024, 4, 1, 0, 10, 0),
         CTime(2024, 4, 1, 0, 30, 0), "Backup successful."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(backupFolder);
        services.now = CTime(2024, 3, 31, 23, 0, 0);
        CDataBackup backup;
        backup.SetBackupFolder(backupFolder.c_str());
        backup.SetSchedule(c.nKind, c.nValue);
        backup.SetReady(TRUE);
        const CTime due = Next(backup);
        ASSERT_LT(due, CTime(2024, 4, 1, 0, 0, 0));

        shell.diag.clear();
        services.now = c.now;
        EXPECT_TRUE(backup.DoBackup(project.c_str(), &window, FALSE, FALSE));
        EXPECT_EQ(FilesBelow(backupFolder + "Lake.Data"), (std::vector<std::string>{"2024/03/a.qdt"}));
        EXPECT_EQ(Next(backup), c.next);
        EXPECT_TRUE(shell.DiagHas("==================Sche Backup at " + std::string(due.Format("%x %X").GetString())));
        EXPECT_TRUE(shell.DiagHas("==================Actual Backup at " +
                                  std::string(c.now.Format("%x %X").GetString())));
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag));
        }
        EXPECT_EQ(window.shown.back(), "hide");
    }
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(BackupScheduleTest, AFailedDemandBackupSaysSoAndKeepsTheReminder)
{
    CDataBackup backup;
    backup.SetBackupFolder((home / "proj").c_str()); // the project's own folder
    const CTime next = Next(backup);
    services.now = CTime(2024, 3, 4, 10, 0, 0);
    EXPECT_FALSE(backup.DoBackup(project.c_str(), nullptr, TRUE, TRUE));
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[1], "Backup fail!");
    EXPECT_EQ(Next(backup), next);
    EXPECT_EQ(Read(home / "proj/Lake.Data/2024/03/a.qdt"), "march");
}

} // namespace
