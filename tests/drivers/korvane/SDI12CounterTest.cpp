// The daily-total and increment counters of the SDI-12 weather and rain
// sensors, over a series of raw totals the way the logger logs them.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/SDI12Counters.h"

#include "tests/core/ScopedTimeZone.h"

#include "core/CTimeStampData.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const DWORD kSDI12CounterRainTotal = MakeParmNID(46, 1);
const DWORD kSDI12CounterRainIncrement = MakeParmNID(45, 1);

struct RawSample {
    int day;
    int hour;
    double raw;
    double stored;
};

class SDI12CounterTest : public ::testing::Test {
protected:
    SDI12CounterTest() { channel.m_dwSDI12Kind = 9; }

    static CTimeStampData At(int day, int hour, double value)
    {
        return CTimeStampData(0, CTime(2024, 3, day, hour, 0, 0), value);
    }

    // Runs each raw total through the daily-total counter and checks what
    // would be stored.
    void ExpectDailyTotals(const std::vector<RawSample>& series)
    {
        for (const RawSample& s : series) {
            SCOPED_TRACE(testing::Message() << "day " << s.day << " hour " << s.hour << " raw " << s.raw);
            CTimeStampData sample = At(s.day, s.hour, s.raw);
            ASSERT_TRUE(IsDailyTotalCounter(channel, kSDI12CounterRainTotal, sample));
            ApplyDailyTotalCounter(channel, sample);
            EXPECT_DOUBLE_EQ(sample.GetValue(), s.stored);
        }
    }

    CScopedTimeZone zone{"America/Chicago"};
    C420maConfig channel;
};

TEST_F(SDI12CounterTest, DailyTotalCountsFromMidnightsLastRawReading)
{
    ExpectDailyTotals({
        {10, 9, 4.0, 4.0},   // first use: the raw value, reference 0
        {10, 15, 5.5, 5.5},
        {10, 23, 6.0, 6.0},
        {11, 0, 6.25, 0.25}, // first sample after midnight: counted from 6.0
        {11, 12, 7.0, 1.0},
        {12, 1, 7.5, 0.5},
    });
    EXPECT_DOUBLE_EQ(channel.m_ValueB.GetValue(), 7.0);
    EXPECT_DOUBLE_EQ(channel.m_ValueA.GetValue(), 7.5);
}

TEST_F(SDI12CounterTest, DailyTotalThatFallsBecomesTheNewReference)
{
    ExpectDailyTotals({
        {10, 9, 2.0, 2.0},
        {10, 20, 3.0, 3.0},
        {11, 1, 5.0, 2.0},   // reference 3.0 from the day before
        {11, 9, 10.2, 7.2},
        {11, 10, 0.4, 0.4},  // the sensor's counter restarted
        {11, 11, 0.9, 0.5},  // counted from the restart
    });
    EXPECT_DOUBLE_EQ(channel.m_ValueB.GetValue(), 0.4);
    EXPECT_EQ(channel.m_ValueB.GetTime(), CTime(2024, 3, 11, 10, 0, 0));
}

TEST_F(SDI12CounterTest, DailyTotalDayChangeFollowsTheLocalCalendarAcrossMonths)
{
    // The same day of the month a month later is another day.
    ExpectDailyTotals({{10, 9, 2.0, 2.0}, {10, 10, 3.0, 3.0}});
    CTimeStampData later(0, CTime(2024, 4, 10, 8, 0, 0), 4.0);
    ApplyDailyTotalCounter(channel, later);
    EXPECT_DOUBLE_EQ(later.GetValue(), 1.0);
}

TEST_F(SDI12CounterTest, WhichSamplesAreCounters)
{
    const CTimeStampData good = At(10, 9, 1.0);
    CTimeStampData flagged = At(10, 9, 1.0);
    flagged.SetNoData();
    CTimeStampData fresh = At(10, 9, 1.0);
    fresh.SetNew();

    EXPECT_TRUE(IsDailyTotalCounter(channel, kSDI12CounterRainTotal, good));
    EXPECT_TRUE(IsDailyTotalCounter(channel, kSDI12CounterRainTotal, fresh));
    EXPECT_FALSE(IsDailyTotalCounter(channel, kSDI12CounterRainTotal, flagged));
    EXPECT_FALSE(IsDailyTotalCounter(channel, kSDI12CounterRainIncrement, good));
    for (DWORD kind : {10u, 15u, 17u, 21u, 22u, 27u}) {
        channel.m_dwSDI12Kind = kind;
        EXPECT_TRUE(IsDailyTotalCounter(channel, kSDI12CounterRainTotal, good)) << kind;
    }
    for (DWORD kind : {0u, 4u, 12u, 28u}) {
        channel.m_dwSDI12Kind = kind;
        EXPECT_FALSE(IsDailyTotalCounter(channel, kSDI12CounterRainTotal, good)) << kind;
    }

    channel.m_dwSDI12Kind = 10;
    channel.m_Scaling.dInHigh = 1.0;
    EXPECT_TRUE(IsIncrementCounter(channel, kSDI12CounterRainIncrement, good));
    channel.m_Scaling.dInHigh = 0.0;
    EXPECT_FALSE(IsIncrementCounter(channel, kSDI12CounterRainIncrement, good));
    channel.m_Scaling.dInHigh = 1.0;
    channel.m_dwSDI12Kind = 15;
    EXPECT_FALSE(IsIncrementCounter(channel, kSDI12CounterRainIncrement, good));
}

TEST_F(SDI12CounterTest, IncrementIsTheRiseOverTheLastRawReading)
{
    struct Step {
        double raw;
        double stored;
    };
    const Step steps[] = {{5.0, 0.0}, {5.5, 0.5}, {5.5, 0.0}, {2.0, 0.0}, {2.75, 0.75}};
    int hour = 0;
    for (const Step& step : steps) {
        CTimeStampData sample = At(10, hour++, step.raw);
        ApplyIncrementCounter(channel, sample);
        EXPECT_DOUBLE_EQ(sample.GetValue(), step.stored) << step.raw;
        EXPECT_DOUBLE_EQ(channel.m_ValueA.GetValue(), step.raw);
    }
}

} // namespace
