// The schedule records byte by byte: what each class stores, every version
// that project files hold loading, and bad records (unknown version, cut
// short, negative counts) refused with an archive error that leaves the
// object as it was.

#include "datasrc/CCellSch.h"
#include "datasrc/CDailySch.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CNextSch.h"
#include "datasrc/CScheduler.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"
#include "tests/core/ArchiveBytes.h"
#include "tests/core/ScopedTimeZone.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace archivebytes;
using datasrctest::ExpectBadRecordsRefused;
using datasrctest::Ints;
using datasrctest::Join;
using datasrctest::LoadCause;

constexpr int kPinnedNow = 1'700'000'000;

class ScheduleRecords : public ::testing::Test {
protected:
    ScheduleRecords() { services.now = CTime(kPinnedNow); }

    datasrctest::CTestAcquisitionServices services;
};

// ---- CScheduler

TEST_F(ScheduleRecords, SchedulerStoresVersionTwoAndLoadsBothVersions)
{
    CScheduler fresh;
    EXPECT_EQ(Stored(fresh), Ints({2, 6, -1, 0, 0, 0, 0, 0}));

    // kind, period, start, next, reference, realign, default extra
    const std::vector<BYTE> v2 = Ints({2, 5, 600, 1000, 2000, 3000, 1, 45});
    CScheduler loaded;
    ASSERT_EQ(LoadCause(v2, loaded), -1);
    EXPECT_EQ(loaded.GetKind(), 5);
    EXPECT_EQ(loaded.GetPeriod(), 600);
    EXPECT_EQ(loaded.GetNextTime().GetTime(), 2000);
    EXPECT_EQ(Stored(loaded), v2);

    // Version 1 has no default extra: it keeps the one the object had.
    CScheduler old;
    ASSERT_EQ(LoadCause(Ints({1, 6, 900, -5, 4000, 0, 1}), old), -1);
    EXPECT_EQ(Stored(old), Ints({2, 6, 900, -5, 4000, 0, 1, 0}));
    ASSERT_EQ(LoadCause(Ints({1, 5, 60, 0, 0, 0, 0}), loaded), -1);
    EXPECT_EQ(Stored(loaded), Ints({2, 5, 60, 0, 0, 0, 0, 45}));
}

TEST_F(ScheduleRecords, SchedulerKeepsItselfOnABadRecord)
{
    CScheduler schedule;
    ASSERT_EQ(LoadCause(Ints({2, 1, 604800, 100, 200, 300, 0, 7}), schedule), -1);
    ExpectBadRecordsRefused(schedule, Ints({2, 6, 3600, 1, 2, 3, 1, 9}), {0, -1, 3, 1000});
}

// The computations' results reach the record: kind 6 clears the realign
// flag; the default extra stands in for an extra of 0 in kind 5.
TEST_F(ScheduleRecords, SchedulerComputationsShowInTheRecord)
{
    CScopedTimeZone zone("UTC");
    CScheduler schedule;
    ASSERT_EQ(LoadCause(Ints({2, 6, 3600, 0, 0, 77, 1, 30}), schedule), -1);
    schedule.CalcNextTimeAt(CTime(36000), 0);
    EXPECT_EQ(Stored(schedule), Ints({2, 6, 3600, 0, 39600, 77, 0, 30}));

    ASSERT_EQ(LoadCause(Ints({2, 5, 600, 0, 0, 0, 1, 30}), schedule), -1);
    schedule.CalcNextTimeAt(CTime(1200), 0);
    EXPECT_EQ(schedule.GetNextTime().GetTime(), 1800 + 30);
    schedule.CalcNextTimeAt(CTime(1200), 5);
    EXPECT_EQ(schedule.GetNextTime().GetTime(), 1800 + 5);
}

// ---- CDailySch

std::vector<BYTE> DailyDefaultsV2()
{
    return Ints({2, 0, 3600, 0, 86399, 4, -1, -1, -1, -1, 7, 1, 1, 1, 1, 1, 1, 1, 0});
}

