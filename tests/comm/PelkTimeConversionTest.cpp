// The logger's day and second counts: the fixed values the loggers rely on,
// the field checks, and every day of the range both ways against Python's
// datetime, which shares no code with ours.

#include "comm/CPelkTime.h"
#include "comm/PelkTimeCount.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PythonDay {
    int year, month, day;
    long dayNumber;
};

// Every date from 1 March 1985 to 31 December 2051 with its days since
// 1 March 1984, by Python's datetime.
std::vector<PythonDay> PythonDays()
{
    const std::string script =
        "import datetime as d\n"
        "e=d.date(1984,3,1); x=d.date(1985,3,1)\n"
        "while x<=d.date(2051,12,31):\n"
        "    print(x.year,x.month,x.day,(x-e).days); x+=d.timedelta(days=1)\n";
    const std::string command = testpython::Command() + " -c '" + script + "'";
    std::vector<PythonDay> days;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return days;
    PythonDay day{};
    while (std::fscanf(pipe, "%d %d %d %ld", &day.year, &day.month, &day.day, &day.dayNumber) == 4)
        days.push_back(day);
    pclose(pipe);
    return days;
}

TEST(PelkTimeConversion, DayNumbersOfFixedDatesAndRejectedFields)
{
    struct Case {
        int month, day, year;
        long expected;
    } const cases[] = {
        {3, 1, 1985, 365},
        {2, 29, 2000, 5843},
        {12, 31, 2051, 24776},
        // Two-digit years wrap at 1984; a tm's years count from 1900.
        {3, 1, 85, 365},
        {2, 29, 0, 5843},
        {12, 31, 151, 24776},
        {1, 1, 99, PelkDayNumber(1, 1, 1999)},
        {1, 1, 5, PelkDayNumber(1, 1, 2005)},
        {6, 1, 84, -1},
        {6, 1, 1984, -1},
        {1, 1, 2052, -1},
        {0, 1, 2000, -1},
        {13, 1, 2000, -1},
        {1, 0, 2000, -1},
        {1, 32, 2000, -1},
        // The month's length is not tested: 31 February is 3 March.
        {2, 31, 2001, PelkDayNumber(3, 3, 2001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(PelkDayNumber(c.month, c.day, c.year), c.expected);
    }
    EXPECT_NE(PelkDayNumber(1, 1, 1999), -1);
    EXPECT_NE(PelkDayNumber(1, 1, 2005), -1);
    EXPECT_EQ(PelkDayNumber(1, 1, 2005) - PelkDayNumber(1, 1, 1999), 6 * 365 + 2);
}

TEST(PelkTimeConversion, TimeOfDayFieldsOutOfRangeGiveMinusOne)
{
    struct Case {
        int hour, minute, second;
        long expected;
    } const cases[] = {
        {0, 0, 0, 365L * 86400},
        {23, 59, 59, 365L * 86400 + 86399},
        {24, 0, 0, -1},
        {0, 60, 0, -1},
        {0, 0, 60, -1},
        {-1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        EXPECT_EQ(PelkTimeFromFields(3, 1, 1985, c.hour, c.minute, c.second), c.expected);
    }
    std::tm fields{};
    fields.tm_year = 100;
    fields.tm_mon = 1;
    fields.tm_mday = 29;
    fields.tm_hour = 1;
    EXPECT_EQ(PelkTimeFromTm(fields), 5843L * 86400 + 3600);
}

TEST(PelkTimeConversion, EveryDayOfTheRangeBothWaysAgreesWithPythonDatetime)
{
    const std::vector<PythonDay> days = PythonDays();
    ASSERT_EQ(days.size(), static_cast<std::size_t>(24776 - 365 + 1)) << "python3 is needed";
    for (const PythonDay& d : days) {
        SCOPED_TRACE(::testing::Message() << d.year << "-" << d.month << "-" << d.day);
        ASSERT_EQ(PelkDayNumber(d.month, d.day, d.year), d.dayNumber);
        const long seconds = PelkTimeFromFields(d.month, d.day, d.year, 13, 14, 15);
        ASSERT_EQ(seconds, d.dayNumber * 86400 + 13 * 3600 + 14 * 60 + 15);
        std::tm fields{};
        PelkSecsToTm(&fields, seconds);
        ASSERT_EQ(fields.tm_year + 1900, d.year);
        ASSERT_EQ(fields.tm_mon + 1, d.month);
        ASSERT_EQ(fields.tm_mday, d.day);
        ASSERT_EQ(fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec, 13 * 3600 + 14 * 60 + 15);
        ASSERT_EQ(PelkTimeFromTm(fields), seconds);
    }
}

TEST(PelkTimeConversion, ValueFormatsItsCountAndFillsTheGivenOrItsOwnFields)
{
    CPelkTime start(0);
    EXPECT_EQ(start.Format("%Y-%m-%d %H:%M:%S"), CString("1984-03-01 00:00:00"));
    CPelkTime leapDay(5843L * 86400 + 45296);
    EXPECT_EQ(leapDay.Format("%d/%m/%Y %H:%M:%S"), CString("29/02/2000 12:34:56"));
    // The output is held to 63 characters: a longer one gives nothing.
    EXPECT_EQ(leapDay.Format(std::string(64, 'x').c_str()), CString());
    EXPECT_EQ(leapDay.Format(std::string(63, 'x').c_str()).GetLength(), 63);

    std::tm given{};
    CPelkTime year(365L * 86400);
    EXPECT_EQ(year.GetTm(&given), &given);
    EXPECT_EQ(given.tm_year, 85);
    EXPECT_EQ(given.tm_mon, 2);
    EXPECT_EQ(given.tm_mday, 1);
    EXPECT_EQ(year.GetTm(), &year.m_tm);
    EXPECT_EQ(year.m_tm.tm_year, 85);
}

} // namespace
