#include "core/SigmaTheta.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 2024-06-15 10:00:00 UTC, on a whole hour.
constexpr std::time_t kBase = 1718445600;

// A line as the report's wind-direction export writes it, in local time.
std::string Line(std::time_t t, const std::string& direction)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d/%m/%y %I:%M %p", &local);
    return std::string(text) + "," + direction;
}

class SigmaThetaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = (fs::temp_directory_path()
                  / ("quorix-sigma-" + std::to_string(::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv"))
                     .string();
    }
    void TearDown() override { fs::remove(m_path); }

    void Write(const std::vector<std::string>& dataLines, int headingLines = 4)
    {
        std::ofstream out(m_path, std::ios::trunc);
        const char* headings[] = {",\"Weather station\"", "\"Date/Time\",\"WDir\"", " \"dd/mm/yy\",\"deg\"",
                                  "extra heading"};
        for (int i = 0; i < headingLines; ++i)
            out << headings[i] << "\r\n";
        for (const auto& line : dataLines)
            out << line << "\r\n";
    }

    std::string m_path;
};

TEST_F(SigmaThetaTest, FewerThanFiveLinesLoadNothing)
{
    Write({}, 4);
    SigmaTheta sigma(m_path.c_str());
    EXPECT_EQ(sigma.GetSampleCount(), 0);
    EXPECT_EQ(sigma.GetHourCount(), 0);
    double out[1];
    EXPECT_FALSE(sigma.ComputeHourly(out, 1));
    EXPECT_FALSE(sigma.ComputeHourly(out, 0));

    EXPECT_FALSE(SigmaTheta().LoadFile("/nonexistent/quorix/sigma.csv"));
}

// Samples every 15 minutes, then nothing for two clock hours, then a
// quarter hour of spread directions. Each hour lands on its own clock hour:
// the gap does not pull the later hour forward and no hour is left unwritten.
TEST_F(SigmaThetaTest, HoursFollowTheClockAcrossADataGap)
{
    std::vector<std::string> lines;
    for (int q = 0; q < 4; ++q)
        lines.push_back(Line(kBase + q * 900, "45.0")); // one direction per sub-period: 0
    const std::time_t later = kBase + 3 * 3600;
    lines.push_back(Line(later + 60, "60.0"));
    lines.push_back(Line(later + 600, "120.0"));
    lines.push_back(Line(later + 1800, "0"));          // not valid: 0 degrees
    lines.push_back(Line(later + 2400, "-9999999"));   // not valid: the no-data value
    Write(lines);

    SigmaTheta sigma(m_path.c_str());
    EXPECT_EQ(sigma.GetSampleCount(), 8);
    EXPECT_EQ(sigma.GetInvalidCount(), 2);
    ASSERT_EQ(sigma.GetHourCount(), 4);
    double out[4] = {7, 7, 7, 7};
    ASSERT_TRUE(sigma.ComputeHourly(out, 4));
    EXPECT_NEAR(out[0], 0.0, 1e-5) << "one direction per sub-period gives 0";
    EXPECT_EQ(out[1], -1.0) << "an hour without samples";
    EXPECT_EQ(out[2], -1.0);
    // 60 and 120 degrees: eps = 0.5, sigma = asin(0.5) * (1 + (2/sqrt(3) - 1) / 8).
    EXPECT_NEAR(out[3], 30.5801, 1e-3);
    EXPECT_FALSE(sigma.ComputeHourly(out, 3)) << "the length must be the hour count";
}

TEST_F(SigmaThetaTest, TwelveHourClockDirectionLimitsAndUnreadableLines)
{
    CCoreTempDir dir;
    CCoreTestShell shell;
    shell.logFile.SetFileName((dir / "quorix.log").c_str());
    shell.logFile.SetEnabled(TRUE);
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 0;
    local.tm_min = 5;
    local.tm_isdst = -1;
    const std::time_t midnight = std::mktime(&local);
    Write({
        Line(midnight, "359"),          // 12:05 AM is hour 0; 359 is valid
        Line(midnight + 12 * 3600, "359.5"), // 12:05 PM is hour 12; above 359 is not valid
        "????? ?????,12.0",             // a row the export could not date
        "31/13/24 01:00 PM,12.0",       // month 13
        "15/06",                        // cut short
    });
    SigmaTheta sigma(m_path.c_str());
    EXPECT_EQ(sigma.GetSampleCount(), 2);
    EXPECT_EQ(sigma.GetSkippedLineCount(), 3);
    EXPECT_NE(CCoreTempDir::ReadFile(dir / "quorix.log").find("Sigma theta: skipped 3 line(s) of '" + m_path + "'"),
              std::string::npos);
    EXPECT_EQ(sigma.GetInvalidCount(), 1);
    EXPECT_EQ(sigma.GetHourCount(), 13);
    std::vector<double> out(13, 7.0);
    ASSERT_TRUE(sigma.ComputeHourly(out.data(), 13));
    EXPECT_NEAR(out[0], 0.0, 1e-5);
    for (int h = 1; h < 13; ++h)
        EXPECT_EQ(out[static_cast<std::size_t>(h)], -1.0) << "hour " << h;
}

// A year typed with a digit too many or too few puts samples centuries
// apart: the hourly values are refused, without a working array for every
// hour between, while a long but plausible span is still computed.
TEST_F(SigmaThetaTest, ImplausibleSpanOfYearsIsRefused)
{
    CCoreTempDir dir;
    CCoreTestShell shell;
    shell.logFile.SetFileName((dir / "quorix.log").c_str());
    shell.logFile.SetEnabled(TRUE);
    struct Case {
        const char* lastLine;
        bool computed;
    };
    const Case cases[] = {
        {"15/06/2204 10:00 AM,90", false},
        {"15/06/20024 10:00 AM,90", false},
        {"15/06/99999 10:00 AM,90", false},
        {"15/06/1924 10:00 AM,90", false},
        {"15/06/2034 10:00 AM,90", true},
    };
    for (const Case& c : cases) {
        Write({"15/06/24 10:00 AM,45", "15/06/24 10:20 AM,50", c.lastLine});
        SigmaTheta sigma(m_path.c_str());
        ASSERT_EQ(sigma.GetSampleCount(), 3) << c.lastLine;
        const int hours = sigma.GetHourCount();
        ASSERT_GT(hours, 24 * 365) << c.lastLine;
        // Room for every hour up to two centuries; beyond, a computation
        // that was not refused fails already on its working array.
        std::vector<double> out(static_cast<std::size_t>(std::min(hours, 200 * 366 * 24)), 7.0);
        EXPECT_EQ(sigma.ComputeHourly(out.data(), hours), c.computed) << c.lastLine;
        if (c.computed) {
            EXPECT_EQ(out[1], -1.0) << c.lastLine;
        }
    }
    EXPECT_NE(CCoreTempDir::ReadFile(dir / "quorix.log").find("check the years"), std::string::npos);
}

TEST(SigmaThetaFormula, YamartinoAtItsEnds)
{
    EXPECT_EQ(SigmaTheta::Yamartino(0.0), 0.0);
    EXPECT_NEAR(SigmaTheta::Yamartino(1.0), std::asin(1.0) * 2.0 / std::sqrt(3.0), 1e-12);
}

} // namespace