TEST_F(ScheduleRecords, DailyPartStoresVersionTwoAndLoadsItsLists)
{
    CDailySch fresh;
    EXPECT_EQ(Stored(fresh), DailyDefaultsV2());

    const std::vector<BYTE> v2 = Ints({2, 1, 1800, 3600, 7200, 4, 21600, 64800, -1, -1, 7, 0, 1, 1, 1, 1, 1, 0, 300});
    CDailySch loaded;
    ASSERT_EQ(LoadCause(v2, loaded), -1);
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_EQ(loaded.GetTime(1), 64800);
    EXPECT_EQ(loaded.GetDayMark(0), 0);
    EXPECT_EQ(loaded.GetOffset(), 300);
    EXPECT_EQ(Stored(loaded), v2);

    // Longer lists keep their first four times and seven marks; shorter
    // ones leave the rest as they were; version 1 has no offset.
    CDailySch lists;
    lists.SetOffset(120);
    ASSERT_EQ(LoadCause(Ints({1, 1, 60, 0, 86399, 6, 1, 2, 3, 4, 5, 6, 2, 0, 0}), lists), -1);
    EXPECT_EQ(Stored(lists), Ints({2, 1, 60, 0, 86399, 4, 1, 2, 3, 4, 7, 0, 0, 1, 1, 1, 1, 1, 120}));
    ASSERT_EQ(LoadCause(Ints({2, 0, 900, 0, 100, 0, 9, 1, 0, 1, 0, 1, 0, 1, 0, 1, -60}), lists), -1);
    EXPECT_EQ(Stored(lists), Ints({2, 0, 900, 0, 100, 4, 1, 2, 3, 4, 7, 1, 0, 1, 0, 1, 0, 1, -60}));
}

TEST_F(ScheduleRecords, DailyPartKeepsItselfOnABadRecord)
{
    CDailySch daily;
    daily.SetInterval(600, 30);
    daily.SetDayMark(3, 0);
    ExpectBadRecordsRefused(daily, Ints({2, 1, 1800, 3600, 7200, 4, 1, 2, 3, 4, 7, 0, 1, 0, 1, 0, 1, 0, 5}),
                            {0, 3, -7});
    const std::vector<BYTE> before = Stored(daily);
    EXPECT_EQ(LoadCause(Ints({2, 0, 60, 0, 1, -1, 7, 1, 1, 1, 1, 1, 1, 1, 0}), daily), CArchiveException::badIndex);
    EXPECT_EQ(LoadCause(Ints({2, 0, 60, 0, 1, 0, -2, 0}), daily), CArchiveException::badIndex);
    EXPECT_EQ(Stored(daily), before);
}

// ---- CNextSch

TEST_F(ScheduleRecords, NextPartStoresItsFlagAndTime)
{
    CNextSch fresh;
    EXPECT_EQ(Stored(fresh), Ints({1, 0, kPinnedNow}));

    CNextSch loaded;
    ASSERT_EQ(LoadCause(Ints({1, 1, 123456}), loaded), -1);
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.GetNextTime().GetTime(), 123456);
    ExpectBadRecordsRefused(loaded, Ints({1, 0, 99}), {0, 2});
}

// ---- CCellSch

