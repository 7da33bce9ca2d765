// The live-alarm schedule dialog: the schedule shown on opening, the
// controls each mode enables, and what OK stores or refuses.

#include "LiveAlarmDialogFixture.h"

#include "alarms/expression/ui/CQLVAlarmSchDlg.h"
#include "tests/support/Screenshot.h"

#include <array>
#include <functional>

namespace {

using SchDlg = CQLVAlarmSchDlg;

class ScheduleDialogTest : public LiveAlarmDialogTest {
protected:
    // Runs the dialog on the schedule; act works on it as the user and ends
    // it.
    int Run(CInterrogateSch& schedule, std::function<void(CWnd&)> act)
    {
        SchDlg dlg;
        dlg.m_Sch.Copy(schedule);
        responder.ExpectWindow([&](CWnd& window) { act(window); });
        const int result = static_cast<int>(dlg.DoModal());
        if (result == IDOK)
            schedule.Copy(dlg.m_Sch);
        return result;
    }
};

TEST_F(ScheduleDialogTest, OpeningShowsTheScheduleAndEachModeEnablesItsOwnControls)
{
    CInterrogateSch schedule;
    CDailySch& daily = schedule.GetDailySch();
    daily.SetMode(CDailySch::kModeFixedTimes);
    daily.SetTime(0, 6 * 3600);
    daily.SetTime(1, 18 * 3600 + 30 * 60);
    daily.SetWindow(3600, 90000); // an end past the day shows midnight
    daily.SetDayMark(0, 0);
    daily.SetOffset(15);
    schedule.SetEnabled(FALSE);
    Run(schedule, [&](CWnd& window) {
        EXPECT_EQ(Picker(window, SchDlg::IDC_TIME1)->time(), QTime(6, 0, 0));
        EXPECT_EQ(Picker(window, SchDlg::IDC_TIME1 + 1)->time(), QTime(18, 30, 0));
        EXPECT_EQ(Picker(window, SchDlg::IDC_WINDOW_START)->time(), QTime(1, 0, 0));
        EXPECT_EQ(Picker(window, SchDlg::IDC_WINDOW_END)->time(), QTime(0, 0, 0));
        auto& dlg = static_cast<SchDlg&>(window);
        CTime shown;
        EXPECT_EQ(dlg.GetTimePicker(2).GetTime(shown), GDT_NONE);
        EXPECT_EQ(dlg.GetTimePicker(3).GetTime(shown), GDT_NONE);
        EXPECT_EQ(Text(window, SchDlg::IDC_OFFSET), "15");
        EXPECT_FALSE(window.IsDlgButtonChecked(SchDlg::IDC_ENABLE));
        EXPECT_FALSE(window.IsDlgButtonChecked(SchDlg::kDayIDs[0]));
        EXPECT_TRUE(window.IsDlgButtonChecked(SchDlg::kDayIDs[1]));
        const struct {
            int mode;
            int button;
        } modes[] = {{1, SchDlg::IDC_AT}, {0, SchDlg::IDC_EVERY}, {1, SchDlg::IDC_AT}};
        bool first = true;
        for (const auto& m : modes) {
            SCOPED_TRACE(m.mode);
            if (!first)
                CUserInput::SetCheck(window, m.button, BST_CHECKED);
            first = false;
            EXPECT_EQ(IsEnabled(window, SchDlg::IDC_INTERVAL), m.mode == 0);
            EXPECT_EQ(IsEnabled(window, SchDlg::IDC_WINDOW_START), m.mode == 0);
            EXPECT_EQ(IsEnabled(window, SchDlg::IDC_WINDOW_END), m.mode == 0);
            for (int i = 0; i < SchDlg::kTimeCount; ++i)
                EXPECT_EQ(IsEnabled(window, SchDlg::IDC_TIME1 + i), m.mode == 1);
        }
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "live-alarm-schedule-dialog.png"));
        CUserInput::Press(window, IDCANCEL);
    });
}

