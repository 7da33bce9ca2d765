// The power schedule page: the schedule the page's values make, the
// thresholds it accepts, and what Apply writes and reports.

#include "PelkProgSheetTestSupport.h"

#include "platform/afx/CPtrArray.h"

namespace progsheettest {
namespace {

TEST(PelkPowerSchedule, WindowsAreSortedByStartAndEmptyOnesGoLast)
{
    TestApplication();
    CScriptedResponder responder;
    struct Case {
        const char* what;
        int mode;
        int durations[4];
        int starts[4];
        int perDuration;
        int perInterval;
        bool accepted;
        CCellPowerWindows expected;
        const char* message;
    };
    CCellPowerWindows sorted;
    sorted.nMode = 1;
    const int sortedStarts[4] = {6 * 3600, 12 * 3600, 18 * 3600, -1};
    const int sortedDurations[4] = {120, 180, 60, 0};
    for (int i = 0; i < 4; ++i) {
        sorted.nStart[i] = sortedStarts[i];
        sorted.nDuration[i] = sortedDurations[i];
    }
    CCellPowerWindows periodic;
    periodic.nMode = 2;
    periodic.nStart[0] = 60;
    periodic.nDuration[0] = 0;
    CCellPowerWindows continuous;
    for (int i = 0; i < 4; ++i)
        continuous.nStart[i] = -1;
    const Case cases[] = {
        {"18:00, 06:00, none, 12:00", 1, {1, 2, 9, 3}, {18 * 3600, 6 * 3600, -1, 12 * 3600}, 0, 0, true, sorted, nullptr},
        {"a window of 1440 minutes", 1, {1440, 0, 0, 0}, {0, -1, -1, -1}, 0, 0, false, {}, "Duration must be between 0 to 1439 minutes."},
        {"periodic every minute, never on", 2, {}, {}, 0, 1, true, periodic, nullptr},
        {"periodic interval of 1440", 2, {}, {}, 5, 1440, false, {}, "Interval must be between 0 to 1439 minutes."},
        {"continuous", 0, {5, 5, 5, 5}, {0, 0, 0, 0}, 0, 0, true, continuous, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        CCellPowerWindows sch;
        ASSERT_EQ(CPelkProgPwrPg::BuildSchedule(c.mode, c.durations, c.starts, c.perDuration, c.perInterval, sch) !=
                      FALSE,
                  c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(std::string(responder.MessageTexts()[0].GetString()), c.message);
            continue;
        }
        EXPECT_EQ(sch.nMode, c.expected.nMode);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sch.nStart[i], c.expected.nStart[i]) << i;
            EXPECT_EQ(sch.nDuration[i], c.expected.nDuration[i]) << i;
        }
    }
}

TEST(PelkPowerSchedule, ThresholdPairsOutsideTheBatteryRangeAreRefused)
{
    TestApplication();
    CScriptedResponder responder;
    struct Case {
        float low;
        float high;
        const char* message; // null: accepted
    };
    const Case cases[] = {
        {0.0f, 0.0f, nullptr},
        {11.2f, 12.0f, nullptr},
        {5.9f, 12.0f, "The threshold voltage must be between 6 to 15V."},
        {11.2f, 15.1f, "The threshold voltage must be between 6 to 15V."},
        {12.0f, 11.2f, "Low battery threshold must be less than high battery threshold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        responder.ClearMessageBoxes();
        EXPECT_EQ(CPelkProgPwrPg::ThresholdsValid(c.low, c.high) != FALSE, c.message == nullptr);
        if (c.message != nullptr) {
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(std::string(responder.MessageTexts()[0].GetString()), c.message);
        }
    }
}

// The page reads the logger's periodic schedule, thresholds and offset;
// Apply writes them back; refused thresholds are not sent, the success
// message is not shown and the page stays changed.
TEST_F(PelkProgSheetTest, ThePowerPageReadsTheLoggerAndReportsWhatItCouldNotWrite)
{
    StartLogger({"--device", "addr=1,model=612,batlow=11.5,bathigh=12.5,schedoff=7"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgPwrPg>(sheet), nullptr);
        auto& pwr = *Activate<CPelkProgPwrPg>(sheet);
        EXPECT_FLOAT_EQ(pwr.m_fLowBatt, 11.5f);
        EXPECT_FLOAT_EQ(pwr.m_fHighBatt, 12.5f);
        EXPECT_EQ(pwr.m_nSchedOffset, 7);
        EXPECT_EQ(pwr.m_nMode, 0) << "no window is set";
        Shot(sheet, "pelk-sheet-power.png");

        CUserInput::SetCheck(pwr, CPelkProgPwrPg::IDC_MODE_PERIODIC, BST_CHECKED);
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_PER_INTERVAL, "60");
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_PER_DURATION, "10");
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_LOW_BATT, "12");
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_HIGH_BATT, "11.2");
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_SCHED_OFFSET, "9");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_TRUE(pwr.m_bDirty) << "the refused thresholds are still to be written";
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_LOW_BATT, "11.2");
        CUserInput::Type(pwr, CPelkProgPwrPg::IDC_HIGH_BATT, "12");
        responder.ClearMessageBoxes();
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_FALSE(pwr.m_bDirty);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "Successfully updating the Pelk power settings.");
    });
    EXPECT_TRUE(sim.HasEvent("PROGCOMMPWR 1 000001000a")) << "every hour for 10 minutes";
    EXPECT_EQ(Ops(175).back(), "09");
    const std::vector<std::string> thresholds = Ops(124);
    ASSERT_FALSE(thresholds.empty());
    EXPECT_EQ(thresholds.back(), "7078") << "11.2 V and 12 V in tenths";
    for (const std::string& args : thresholds)
        EXPECT_NE(args, "7870") << "the refused pair was sent";
}

} // namespace
} // namespace progsheettest
