// The logger clock's wall-clock fields read through the cached zone offset
// against the same fields read by mktime and localtime alone, every quarter
// hour over days of clock changes, in zones whose changes are an hour, half
// an hour, and at an odd minute.

#include "comm/LoggerClockFields.h"

#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Day {
    int nYear, nMonth, nDay;
};

} // namespace

TEST(LoggerClockFieldsTest, CachedOffsetAgreesWithMktimeAcrossClockChanges)
{
    const char* zones[] = {
        "EST5EDT,M3.2.0,M11.1.0",                     // an hour, at 02:00
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",       // half an hour, at 02:00
        "<+0530>-5:30<+0545>-5:45,M3.2.0/0:07,M11.1.0/0:07", // a quarter hour at 00:07
        "UTC0",
    };
    // Days on both sides of the spring and autumn changes of these rules in
    // 2024, and an ordinary day.
    const Day days[] = {{2024, 3, 9},  {2024, 3, 10}, {2024, 3, 11}, {2024, 4, 6},  {2024, 4, 7},
                        {2024, 4, 8},  {2024, 10, 5}, {2024, 10, 6}, {2024, 10, 7}, {2024, 11, 2},
                        {2024, 11, 3}, {2024, 11, 4}, {2024, 7, 15}};
    for (const char* zone : zones) {
        CScopedTimeZone scoped(zone);
        for (const Day& d : days) {
            for (int nMinute = 0; nMinute < 24 * 60; nMinute += 15) {
                for (int nSec : {0, 59}) {
                    SCOPED_TRACE(std::string(zone) + " " + std::to_string(d.nMonth) + "/" + std::to_string(d.nDay) + " "
                                 + std::to_string(nMinute / 60) + ":" + std::to_string(nMinute % 60) + ":"
                                 + std::to_string(nSec));
                    CTime cached;
                    CTime exact;
                    ASSERT_TRUE(LocalClockFieldsToTimeExact(d.nYear, d.nMonth, d.nDay, nMinute / 60, nMinute % 60,
                                                            nSec, exact));
                    ASSERT_TRUE(
                        LocalClockFieldsToTime(d.nYear, d.nMonth, d.nDay, nMinute / 60, nMinute % 60, nSec, cached));
                    ASSERT_EQ(cached.GetTime(), exact.GetTime());
                }
            }
        }
    }
}

// The rules the fields are read by: a repeated hour gives its earlier
// instant, a skipped one the offset before the change; fields off the
// calendar are refused.
TEST(LoggerClockFieldsTest, RepeatedSkippedAndImpossibleFields)
{
    CScopedTimeZone scoped("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        const char* name;
        int nYear, nMonth, nDay, nHour, nMin, nSec;
        BOOL bOk;
        long long utc;
    };
    const Case cases[] = {
        {"repeated 01:30 is the daylight one", 2024, 11, 3, 1, 30, 0, TRUE, 1730611800},
        {"skipped 02:30 reads as standard", 2024, 3, 10, 2, 30, 0, TRUE, 1710055800},
        {"summer", 2024, 7, 4, 15, 30, 45, TRUE, 1720121445},
        {"31 February", 2024, 2, 31, 0, 0, 0, FALSE, 0},
        {"29 February of a common year", 2023, 2, 29, 0, 0, 0, FALSE, 0},
        {"second 60", 2024, 7, 4, 15, 30, 60, FALSE, 0},
        {"hour 24", 2024, 7, 4, 24, 0, 0, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice: the second reading comes from the cached offset.
        for (int nTry = 0; nTry < 2; ++nTry) {
            CTime out;
            ASSERT_EQ(LocalClockFieldsToTime(c.nYear, c.nMonth, c.nDay, c.nHour, c.nMin, c.nSec, out), c.bOk);
            if (c.bOk) {
                EXPECT_EQ(out.GetTime(), c.utc);
            }
        }
    }
}
