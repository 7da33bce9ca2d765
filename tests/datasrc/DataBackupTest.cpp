// The project's backup settings: their defaults on the schedule clock and
// their record byte by byte (version, data scope, folder, the schedule's
// own record), the schedule's older version loading, bad records refused.

#include "datasrc/CDataBackup.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archivebytes::Stored;
using datasrctest::ArchiveText;
using datasrctest::ExpectBadRecordsRefused;
using datasrctest::ExpectVersionIgnored;
using datasrctest::Ints;
using datasrctest::Join;
using datasrctest::LoadCause;

class DataBackupTest : public ::testing::Test {
protected:
    DataBackupTest() { services.now = CTime(2024, 6, 12, 10, 7, 30); }

    // Local times in Berlin, on the pinned day and the week after it.
    static int At(int day, int hour) { return static_cast<int>(CTime(2024, 6, day, hour, 0, 0).GetTime()); }

    CScopedTimeZone zone{"Europe/Berlin"};
    datasrctest::CTestAcquisitionServices services;
};

// A new backup reminds every seven days from today's local midnight and
// is next due a week after it.
TEST_F(DataBackupTest, RecordIsVersionScopeFolderAndSchedule)
{
    const int midnight = At(12, 0);
    CDataBackup fresh;
    EXPECT_EQ(fresh.GetDataScope(), CDataBackup::kScopeCurrentMonth);
    EXPECT_EQ(fresh.GetBackupFolder(), "A:/");
    EXPECT_EQ(fresh.GetSchedule().GetKind(), 1);
    EXPECT_EQ(fresh.GetSchedule().GetPeriod(), 604800);
    EXPECT_EQ(fresh.GetSchedule().GetNextTime().GetTime(), At(19, 0));
    EXPECT_FALSE(fresh.IsReady());

    CDataBackup daily;
    daily.SetDataScope(CDataBackup::kScopeAll);
    daily.SetBackupFolder("/srv/backup/lake");
    daily.GetSchedule().SetSchedule(CScheduler::kKindDaily, At(12, 3));
    daily.GetSchedule().CalcNextTime(0);
    // The ready flag is a state of the open project, not a setting.
    daily.SetReady(TRUE);

    const struct {
        const char* what;
        CDataBackup& backup;
        std::vector<BYTE> record;
    } cases[] = {
        {"new", fresh,
         Join({Ints({1, 0}), ArchiveText("A:/"), Ints({2, 1, 604800, midnight, midnight + 604800, 0, 0, 0})})},
        {"daily", daily,
         Join({Ints({1, 2}), ArchiveText("/srv/backup/lake"),
               Ints({2, 2, At(12, 3), midnight, At(13, 3), 0, 0, 0})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Stored(c.backup), c.record);

        CDataBackup loaded;
        ASSERT_EQ(LoadCause(c.record, loaded), -1);
        EXPECT_EQ(Stored(loaded), c.record);
        EXPECT_EQ(loaded.GetDataScope(), c.backup.GetDataScope());
        EXPECT_EQ(loaded.GetBackupFolder(), c.backup.GetBackupFolder());
        EXPECT_FALSE(loaded.IsReady());
    }
}

TEST_F(DataBackupTest, OlderScheduleLoadsAnyVersionIsReadAndBadRecordsAreRefused)
{
    // A schedule of version 1 has no default extra.
    const std::vector<BYTE> head = Join({Ints({1, 1}), ArchiveText("/mnt/usb")});
    CDataBackup backup;
    ASSERT_EQ(LoadCause(Join({head, Ints({1, 5, 600, 100, 200, 0, 0})}), backup), -1);
    EXPECT_EQ(Stored(backup), Join({head, Ints({2, 5, 600, 100, 200, 0, 0, 0})}));

    const std::vector<BYTE> good = Join({head, Ints({2, 3, 1000, 0, 2000, 0, 0, 0})});
    ExpectBadRecordsRefused(backup, good, {});
    ExpectVersionIgnored(backup, good, {0, 2, -1});
    ExpectBadRecordsRefused(backup, good, {0, 3}, head.size());
}

} // namespace
