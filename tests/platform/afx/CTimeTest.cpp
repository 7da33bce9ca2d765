#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// US Eastern rules written out, so the tests need no time-zone database:
// daylight saving from the second Sunday of March to the first Sunday of
// November.
constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";

class CTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            m_savedTz = tz;
        setenv("TZ", kEastern, 1);
        tzset();
    }

    void TearDown() override
    {
        if (m_savedTz)
            setenv("TZ", m_savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_savedTz;
};

TEST_F(CTimeTest, LocalFieldsRoundTrip)
{
    const CTime summer(2024, 7, 4, 15, 30, 45); // EDT, UTC-4
    EXPECT_EQ(summer.GetTime(), 1720121445);
    EXPECT_EQ(summer.GetYear(), 2024);
    EXPECT_EQ(summer.GetMonth(), 7);
    EXPECT_EQ(summer.GetDay(), 4);
    EXPECT_EQ(summer.GetHour(), 15);
    EXPECT_EQ(summer.GetMinute(), 30);
    EXPECT_EQ(summer.GetSecond(), 45);
    EXPECT_EQ(summer.GetDayOfWeek(), 5); // Thursday, Sunday being 1

    const CTime winter(2005, 1, 5, 9, 9, 3); // EST, UTC-5
    EXPECT_EQ(winter.GetTime(), 1104934143);
    struct tm gmt {};
    ASSERT_NE(winter.GetGmtTm(&gmt), nullptr);
    EXPECT_EQ(gmt.tm_hour, 14);
}

TEST_F(CTimeTest, DaylightSavingChanges)
{
    const CTimeSpan springDay = CTime(2024, 3, 11, 0, 0, 0) - CTime(2024, 3, 10, 0, 0, 0);
    const CTimeSpan autumnDay = CTime(2024, 11, 4, 0, 0, 0) - CTime(2024, 11, 3, 0, 0, 0);
    EXPECT_EQ(springDay.GetTotalHours(), 23);
    EXPECT_EQ(autumnDay.GetTotalHours(), 25);

    const CTime lastStandardSecond(2024, 3, 10, 1, 59, 59);
    const CTime next = lastStandardSecond + CTimeSpan(1);
    EXPECT_EQ(next.GetHour(), 3);
    EXPECT_EQ(next.GetMinute(), 0);
    EXPECT_EQ(next.Format("%H:%M %Z"), CString("03:00 EDT"));

    // 01:30 on the autumn day happens twice; the flag picks one.
    const CTime firstPass(2024, 11, 3, 1, 30, 0, 1);
    const CTime secondPass(2024, 11, 3, 1, 30, 0, 0);
    EXPECT_EQ((secondPass - firstPass).GetTotalSeconds(), 3600);
    EXPECT_EQ(firstPass.Format("%Z"), CString("EDT"));
    EXPECT_EQ(secondPass.Format("%Z"), CString("EST"));
}

TEST_F(CTimeTest, OutOfRangeFieldsCarryOverAndUnrepresentableTimesAreMinusOne)
{
    EXPECT_EQ(CTime(2024, 13, 1, 0, 0, 0), CTime(2025, 1, 1, 0, 0, 0));
    EXPECT_EQ(CTime(2024, 3, 0, 12, 0, 0), CTime(2024, 2, 29, 12, 0, 0));
    EXPECT_EQ(CTime(2024, 1, 1, 24, 0, 60), CTime(2024, 1, 2, 0, 1, 0));

    EXPECT_EQ(CTime(1899, 12, 31, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(1969, 12, 31, 12, 0, 0).GetTime(), -1); // before 1970 UTC
    EXPECT_EQ(CTime(3001, 1, 1, 0, 0, 0).GetTime(), -1);
    EXPECT_EQ(CTime(3000, 13, 1, 0, 0, 0).GetTime(), -1);

    const CTime invalid(-1);
    struct tm fields {};
    EXPECT_EQ(invalid.GetLocalTm(&fields), nullptr);
    EXPECT_EQ(invalid.GetGmtTm(&fields), nullptr);
    EXPECT_EQ(invalid.GetYear(), 0);
    EXPECT_EQ(invalid.GetDayOfWeek(), 0);
    EXPECT_TRUE(invalid.Format("%Y").IsEmpty());

    EXPECT_EQ(CTime(0).FormatGmt("%Y-%m-%d %H:%M:%S"), CString("1970-01-01 00:00:00"));
}

// The conversions read the zone once and keep it, so they must still give
// what the C library's own conversions give, in zones with and without
// daylight saving, with half-hour offsets and changes, southern summers and
// a zone whose standard offset itself changed; a TZ set between two
// conversions is seen by the second.
TEST_F(CTimeTest, CalendarFieldsConvertAsTheCLibraryDoesInEveryZone)
{
    struct Zone {
        const char* tz;
        int nYear;
        int nMonth;
    } const zones[] = {
        {kEastern, 2024, 3},
        {kEastern, 2024, 11},
        {"UTC0", 2024, 6},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2023, 10},
        {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", 2024, 4},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", 2024, 9},
        {"Europe/Moscow", 2011, 3},
        {"Europe/Moscow", 2014, 10},
    };
    for (const Zone& zone : zones) {
        setenv("TZ", zone.tz, 1);
        for (int nDay = 1; nDay <= 31; ++nDay) {
            for (int nMinute = 0; nMinute < 24 * 60; nMinute += 30) {
                for (int nDST : {-1, 0, 1}) {
                    struct tm fields {};
                    fields.tm_year = zone.nYear - 1900;
                    fields.tm_mon = zone.nMonth - 1;
                    fields.tm_mday = nDay;
                    fields.tm_hour = nMinute / 60;
                    fields.tm_min = nMinute % 60;
                    fields.tm_sec = 7;
                    fields.tm_isdst = nDST;
                    // First, so that it is the one to notice a new TZ.
                    const CTime converted(zone.nYear, zone.nMonth, nDay, nMinute / 60, nMinute % 60, 7, nDST);
                    const std::time_t expected = std::mktime(&fields);
                    ASSERT_EQ(converted.GetTime(), expected)
                        << zone.tz << " day " << nDay << " minute " << nMinute << " dst " << nDST;
                    if (expected == static_cast<std::time_t>(-1))
                        continue;
                    struct tm local {};
                    ASSERT_NE(converted.GetLocalTm(&local), nullptr);
                    const std::time_t value = expected;
                    struct tm reference {};
                    ASSERT_NE(::localtime_r(&value, &reference), nullptr);
                    ASSERT_EQ(local.tm_hour, reference.tm_hour) << zone.tz << " day " << nDay << " minute " << nMinute;
                    ASSERT_EQ(local.tm_mday, reference.tm_mday) << zone.tz;
                    ASSERT_EQ(local.tm_isdst, reference.tm_isdst) << zone.tz;
                    ASSERT_EQ(local.tm_gmtoff, reference.tm_gmtoff) << zone.tz;
                }
            }
        }
    }
}

TEST_F(CTimeTest, FormatCodesWithAndWithoutTheHashFlag)
{
    const CTime morning(2005, 1, 5, 9, 9, 3); // a Wednesday
    const CTime afternoon(2024, 7, 4, 15, 30, 45);
    const CTime midnight(2024, 1, 1, 0, 0, 0);
    const CTime noon(2024, 1, 1, 12, 0, 0);
    const struct {
        CString actual;
        const char* expected;
    } cases[] = {
        {morning.Format("%m/%d/%Y %#I:%M:%S %p"), "01/05/2005 9:09:03 AM"},
        {morning.Format("%#m/%#d/%#y %#H:%#M:%#S"), "1/5/5 9:9:3"},
        {morning.Format("%x|%X|%c"), "01/05/05|09:09:03|01/05/05 09:09:03"},
        {morning.Format("%#x"), "Wednesday, January 5, 2005"},
        {morning.Format("%#c"), "Wednesday, January 5, 2005, 09:09:03"},
        {morning.Format("%a %A %b %B"), "Wed Wednesday Jan January"},
        {morning.Format("%j %#j %y %Y %D %w"), "005 5 05 2005 01/05/05 3"},
        {morning.Format("\\%Y\\%m\\"), "\\2005\\01\\"},
        {morning.Format("%q|%#q|100%%|%"), "%q|%#q|100%|%"},
        {morning.FormatGmt("%H:%M %#d"), "14:09 5"},
        {afternoon.Format("%H %I %#I %p"), "15 03 3 PM"},
        {midnight.Format("%#I %p %#H %H"), "12 AM 0 00"},
        {noon.Format("%#I %p"), "12 PM"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.actual, c.expected);
}

TEST_F(CTimeTest, ArithmeticAndOrdering)
{
    const CTime start(2024, 7, 4, 15, 30, 45);
    const CTimeSpan step(1, 2, 3, 4);
    CTime t = start + step;
    EXPECT_EQ(t.Format("%d %H:%M:%S"), CString("05 17:33:49"));
    EXPECT_EQ(t - start, step);
    EXPECT_EQ(t - step, start);
    t -= step;
    EXPECT_EQ(t, start);
    t += CTimeSpan(-1);
    EXPECT_LT(t, start);
    EXPECT_TRUE(start > t);
    EXPECT_TRUE(CTime() == 0);
}

TEST_F(CTimeTest, CurrentTimeIsTheSystemClock)
{
    // Bracketed by the same clock: time() may read the kernel's coarse
    // clock, which can still show the previous second.
    const auto Seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const auto before = Seconds();
    const CTime now = CTime::GetCurrentTime();
    const auto after = Seconds();
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), after);
}

