// The clock a load reads local time through keeps an offset for a period
// of hours: every moment must still get the offset the C library gives
// it, across each change of offset of the year (whole-hour and half-hour
// changes, a change in the middle of a UTC hour), at the seconds on either
// side of every hour boundary, and whether the moments come forwards,
// backwards or jump about.

#include "reports/model/CLocalClock.h"
#include "reports/model/CReptDataBuf.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

long LibraryGmtOffset(time_t t)
{
    struct tm local {};
    return ::localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
}

// The first second of [from, to) whose offset differs from from's, found
// by halving; to when none does.
time_t NextOffsetChange(time_t from, time_t to)
{
    const long offset = LibraryGmtOffset(from);
    if (LibraryGmtOffset(to - 1) == offset)
        return to;
    time_t low = from;
    time_t high = to - 1;
    while (high - low > 1) {
        const time_t mid = low + (high - low) / 2;
        (LibraryGmtOffset(mid) == offset ? low : high) = mid;
    }
    return high;
}

// The changes of 2025, each found within the day it falls in.
std::vector<time_t> OffsetChangesOf2025()
{
    std::vector<time_t> changes;
    const time_t start = 1735689600; // 2025-01-01 00:00 UTC
    for (time_t day = start; day < start + 365 * 86400; day += 86400) {
        const time_t change = NextOffsetChange(day, day + 86400);
        if (change < day + 86400)
            changes.push_back(change);
    }
    return changes;
}

struct ClockZoneCase {
    const char* zone;
    std::size_t changes;
};

const ClockZoneCase kClockZones[] = {
    {"Europe/Berlin", 2},       // whole hours, at the top of a UTC hour
    {"America/New_York", 2},    // whole hours, at another UTC hour
    {"Australia/Lord_Howe", 2}, // half an hour, at half past a UTC hour
    {"Asia/Kathmandu", 0},      // a quarter-hour offset, no change
    {"UTC", 0},
};

} // namespace

TEST(LocalClockTest, EveryMomentGetsTheLibrarysOffsetAcrossTheChangesOfTheYear)
{
    for (const ClockZoneCase& c : kClockZones) {
        SCOPED_TRACE(c.zone);
        CScopedTimeZone tz(c.zone);
        const std::vector<time_t> changes = OffsetChangesOf2025();
        ASSERT_EQ(changes.size(), c.changes);

        // Every second of three hours either side of each change, and of
        // a quiet stretch, forwards through one clock.
        std::vector<time_t> around = changes;
        around.push_back(1735689600 + 40 * 86400 + 1234);
        for (const time_t change : around) {
            CLocalClock forwards;
            for (time_t t = change - 3 * 3600; t < change + 3 * 3600; ++t)
                ASSERT_EQ(forwards.Offset(t), LibraryGmtOffset(t)) << t;
            // Backwards, every seventh second, through another.
            CLocalClock backwards;
            for (time_t t = change + 3 * 3600; t > change - 3 * 3600; t -= 7)
                ASSERT_EQ(backwards.Offset(t), LibraryGmtOffset(t)) << t;
        }

        // The seconds either side of each hour boundary of the year, in an
        // order that leaves and re-enters the clock's period.
        CLocalClock jumping;
        for (time_t hour = 1735689600; hour < 1735689600 + 365 * 86400; hour += 3600) {
            for (const time_t t : {hour, hour - 1, hour + 3599, hour + 1, hour + 3600, hour + 1800}) {
                ASSERT_EQ(jumping.Offset(t), LibraryGmtOffset(t)) << t;
                ASSERT_EQ(jumping.LocalSeconds(t), static_cast<long long>(t) + LibraryGmtOffset(t)) << t;
            }
        }
    }
}

// The chart's time series is made from the samples in one pass through the
// clock: across the change of offset of autumn, where one local hour comes
// twice, each sample's OLE date is its own moment's local time.
TEST(LocalClockTest, TheTimeSeriesAcrossAChangeOfOffsetHoldsEachSamplesLocalTime)
{
    for (const char* zone : {"Europe/Berlin", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        CScopedTimeZone tz(zone);
        const std::vector<time_t> changes = OffsetChangesOf2025();
        ASSERT_EQ(changes.size(), 2u);
        for (const time_t change : changes) {
            constexpr int kSamples = 4 * 60 + 1;
            const time_t first = change - 2 * 3600 - 30;
            CReptDataBuf buffer;
            ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, kSamples));
            for (int i = 0; i < kSamples; ++i)
                ASSERT_TRUE(buffer.AddRecord(
                    CTimeStampData(0, CTime(static_cast<__time64_t>(first + 60 * i)), static_cast<double>(i))));
            CMySRGDynData* times = buffer.GetTimeSeries();
            CMySRGDynData* values = buffer.GetValueSeries(0);
            ASSERT_NE(times, nullptr);
            ASSERT_NE(values, nullptr);
            ASSERT_EQ(times->GetSize(), kSamples);
            for (int i = 0; i < kSamples; ++i) {
                const time_t t = first + 60 * i;
                const double expected = 25569.0 + static_cast<double>(t + LibraryGmtOffset(t)) / 86400;
                ASSERT_EQ(times->GetValue(i), expected) << i;
                ASSERT_EQ(values->GetValue(i), static_cast<double>(i));
            }
        }
    }
}
