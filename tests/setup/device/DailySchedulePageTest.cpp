// The daily schedule pages and the clock auto-sync dialog: what the user
// enters is what the data source's schedule holds after OK, and the next due
// time recomputed at OK is the one Python's zoneinfo gives for the local
// clock, across the days the clocks change.

#include "DeviceSheetTestSupport.h"

#include "setup/device/CAutoSyncPelkRTCDlg.h"
#include "setup/device/CKiv2_DevSetupInterSchPg.h"
#include "setup/device/DevicePages.h"

#include "datasrc/CFilter.h"
#include "project/CQuorixDoc.h"
#include "shell/CShellPropertySheets.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/ScheduleReference.h"
#include "widgets/DevicePageHooks.h"

#include <array>
#include <filesystem>
#include <optional>
#include <sstream>

namespace {

using devpage_test::CPinnedScheduleClock;
using devpage_test::DevicePageTest;
using Ed = CDailySchEditor;

constexpr int kNone = -1;

CInterrogateSch& InterrogationOf(CBaseDataSrc& dataSrc)
{
    return *dynamic_cast<CInterrogateSch*>(dataSrc.GetInterrogateSch());
}

// Sets a time-of-day picker as the user does: a time, or its none box.
void SetTimeOfDay(CDateTimeCtrl& picker, int nSeconds)
{
    if (nSeconds == kNone) {
        picker.SetTime(nullptr);
        return;
    }
    const CTime shown = CDailySchEditor::OnToday(nSeconds);
    picker.SetTime(&shown);
}

std::array<int, 4> StoredTimes(const CInterrogateSch& sch)
{
    std::array<int, 4> times{};
    for (int i = 0; i < 4; ++i)
        times.at(static_cast<std::size_t>(i)) = sch.GetDailySch().GetTime(i);
    return times;
}

class DailySchedulePageTest : public DevicePageTest {};

TEST_F(DailySchedulePageTest, TimesOfDayAreStoredAscendingWithTheEmptyOnesLast)
{
    struct Case {
        std::array<int, 4> entered{};
        std::array<int, 4> stored{};
        bool bWarned = false;
    };
    const Case cases[] = {
        {{64800, kNone, 21600, 25200}, {21600, 25200, 64800, -1}, false},
        {{kNone, kNone, kNone, kNone}, {-1, -1, -1, -1}, true},
        {{43200, kNone, kNone, 0}, {0, 43200, -1, -1}, false},
        {{3661, 3600, 86399, 7200}, {3600, 3661, 7200, 86399}, false},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(nCase);
        responder.ClearMessageBoxes();
        CKiv2_DevSetupInterSchPg page(&dataSrc);
        const INT_PTR nResult = RunSheet(page, [&](CWnd& window) {
            CWnd& pg = sheet_test::Page(window);
            CUserInput::SetCheck(pg, Ed::IDC_AT, BST_CHECKED);
            EXPECT_FALSE(pg.GetDlgItem(Ed::IDC_INTERVAL)->IsWindowEnabled());
            EXPECT_TRUE(pg.GetDlgItem(Ed::IDC_TIME1)->IsWindowEnabled());
            for (int i = 0; i < 4; ++i)
                SetTimeOfDay(page.GetEditor().TimePicker(i), c.entered.at(static_cast<std::size_t>(i)));
            if (nCase == 0)
                quorix_test::SaveScreenshot(window.m_hWnd, "InterrogationSchedulePage-at.png");
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        const CInterrogateSch& stored = InterrogationOf(dataSrc);
        EXPECT_EQ(stored.GetDailySch().GetMode(), CDailySch::kModeFixedTimes);
        EXPECT_EQ(StoredTimes(stored), c.stored);
        const auto texts = responder.MessageTexts();
        const bool bWarned = std::find(texts.begin(), texts.end(), CString(Ed::kNoTimeWarning)) != texts.end();
        EXPECT_EQ(bWarned, c.bWarned);
        ++nCase;
    }
}

TEST_F(DailySchedulePageTest, AWindowEnteredBackwardsIsStoredStartFirstWithTheIntervalInSeconds)
{
    CKiv2_DevSetupInterSchPg page(&dataSrc);
    const INT_PTR nResult = RunSheet(page, [&](CWnd& window) {
        CWnd& pg = sheet_test::Page(window);
        CUserInput::SetCheck(pg, Ed::IDC_EVERY, BST_CHECKED);
        CUserInput::Type(pg, Ed::IDC_INTERVAL, "15");
        SetTimeOfDay(page.GetEditor().WindowPicker(0), 20 * 3600);
        SetTimeOfDay(page.GetEditor().WindowPicker(1), 8 * 3600);
        CUserInput::SetCheck(pg, Ed::DayID(0), BST_UNCHECKED);
        quorix_test::SaveScreenshot(window.m_hWnd, "InterrogationSchedulePage-every.png");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    const CDailySch& daily = InterrogationOf(dataSrc).GetDailySch();
    EXPECT_EQ(daily.GetMode(), CDailySch::kModeInterval);
    EXPECT_EQ(daily.GetInterval(), 900);
    EXPECT_EQ(daily.GetWindowStart(), 28800);
    EXPECT_EQ(daily.GetWindowEnd(), 72000);
    EXPECT_EQ(daily.GetDayMark(0), 0);
    EXPECT_EQ(daily.GetDayMark(1), 1);
}

TEST_F(DailySchedulePageTest, BadEntriesKeepTheSheetOpenAndTheScheduleUntouched)
{
    struct Case {
        const char* interval;
        int nStoredInterval = 3600;
    };
    const Case cases[] = {{"1440"}, {"-5"}, {"abc"}, {"2.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        InterrogationOf(dataSrc).GetDailySch().SetIntervalSeconds(c.nStoredInterval);
        InterrogationOf(dataSrc).GetDailySch().SetMode(CDailySch::kModeInterval);
        responder.ClearMessageBoxes();
        bool bStayed = false;
        CKiv2_DevSetupInterSchPg page(&dataSrc);
        const INT_PTR nResult = RunSheet(page, [&](CWnd& window) {
            CUserInput::Type(sheet_test::Page(window), Ed::IDC_INTERVAL, c.interval);
            CUserInput::Press(window, IDOK);
            bStayed = window.IsWindowVisible() != FALSE;
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_TRUE(bStayed);
        EXPECT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(InterrogationOf(dataSrc).GetDailySch().GetInterval(), c.nStoredInterval);
    }
}

TEST_F(DailySchedulePageTest, TheFilterTakesTheScheduleWindowWhenTicked)
{
    CFilter* pFilter = dataSrc.GetFilter();
    ASSERT_NE(pFilter, nullptr);
    pFilter->SetEnabled(0);
    CKiv2_DevSetupInterSchPg page(&dataSrc);
    RunSheet(page, [&](CWnd& window) {
        CWnd& pg = sheet_test::Page(window);
        // The box is hidden on this page; the schedule sheet's owner ticks it.
        page.m_bFilter = 1;
        pg.UpdateData(FALSE);
        SetTimeOfDay(page.GetEditor().WindowPicker(0), 6 * 3600);
        SetTimeOfDay(page.GetEditor().WindowPicker(1), 18 * 3600);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(pFilter->GetEnabled(), 1);
    const auto* pWindow = dynamic_cast<const CDailySch*>(&pFilter->GetWindow());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetWindowStart(), 21600);
    EXPECT_EQ(pWindow->GetWindowEnd(), 64800);
}

TEST_F(DailySchedulePageTest, TheClockSyncPageEditsTheClockScheduleOnly)
{
    const int nInterrogation = InterrogationOf(dataSrc).GetDailySch().GetInterval();
    CKiv2_DevSetupSyncRTCSchPg page(&dataSrc);
    RunSheet(page, [&](CWnd& window) {
        CWnd& pg = sheet_test::Page(window);
        CUserInput::SetCheck(pg, Ed::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(pg, Ed::IDC_AT, BST_CHECKED);
        SetTimeOfDay(page.GetEditor().TimePicker(0), 18 * 3600);
        SetTimeOfDay(page.GetEditor().TimePicker(1), 6 * 3600);
        quorix_test::SaveScreenshot(window.m_hWnd, "SyncRTCSchedulePage.png");
        CUserInput::Press(window, IDOK);
    });
    const auto* pSync = dynamic_cast<const CInterrogateSch*>(dataSrc.GetSyncRTCSch());
    ASSERT_NE(pSync, nullptr);
    EXPECT_TRUE(pSync->IsEnabled());
    EXPECT_EQ(StoredTimes(*pSync), (std::array<int, 4>{21600, 64800, -1, -1}));
    EXPECT_EQ(InterrogationOf(dataSrc).GetDailySch().GetInterval(), nInterrogation);
}

// The next due time the page's OK leaves in the schedule, beside Python's
// reading of the same schedule from the same pinned clock.
TEST_F(DailySchedulePageTest, TheNextDueTimeAfterOKKeepsTheLocalClockAcrossClockChanges)
{
    struct Case {
        const char* zone;
        const char* now;
        int nMode = 0;
        int nIntervalMin = 60;
        std::array<int, 4> times{kNone, kNone, kNone, kNone};
    };
    const Case cases[] = {
        {"Europe/Berlin", "2024-03-30T19:00:00", 1, 60, {64800, 21600, kNone, kNone}},
        {"Europe/Berlin", "2024-10-27T01:30:00", 0, 60},
        {"America/New_York", "2024-03-10T01:30:00", 0, 15},
        {"America/New_York", "2024-11-02T19:00:00", 1, 60, {21600, kNone, 64800, kNone}},
    };
    std::vector<schedref::Case> asked;
    std::vector<std::optional<long long>> computed;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        CScopedTimeZone zone(c.zone);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        ASSERT_EQ(std::sscanf(c.now, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
        CPinnedScheduleClock clock(CTime(y, mo, d, h, mi, s));
        CKiv2_DevSetupInterSchPg page(&dataSrc);
        RunSheet(page, [&](CWnd& window) {
            CWnd& pg = sheet_test::Page(window);
            CUserInput::SetCheck(pg, c.nMode == 1 ? Ed::IDC_AT : Ed::IDC_EVERY, BST_CHECKED);
            if (c.nMode == 0) {
                CUserInput::Type(pg, Ed::IDC_INTERVAL, std::to_string(c.nIntervalMin).c_str());
                SetTimeOfDay(page.GetEditor().WindowPicker(0), 0);
                SetTimeOfDay(page.GetEditor().WindowPicker(1), 86399);
            } else {
                for (int i = 0; i < 4; ++i)
                    SetTimeOfDay(page.GetEditor().TimePicker(i), c.times.at(static_cast<std::size_t>(i)));
            }
            CUserInput::Press(window, IDOK);
        });
        const CInterrogateSch& stored = InterrogationOf(dataSrc);
        const CDailySch& daily = stored.GetDailySch();
        std::ostringstream args;
        args << daily.GetMode() << ' ' << daily.GetInterval() << ' ' << daily.GetWindowStart() << ' '
             << daily.GetWindowEnd();
        for (int i = 0; i < 4; ++i)
            args << ' ' << daily.GetTime(i);
        args << " m";
        for (int day = 0; day < 7; ++day)
            args << (daily.GetDayMark(day) != 0 ? '1' : '0');
        args << ' ' << daily.GetOffset();
        asked.push_back({c.zone, c.now, "dailynext", args.str()});
        if (stored.GetNextSch().IsValid())
            computed.emplace_back(stored.GetNextTime().GetTime());
        else
            computed.emplace_back(std::nullopt);
    }
    std::string error;
    std::vector<schedref::Answer> answers;
    if (const auto python = schedref::FindPython())
        answers = schedref::Ask(*python, asked, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(answers.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i].zone + " " + asked[i].now + " " + asked[i].args);
        EXPECT_EQ(computed[i], answers[i].result);
    }
}

TEST_F(DailySchedulePageTest, TheAutoSyncDialogHandsBackOnlyAConfirmedSchedule)
{
    RegisterDevicePages();
    const auto run = GetDevicePageHooks().runAutoSyncRTCDialog;
    ASSERT_NE(run, nullptr);
    struct Case {
        const char* name;
        int nEnd = IDOK; // the button that ends it
        bool bTaken = false;
    };
    const Case cases[] = {{"OK", CAutoSyncPelkRTCDlg::IDC_OK, true}, {"Cancel", CAutoSyncPelkRTCDlg::IDC_CANCEL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInterrogateSch working;
        working.Disable();
        bool bEnterKeptItOpen = false;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::SetCheck(window, Ed::IDC_ENABLE, BST_CHECKED);
            CUserInput::SetCheck(window, Ed::IDC_AT, BST_CHECKED);
            auto& dlg = static_cast<CAutoSyncPelkRTCDlg&>(window);
            (void)dlg;
            CUserInput::PressEnter(window);
            bEnterKeptItOpen = window.IsWindowVisible() != FALSE;
            quorix_test::SaveScreenshot(window.m_hWnd, "AutoSyncPelkRTCDlg.png");
            CUserInput::Press(window, c.nEnd);
        });
        const INT_PTR nResult = run(nullptr, working);
        EXPECT_EQ(nResult, c.nEnd == CAutoSyncPelkRTCDlg::IDC_OK ? IDOK : IDCANCEL);
        EXPECT_TRUE(bEnterKeptItOpen);
        EXPECT_EQ(working.IsEnabled() != FALSE, c.bTaken);
    }
}

// Command 36340 on the project: the project's schedule changes only after
// OK, and the project is saved then.
TEST_F(DailySchedulePageTest, TheProjectsClockAutoSyncCommandTakesOnlyAConfirmedSchedule)
{
    RegisterDevicePages();
    SetPropertySheets(&GetShellPropertySheets());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorix-autosync-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "AutoSync.qpr";
    {
        CQuorixDoc doc;
        doc.SetPathName(file.string().c_str(), FALSE);
        doc.m_RTCSyncSch.Disable();
        for (const int nEnd : {static_cast<int>(CAutoSyncPelkRTCDlg::IDC_CANCEL), static_cast<int>(CAutoSyncPelkRTCDlg::IDC_OK)}) {
            responder.ExpectWindow([&](CWnd& window) {
                CUserInput::SetCheck(window, Ed::IDC_ENABLE, BST_CHECKED);
                CUserInput::Type(window, Ed::IDC_INTERVAL, "30");
                CUserInput::Press(window, nEnd);
            });
            doc.OnCmdMsg(CQuorixDoc::kCmdSetupPelkRTCAutoSync, CN_COMMAND, nullptr, nullptr);
            EXPECT_EQ(responder.PendingWindowActions(), 0);
            const bool bTaken = nEnd == CAutoSyncPelkRTCDlg::IDC_OK;
            EXPECT_EQ(doc.m_RTCSyncSch.IsEnabled() != FALSE, bTaken);
            EXPECT_EQ(doc.m_RTCSyncSch.GetDailySch().GetInterval() == 1800, bTaken);
            EXPECT_EQ(std::filesystem::exists(file), bTaken);
        }
    }
    SetPropertySheets(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