TEST(CTimeSpanTest, PartsAndTotals)
{
    const CTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetTotalMinutes(), 1563);
    EXPECT_EQ(span.GetTotalHours(), 26);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);

    const CTimeSpan carried(0, 25, 61, 61);
    EXPECT_EQ(carried.GetDays(), 1);
    EXPECT_EQ(carried.GetHours(), 2);
    EXPECT_EQ(carried.GetMinutes(), 2);
    EXPECT_EQ(carried.GetSeconds(), 1);

    const CTimeSpan negative(-3661);
    EXPECT_EQ(negative.GetDays(), 0);
    EXPECT_EQ(negative.GetHours(), -1);
    EXPECT_EQ(negative.GetMinutes(), -1);
    EXPECT_EQ(negative.GetSeconds(), -1);
    EXPECT_EQ(-negative, CTimeSpan(0, 1, 1, 1));

    const CTimeSpan big(100000, 0, 0, 0); // days beyond 32 bits of seconds
    EXPECT_EQ(big.GetTotalSeconds(), 8640000000LL);
}

TEST(CTimeSpanTest, Format)
{
    EXPECT_STREQ(CTimeSpan(1, 2, 3, 4).Format("%D days %H:%M:%S %%"), "1 days 02:03:04 %");
    EXPECT_STREQ(CTimeSpan(400, 0, 0, 9).Format("%D|%S|%X|%"), "400|09|%X|%");
}

} // namespace
