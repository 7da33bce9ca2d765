// The switched power schedule page: the cell schedule its entries make, and
// "Update Pelk" against the simulated logger: the windows as the logger
// receives them at the data source's address, and nothing stored when the
// logger refused or the power-off was not confirmed.

#include "DeviceSheetTestSupport.h"

#include "setup/device/CKiv2_DevSetupPwrSchPg.h"
#include "setup/device/CDailySchEditor.h"

#include <array>

namespace {

using devpage_test::DevicePageTest;
using PwrPg = CKiv2_DevSetupPwrSchPg;

constexpr int kNoStart = 86400;

struct Window {
    int nStart = 0;
    int nDuration = 0;
    bool operator==(const Window&) const = default;
};

std::array<Window, 4> WindowsOf(const CCellSch& cell)
{
    std::array<Window, 4> windows{};
    for (int i = 0; i < 4; ++i)
        windows.at(static_cast<std::size_t>(i)) = {cell.GetStart(i), cell.GetDuration(i)};
    return windows;
}

void PrintTo(const Window& w, std::ostream* os)
{
    *os << "(" << w.nStart << ", " << w.nDuration << ")";
}

TEST(PowerScheduleEntries, TheEntriesMakeTheCellScheduleOfTheirMode)
{
    struct Case {
        const char* name;
        int nMode = 0;
        std::array<int, 4> starts{};
        std::array<int, 4> durationMin{};
        int nPeriodMin = 0;
        int nOnTimeMin = 0;
        std::array<Window, 4> expected{};
    };
    const Case cases[] = {
        {"two windows entered out of order",
         1,
         {8 * 3600, 6 * 3600, kNoStart, kNoStart},
         {30, 10, 0, 0},
         0,
         0,
         {{{21600, 600}, {28800, 1800}, {-1, 0}, {-1, 0}}}},
        {"a window without a start loses its duration",
         1,
         {kNoStart, 12 * 3600, kNoStart, 0},
         {45, 15, 20, 5},
         0,
         0,
         {{{0, 300}, {43200, 900}, {-1, 0}, {-1, 0}}}},
        {"continuous", 0, {3600, 7200, 0, 0}, {10, 10, 10, 10}, 0, 0, {{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}}},
        {"periodic keeps entries 1 to 3",
         2,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         60,
         5,
         {{{3600, 300}, {7200, 600}, {-1, 0}, {-1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCellSch cell;
        cell.SetWindow(1, 7200, 600);
        CKiv2_DevSetupPwrSchPg::BuildCellSch(cell, c.nMode, c.starts, c.durationMin, c.nPeriodMin, c.nOnTimeMin);
        EXPECT_EQ(cell.GetMode(), c.nMode);
        EXPECT_EQ(WindowsOf(cell), c.expected);
    }
}

class PowerSchedulePageTest : public DevicePageTest {
protected:
    CCellSch& StoredCell() { return dynamic_cast<CInterrogateSch*>(dataSrc.GetInterrogateSch())->GetCellSch(); }

    // Sets the page's entries as the user does, then presses Update Pelk.
    void UpdateWith(int nMode, const std::array<int, 4>& starts, const std::array<int, 4>& durationMin,
                    int nPeriodMin = 1, int nOnTimeMin = 1, const char* screenshot = nullptr)
    {
        CKiv2_DevSetupPwrSchPg page(&dataSrc);
        RunSheet(page, [&](CWnd& window) {
            CWnd& pg = sheet_test::Page(window);
            CUserInput::SetCheck(pg, PwrPg::IDC_CONTINUOUS + nMode, BST_CHECKED);
            for (std::size_t i = 0; i < 4; ++i) {
                if (starts.at(i) == kNoStart) {
                    page.StartPicker(static_cast<int>(i)).SetTime(nullptr);
                } else {
                    const CTime shown = CDailySchEditor::OnToday(starts.at(i));
                    page.StartPicker(static_cast<int>(i)).SetTime(&shown);
                }
                CUserInput::Type(pg, PwrPg::kDurationIDs.at(i), std::to_string(durationMin.at(i)).c_str());
            }
            CUserInput::Type(pg, PwrPg::IDC_PERIOD, std::to_string(nPeriodMin).c_str());
            CUserInput::Type(pg, PwrPg::IDC_ON_TIME, std::to_string(nOnTimeMin).c_str());
            if (screenshot != nullptr)
                quorix_test::SaveScreenshot(window.m_hWnd, screenshot);
            CUserInput::Press(pg, PwrPg::IDC_UPDATE);
            CUserInput::Press(window, IDOK);
        });
    }
};

TEST_F(PowerSchedulePageTest, UpdateSendsTheWindowsToTheDataSourcesLoggerAndStoresThem)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    UpdateWith(1, {8 * 3600, 6 * 3600, kNoStart, kNoStart}, {30, 10, 0, 0}, 1, 1, "PowerSchedulePage.png");
    // Each window: seconds, minutes, hours of its start, then its minutes
    // high byte first; an empty window is all zeros.
    EXPECT_TRUE(sim.HasEvent("PROGCOMMPWR 5 000006000a000008001e00000000000000000000")) << ::testing::PrintToString(sim.Events());
    EXPECT_EQ(sim.CountEvents("PROGCOMMPWR 0 "), 0);
    EXPECT_EQ(WindowsOf(StoredCell()), (std::array<Window, 4>{{{21600, 600}, {28800, 1800}, {-1, 0}, {-1, 0}}}));
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{PwrPg::kProgrammed});
}

TEST_F(PowerSchedulePageTest, AnUnchangedScheduleIsNotSent)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    UpdateWith(0, {kNoStart, kNoStart, kNoStart, kNoStart}, {0, 0, 0, 0});
    EXPECT_EQ(sim.CountEvents("PROGCOMMPWR"), 0);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(PowerSchedulePageTest, NothingIsStoredWhenTheLoggerRefusesOrThePowerOffIsNotConfirmed)
{
    struct Case {
        const char* name;
        const char* fault = "";
        int nAnswer = IDYES;    // to the three power-off confirmations
        int nOnTimeMin = 5;
        const char* message = "";
        bool bSent = false;
    };
    const Case cases[] = {
        {"refused", "nak@65", IDYES, 5, PwrPg::kProgramFailed, true},
        {"power-off declined", "", IDNO, 0, PwrPg::kDeclined, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Stop();
        std::vector<std::string> extra;
        if (*c.fault != '\0')
            extra = {"--fault", c.fault};
        ASSERT_NO_FATAL_FAILURE(StartLogger(5, "", extra));
        responder.ClearMessageBoxes();
        shell.boxAnswer = c.nAnswer;
        StoredCell().Copy(CCellSch());
        UpdateWith(2, {0, 0, 0, 0}, {0, 0, 0, 0}, 60, c.nOnTimeMin);
        EXPECT_EQ(sim.CountEvents("PROGCOMMPWR") > 0, c.bSent);
        EXPECT_EQ(StoredCell().GetMode(), CCellSch::kModeAlwaysOn);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
    }
}

} // namespace