// What OK stores: the fixed times sorted with the unset ones last, the
// window in order, the interval at its limits; and what it refuses.
TEST_F(ScheduleDialogTest, OkStoresTheTimesInOrderAndRefusesAnIntervalOutOfRange)
{
    const struct {
        const char* what;
        std::function<void(CWnd&)> act;
        int result;
        int mode;
        std::array<int, 4> times;
        int windowStart, windowEnd, interval;
        std::vector<std::string> messages;
    } cases[] = {
        {"18:00, none, 06:00, none",
         [](CWnd& w) {
             CUserInput::SetCheck(w, SchDlg::IDC_AT, BST_CHECKED);
             TypeTime(w, SchDlg::IDC_TIME1, 18, 0);
             ClickNone(w, SchDlg::IDC_TIME1 + 1);
             TypeTime(w, SchDlg::IDC_TIME1 + 2, 6, 0);
             ClickNone(w, SchDlg::IDC_TIME1 + 3);
             CUserInput::Press(w, IDOK);
         },
         IDOK, 1, {21600, 64800, -1, -1}, 0, 86399, 3600, {}},
        {"no time at all",
         [](CWnd& w) {
             CUserInput::SetCheck(w, SchDlg::IDC_AT, BST_CHECKED);
             for (int i = 0; i < 4; ++i)
                 ClickNone(w, SchDlg::IDC_TIME1 + i);
             CUserInput::Press(w, IDOK);
         },
         IDOK, 1, {-1, -1, -1, -1}, 0, 86399, 3600, {SchDlg::kNoTimeWarning}},
        {"window 17:00 to 08:00",
         [](CWnd& w) {
             TypeTime(w, SchDlg::IDC_WINDOW_START, 17, 0);
             TypeTime(w, SchDlg::IDC_WINDOW_END, 8, 0);
             CUserInput::Type(w, SchDlg::IDC_INTERVAL, "0");
             CUserInput::Press(w, IDOK);
         },
         IDOK, 0, {-1, -1, -1, -1}, 28800, 61200, 0, {}},
        {"interval 86340",
         [](CWnd& w) {
             CUserInput::Type(w, SchDlg::IDC_INTERVAL, "86340");
             CUserInput::Press(w, IDOK);
         },
         IDOK, 0, {-1, -1, -1, -1}, 0, 86399, 86340, {}},
        {"interval 86341",
         [](CWnd& w) {
             CUserInput::Type(w, SchDlg::IDC_INTERVAL, "86341");
             CUserInput::Press(w, IDOK);
             EXPECT_TRUE(w.m_hWnd->isVisible()) << "the dialog stays open";
             CUserInput::Press(w, IDCANCEL);
         },
         IDCANCEL, 0, {-1, -1, -1, -1}, 0, 86399, 3600, {"Please enter an integer between 0 and 86340."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        CInterrogateSch schedule;
        schedule.SetEnabled(FALSE);
        EXPECT_EQ(Run(schedule, c.act), c.result);
        const CDailySch& daily = schedule.GetDailySch();
        EXPECT_EQ(daily.GetMode(), c.mode);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(daily.GetTime(i), c.times[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(daily.GetWindowStart(), c.windowStart);
        EXPECT_EQ(daily.GetWindowEnd(), c.windowEnd);
        EXPECT_EQ(daily.GetInterval(), c.interval);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(ScheduleDialogTest, OkStoresTheDaysTheOffsetAndTheEnabledFlag)
{
    CInterrogateSch schedule;
    schedule.SetEnabled(FALSE);
    ASSERT_EQ(Run(schedule,
                  [](CWnd& w) {
                      CUserInput::SetCheck(w, SchDlg::IDC_ENABLE, BST_CHECKED);
                      CUserInput::SetCheck(w, SchDlg::kDayIDs[0], BST_UNCHECKED); // Sunday
                      CUserInput::SetCheck(w, SchDlg::kDayIDs[6], BST_UNCHECKED); // Saturday
                      CUserInput::Type(w, SchDlg::IDC_OFFSET, "30");
                      CUserInput::Press(w, IDOK);
                  }),
              IDOK);
    EXPECT_TRUE(schedule.IsEnabled());
    const std::array<int, 7> days{0, 1, 1, 1, 1, 1, 0};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(schedule.GetDailySch().GetDayMark(d), days[static_cast<std::size_t>(d)]) << d;
    EXPECT_EQ(schedule.GetDailySch().GetOffset(), 30);
}

} // namespace