TEST_F(ScheduleRecords, CellPartStoresVersionThreeAndLoadsEveryVersion)
{
    CCellSch fresh;
    EXPECT_EQ(Stored(fresh), Ints({3, 4, -1, 0, -1, 0, -1, 0, -1, 0, 0, 0}));

    const std::vector<BYTE> v3 = Ints({3, 4, 28800, 1800, 64800, 600, -1, 0, -1, 0, 42, 2});
    CCellSch loaded;
    ASSERT_EQ(LoadCause(v3, loaded), -1);
    EXPECT_EQ(loaded.GetMode(), 2);
    EXPECT_EQ(loaded.GetExtra(), 42);
    EXPECT_EQ(Stored(loaded), v3);

    // Version 2: no mode, so windows. Version 1: no extra either, which
    // keeps its value. A longer list keeps its first four windows.
    ASSERT_EQ(LoadCause(Ints({2, 4, 100, 10, -1, 0, -1, 0, -1, 0, 7}), loaded), -1);
    EXPECT_EQ(Stored(loaded), Ints({3, 4, 100, 10, -1, 0, -1, 0, -1, 0, 7, 1}));
    ASSERT_EQ(LoadCause(Ints({1, 5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), loaded), -1);
    EXPECT_EQ(Stored(loaded), Ints({3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 7, 1}));
    ASSERT_EQ(LoadCause(Ints({1, 1, 50, 60}), fresh), -1);
    EXPECT_EQ(Stored(fresh), Ints({3, 4, 50, 60, -1, 0, -1, 0, -1, 0, 0, 1}));
}

TEST_F(ScheduleRecords, CellPartKeepsItselfOnABadRecord)
{
    CCellSch cell;
    cell.SetMode(CCellSch::kModeWindows);
    cell.SetWindow(0, 3600, 60);
    ExpectBadRecordsRefused(cell, Ints({3, 4, 28800, 1800, 64800, 600, -1, 0, -1, 0, 42, 2}), {0, 4});
    const std::vector<BYTE> before = Stored(cell);
    EXPECT_EQ(LoadCause(Ints({3, -1, 0, 0}), cell), CArchiveException::badIndex);
    EXPECT_EQ(Stored(cell), before);
}

// ---- CInterrogateSch

std::vector<BYTE> InterrogateV2(int enabled)
{
    return Join({Ints({2, enabled}), Ints({2, 0, 900, 0, 86399, 4, -1, -1, -1, -1, 7, 1, 1, 1, 1, 1, 1, 1, 300}),
                 Ints({1, 1, 5000}), Ints({3, 4, 28800, 1800, -1, 0, -1, 0, -1, 0, 0, 1})});
}

TEST_F(ScheduleRecords, InterrogationScheduleWritesItsPartsWithoutClassTags)
{
    CInterrogateSch fresh;
    EXPECT_EQ(Stored(fresh), Join({Ints({2, 1}), DailyDefaultsV2(), Ints({1, 0, kPinnedNow}),
                                   Ints({3, 4, -1, 0, -1, 0, -1, 0, -1, 0, 0, 0})}));

    CInterrogateSch loaded;
    ASSERT_EQ(LoadCause(InterrogateV2(0), loaded), -1);
    EXPECT_FALSE(loaded.IsEnabled());
    EXPECT_EQ(loaded.GetDailySch().GetInterval(), 900);
    EXPECT_EQ(loaded.GetNextTime().GetTime(), 5000);
    EXPECT_EQ(loaded.GetCellSch().GetStart(0), 28800);
    EXPECT_EQ(Stored(loaded), InterrogateV2(0));

    // Version 1 has no enabled flag: it keeps the one the object had.
    std::vector<BYTE> v1 = InterrogateV2(0);
    v1.erase(v1.begin(), v1.begin() + 8);
    v1.insert(v1.begin(), {1, 0, 0, 0});
    for (int enabled : {0, 1}) {
        CInterrogateSch old;
        old.SetEnabled(enabled);
        ASSERT_EQ(LoadCause(v1, old), -1);
        EXPECT_EQ(Stored(old), InterrogateV2(enabled));
    }
}

TEST_F(ScheduleRecords, InterrogationScheduleKeepsItselfOnABadRecord)
{
    CInterrogateSch schedule;
    schedule.SetInterval(600, 60);
    schedule.GetCellSch().SetMode(CCellSch::kModePeriodic);
    // A cut anywhere, in the last part too, leaves every part as it was.
    ExpectBadRecordsRefused(schedule, InterrogateV2(1), {0, 3});
    std::vector<BYTE> badCell = InterrogateV2(1);
    badCell[badCell.size() - 48] = 9; // the cell part's version
    const std::vector<BYTE> before = Stored(schedule);
    EXPECT_EQ(LoadCause(badCell, schedule), CArchiveException::badSchema);
    EXPECT_EQ(Stored(schedule), before);
}

} // namespace
