// The side bar's schedule page on a report: what the user enters reaches
// the report when the page is left or the report saved, in the order the
// schedule keeps; schedules the daily rule cannot hold are refused before
// they reach the report or its file; the destination shows its own fields;
// and the due times of schedules made on the page, saved and opened again,
// are those Python's zoneinfo gives across the days the clocks change.

#include "tests/reports/sidebar/ReportBarTestSupport.h"
#include "tests/datasrc/ScheduleReference.h"
#include "tests/support/Screenshot.h"

#include "datasrc/CNextSch.h"
#include "datasrc/ScheduleClock.h"

#include <array>
#include <filesystem>
#include <optional>
#include <sstream>

namespace {

using namespace reportbartest;
using SPage = CReportSchToolBar;

constexpr int kSchNone = -1;

int SchHm(int h, int m)
{
    return h * 3600 + m * 60;
}

class ReportSchedulePageTest : public ReportBarTest {
protected:
    SPage& SchPage() { return bar->GetSchPage(); }

    // A report on the saved project alone (its file can be written),
    // attached to the bar as creating it does, with the schedule tab shown
    // as the user opens it.
    reportdoctest::CTestReportDoc& OpenScheduleTab()
    {
        docs.push_back(NewReport());
        docs.back()->m_bAutoDelete = FALSE;
        views.push_back(std::make_unique<CPageCountingView>());
        auto& doc = *docs.back();
        doc.AddView(views.back().get());
        doc.UpdateReportBar();
        bar->SetActivePage(CReportBar::kPageSchedule);
        QCoreApplication::processEvents();
        return doc;
    }

    // Leaves the schedule tab, which hands the schedule to the report.
    void LeaveTab()
    {
        bar->SetActivePage(CReportBar::kPageMain);
        QCoreApplication::processEvents();
    }

    static void SetPicker(CDateTimeCtrl& picker, int nSecondsOfDay)
    {
        if (nSecondsOfDay == kSchNone) {
            picker.SetTime(nullptr);
            return;
        }
        const CTime now = CTime::GetCurrentTime();
        const CTime t(now.GetYear(), now.GetMonth(), now.GetDay(), nSecondsOfDay / 3600, nSecondsOfDay % 3600 / 60,
                      nSecondsOfDay % 60);
        picker.SetTime(&t);
    }

    // The user's schedule: enabled, the mode, its minutes and window or its
    // times, the weekdays (Sunday first) and the offset.
    struct Entry {
        int nMode = SPage::kModeEvery;
        const char* minutes = "60";
        int nStart = 0;
        int nEnd = SchHm(23, 59);
        std::array<int, 4> times{kSchNone, kSchNone, kSchNone, kSchNone};
        const char* days = "1111111";
        const char* offset = "0";
    };

    void Enter(const Entry& e)
    {
        SPage& page = SchPage();
        CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(page, e.nMode == SPage::kModeAt ? SPage::IDC_AT : SPage::IDC_EVERY, BST_CHECKED);
        CUserInput::Type(page, SPage::IDC_INTERVAL, e.minutes);
        SetPicker(page.WindowPicker(0), e.nStart);
        SetPicker(page.WindowPicker(1), e.nEnd);
        for (int i = 0; i < 4; ++i)
            SetPicker(page.TimePicker(i), e.times.at(static_cast<std::size_t>(i)));
        for (int d = 0; d < 7; ++d) {
            if ((e.days[d] == '1') != (page.DayList().GetCheck(d) != FALSE))
                page.DayList().ToggleItemAt(d);
        }
        CUserInput::Type(page, SPage::IDC_OFFSET, e.offset);
    }

    static std::array<int, 4> StoredTimes(const CDailySch& daily)
    {
        std::array<int, 4> times{};
        for (int i = 0; i < 4; ++i)
            times.at(static_cast<std::size_t>(i)) = daily.GetTime(i);
        return times;
    }

    std::string LastBox() const
    {
        const auto& boxes = responder.MessageBoxes();
        return boxes.empty() ? "" : boxes.back().text.GetString();
    }
};

// A new report's day list starts empty, and a schedule without a day never
// runs: leaving the tab with auto report enabled and no day checked says
// so, and the schedule still reaches the report as entered.
TEST_F(ReportSchedulePageTest, AnEnabledScheduleWithoutADayWarnsThatTheReportNeverRuns)
{
    struct Case {
        const char* days;
        bool bEnabled;
        bool bWarned;
    };
    const Case cases[] = {
        {"0000000", true, true},
        {"0000010", true, false},
        {"0000000", false, false},
    };
    auto& doc = OpenScheduleTab();
    for (int d = 0; d < 7; ++d)
        EXPECT_FALSE(SchPage().DayList().GetCheck(d)) << "a new report's day " << d;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.days) + (c.bEnabled ? " enabled" : " disabled"));
        responder.ClearMessageBoxes();
        Entry e;
        e.days = c.days;
        Enter(e);
        if (!c.bEnabled)
            CUserInput::SetCheck(SchPage(), SPage::IDC_ENABLE, BST_UNCHECKED);
        LeaveTab();
        EXPECT_EQ(LastBox() == SPage::kNoDayWarning, c.bWarned) << LastBox();
        const CDailySch& daily = doc.GetSchedule().GetSchedule().GetDailySch();
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(daily.GetDayMark(d) != 0, c.days[d] == '1') << d;
        bar->SetActivePage(CReportBar::kPageSchedule);
        QCoreApplication::processEvents();
    }
}

TEST_F(ReportSchedulePageTest, TimesOfDayReachTheReportAscendingWithTheUnusedOnesLast)
{
    struct Case {
        std::array<int, 4> entered{};
        std::array<int, 4> stored{};
        bool bWarned = false;
    };
    const Case cases[] = {
        {{SchHm(17, 0), kSchNone, SchHm(6, 30), kSchNone}, {SchHm(6, 30), SchHm(17, 0), -1, -1}, false},
        {{kSchNone, kSchNone, kSchNone, kSchNone}, {-1, -1, -1, -1}, true},
        {{SchHm(23, 59), SchHm(0, 0), SchHm(12, 0), SchHm(0, 1)}, {0, 60, SchHm(12, 0), SchHm(23, 59)}, false},
    };
    auto& doc = OpenScheduleTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.entered));
        responder.ClearMessageBoxes();
        Entry e;
        e.nMode = SPage::kModeAt;
        e.times = c.entered;
        Enter(e);
        LeaveTab();
        const CDailySch& daily = doc.GetSchedule().GetSchedule().GetDailySch();
        EXPECT_EQ(daily.GetMode(), CDailySch::kModeFixedTimes);
        EXPECT_EQ(StoredTimes(daily), c.stored);
        EXPECT_EQ(LastBox() == SPage::kNoScheduleWarning, c.bWarned) << LastBox();
        bar->SetActivePage(CReportBar::kPageSchedule);
        QCoreApplication::processEvents();
    }
    // A report whose schedule uses two times, shown after one that used
    // four: the other two pickers are shown unused.
    Entry four;
    four.nMode = SPage::kModeAt;
    four.times = {SchHm(1, 0), SchHm(2, 0), SchHm(3, 0), SchHm(4, 0)};
    Enter(four);
    LeaveTab();
    auto& second = MakeReport("Second lake");
    CDailySch& daily = second.GetSchedule().GetSchedule().GetDailySch();
    daily.SetTime(0, SchHm(8, 0));
    daily.SetTime(1, SchHm(20, 0));
    second.UpdateReportBar();
    bar->SetActivePage(CReportBar::kPageSchedule);
    QCoreApplication::processEvents();
    for (int i = 2; i < 4; ++i) {
        CTime t;
        EXPECT_EQ(SchPage().TimePicker(i).GetTime(t), static_cast<DWORD>(GDT_NONE)) << i;
    }
}

// Every refused entry: the message, and neither leaving the tab nor a
// Save hands it on; the report's schedule and its file stay as they were.
TEST_F(ReportSchedulePageTest, SchedulesTheDayCannotHoldAreRefusedBeforeTheReportOrItsFileTakesThem)
{
    struct Case {
        const char* name;
        const char* minutes = "60";
        int nStart = SchHm(8, 0);
        int nEnd = SchHm(17, 0);
        const char* message = "";
        const char* offset = "0";
    };
    const Case cases[] = {
        {"1500 minutes", "1500", SchHm(8, 0), SchHm(17, 0), "Please enter an integer between 0 and 1439."},
        {"-5 minutes", "-5", SchHm(8, 0), SchHm(17, 0), "Please enter an integer between 0 and 1439."},
        {"text minutes", "often", SchHm(8, 0), SchHm(17, 0), "Please enter an integer."},
        {"window across midnight", "60", SchHm(18, 0), SchHm(6, 0), SPage::kInvalidTime},
        {"offset beyond the schedule's range", "60", SchHm(8, 0), SchHm(17, 0),
         "Please enter an integer between -2147483648 and 2147483647.", "4294967296"},
    };
    auto& doc = OpenScheduleTab();
    doc.SetPathName(ReportPath().c_str(), FALSE);
    CInterrogateSch before;
    before.Copy(doc.GetSchedule().GetSchedule());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry e;
        e.minutes = c.minutes;
        e.nStart = c.nStart;
        e.nEnd = c.nEnd;
        e.offset = c.offset;
        Enter(e);
        responder.ClearMessageBoxes();
        LeaveTab();
        EXPECT_EQ(LastBox(), c.message);
        EXPECT_FALSE(doc.GetSchedule().GetSchedule() != before);
        responder.ClearMessageBoxes();
        doc.OnFileSave();
        EXPECT_EQ(LastBox(), c.message);
        EXPECT_FALSE(std::filesystem::exists(ReportPath()));
        EXPECT_FALSE(doc.GetSchedule().GetSchedule() != before);
        bar->SetActivePage(CReportBar::kPageSchedule);
        QCoreApplication::processEvents();
    }
    // Corrected, the same window inside the day and 0 minutes (no due
    // times) are taken and saved.
    Entry fixed;
    fixed.minutes = "0";
    fixed.nStart = SchHm(6, 0);
    fixed.nEnd = SchHm(18, 0);
    Enter(fixed);
    responder.ClearMessageBoxes();
    doc.OnFileSave();
    EXPECT_TRUE(std::filesystem::exists(ReportPath())) << LastBox();
    const CDailySch& daily = doc.GetSchedule().GetSchedule().GetDailySch();
    EXPECT_EQ(daily.GetWindowStart(), SchHm(6, 0));
    EXPECT_EQ(daily.GetWindowEnd(), SchHm(18, 0));
    EXPECT_EQ(daily.GetInterval(), 0);
    CNextSch next;
    EXPECT_FALSE(daily.CalcNextTimeAt(next, CTime(2024, 5, 1, 12, 0, 0)));
}

TEST_F(ReportSchedulePageTest, EachDestinationShowsItsOwnFields)
{
    struct Case {
        const char* name;
        int nDestination = 0;
        std::vector<int> shown;
        bool bFormat = true;
        bool bFixedName = true;
    };
    const std::vector<int> email = {SPage::IDC_ADDRESS_LABEL, SPage::IDC_ADDRESS, SPage::IDC_SUBJECT_LABEL,
                                    SPage::IDC_SUBJECT};
    const std::vector<int> ftp = {SPage::IDC_URL_LABEL,   SPage::IDC_URL,          SPage::IDC_LOGIN_LABEL,
                                  SPage::IDC_LOGIN,       SPage::IDC_PASSWORD_LABEL, SPage::IDC_PASSWORD};
    const std::vector<int> folder = {SPage::IDC_FOLDER_LABEL, SPage::IDC_FOLDER};
    const std::vector<int> login = {SPage::IDC_LOGIN_LABEL, SPage::IDC_LOGIN, SPage::IDC_PASSWORD_LABEL,
                                    SPage::IDC_PASSWORD};
    const Case cases[] = {
        {"Display", CReptSchedule::kDestDisplay, {}, false, false},
        {"Email", CReptSchedule::kDestEmail, email, true, true},
        {"Printer", CReptSchedule::kDestPrinter, {}, false, true},
        {"FTP", CReptSchedule::kDestFTP, ftp, true, true},
        {"Folder", CReptSchedule::kDestFolder, folder, true, true},
        {"Zarvo Cloud", CReptSchedule::kDestZarvo, login, true, true},
        {"Email again", CReptSchedule::kDestEmail, email, true, true},
    };
    std::vector<int> all = email;
    all.insert(all.end(), ftp.begin(), ftp.end());
    all.insert(all.end(), folder.begin(), folder.end());
    OpenScheduleTab();
    SPage& page = SchPage();
    CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUserInput::Choose(page, SPage::IDC_DESTINATION, c.nDestination);
        EXPECT_EQ(page.m_nDestination, c.nDestination);
        for (int nID : all) {
            const bool bShown = std::find(c.shown.begin(), c.shown.end(), nID) != c.shown.end();
            EXPECT_EQ(page.GetDlgItem(nID)->IsWindowVisible() != FALSE, bShown) << nID;
        }
        EXPECT_EQ(page.GetDlgItem(SPage::IDC_FORMAT)->IsWindowEnabled() != FALSE, c.bFormat);
        EXPECT_EQ(page.GetDlgItem(SPage::IDC_USE_FIXED_NAME)->IsWindowEnabled() != FALSE, c.bFixedName);
        quorix_test::SaveScreenshot(page.m_hWnd, (std::string("report-schedule-page-") + c.name + ".png").c_str());
    }
}

// With the automatic report off, the report takes the destination and the
// schedule (off) but keeps its texts, format and names.
TEST_F(ReportSchedulePageTest, ADisabledAutoReportHandsOverOnlyTheDestinationAndTheSchedule)
{
    auto& doc = OpenScheduleTab();
    doc.GetSchedule().SetEmailAddress("old@example.org");
    doc.UpdateReportBar();
    SPage& page = SchPage();
    CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
    CUserInput::Choose(page, SPage::IDC_DESTINATION, CReptSchedule::kDestEmail);
    CUserInput::Type(page, SPage::IDC_ADDRESS, "new@example.org");
    CUserInput::Choose(page, SPage::IDC_FORMAT, CReptSchedule::kFormatPDF);
    CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_UNCHECKED);
    EXPECT_FALSE(page.GetDlgItem(SPage::IDC_ADDRESS)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(SPage::IDC_INTERVAL)->IsWindowEnabled());
    LeaveTab();
    EXPECT_EQ(doc.GetSchedule().GetDestination(), CReptSchedule::kDestEmail);
    EXPECT_EQ(doc.GetSchedule().GetEmailAddress(), "old@example.org");
    EXPECT_EQ(doc.GetSchedule().GetOutputFormat(), CReptSchedule::kFormatCSV);
    EXPECT_FALSE(doc.GetSchedule().GetSchedule().IsEnabled());

    bar->SetActivePage(CReportBar::kPageSchedule);
    QCoreApplication::processEvents();
    CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
    LeaveTab();
    EXPECT_EQ(doc.GetSchedule().GetEmailAddress(), "new@example.org");
    EXPECT_EQ(doc.GetSchedule().GetOutputFormat(), CReptSchedule::kFormatPDF);
    EXPECT_TRUE(doc.GetSchedule().GetSchedule().IsEnabled());
}

// A schedule the report takes from the page has a due time of its own, so
// that the main frame's timer finds it due; opened from a file, a report
// keeps a due time that has passed (it runs at once) and one saved without
// a due time gets its next.
TEST_F(ReportSchedulePageTest, AScheduleTheReportTakesHasItsNextDueTime)
{
    auto& doc = OpenScheduleTab();
    Entry hourly;
    Enter(hourly);
    LeaveTab();
    const CInterrogateSch& taken = doc.GetSchedule().GetSchedule();
    ASSERT_TRUE(taken.IsEnabled());
    const CTime now = GetScheduleTime();
    ASSERT_TRUE(taken.GetNextSch().IsValid());
    EXPECT_GT(taken.GetNextTime(), now);
    EXPECT_LE(taken.GetNextTime(), now + CTimeSpan(0, 1, 0, 1));

    struct Case {
        const char* name;
        bool bValid;
        CTime next;
        bool bDueAtOnce;
    };
    const Case cases[] = {
        {"saved without a due time", false, now, false},
        {"due time passed", true, now - CTimeSpan(1, 0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.GetSchedule().GetSchedule().GetNextSch().Set(c.bValid, c.next);
        const std::string path = home.Path() + "site/Lake.Report/due.qrp";
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << LastBox();
        CMirelReportDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str())) << LastBox();
        const CInterrogateSch& sch = reopened.GetSchedule().GetSchedule();
        ASSERT_TRUE(sch.GetNextSch().IsValid());
        EXPECT_EQ(sch.IsDue() != FALSE, c.bDueAtOnce);
        if (!c.bDueAtOnce) {
            EXPECT_GT(sch.GetNextTime(), now);
        }
    }
}

// "..." serves the XML formats only: the NDBC and GLOS formats open the tag
// setup, the CAP format its own; Cancel leaves the report as it was.
TEST_F(ReportSchedulePageTest, TheFormatSetupButtonServesTheXmlFormatsWithTheirDialogs)
{
    OpenScheduleTab();
    SPage& page = SchPage();
    CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
    CUserInput::Choose(page, SPage::IDC_DESTINATION, CReptSchedule::kDestFolder);
    for (int nFormat = 0; nFormat <= CReptSchedule::kFormatZarvoCAPXML; ++nFormat) {
        SCOPED_TRACE(nFormat);
        CUserInput::Choose(page, SPage::IDC_FORMAT, nFormat);
        const bool bXml = nFormat == CReptSchedule::kFormatNDBCXML || nFormat == CReptSchedule::kFormatGLOSXML ||
                          nFormat == CReptSchedule::kFormatZarvoCAPXML;
        EXPECT_EQ(page.GetDlgItem(SPage::IDC_FORMAT_SETUP)->IsWindowEnabled() != FALSE, bXml);
        if (!bXml)
            continue;
        CString caption;
        responder.ExpectWindow([&](CWnd& window) {
            window.GetWindowText(caption);
            CUserInput::Type(window, nFormat == CReptSchedule::kFormatZarvoCAPXML ? 2964 : 2568, "changed");
            CUserInput::Press(window, IDCANCEL);
        });
        CUserInput::Press(page, SPage::IDC_FORMAT_SETUP);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_STREQ(caption, nFormat == CReptSchedule::kFormatZarvoCAPXML ? "Zarvo CAP XML Setup" : "NDBC/GLOS Setup");
    }
    const CMirelReportDoc& doc = *docs.back();
    EXPECT_STREQ(doc.GetCAPSender(), "Korvane Quorix");
    EXPECT_STREQ(doc.GetNDBCStation(), "00000");
}

// Schedules made on the page, saved with the report and read back from
// its file: what the user entered, and the next due time from several
// moments around the clock changes as zoneinfo gives it.
TEST_F(ReportSchedulePageTest, SavedSchedulesFallDueWhenZoneinfoSaysAcrossClockChanges)
{
    struct Case {
        const char* zone;
        Entry entry;
        std::array<int, 4> storedTimes{kSchNone, kSchNone, kSchNone, kSchNone};
        std::vector<const char*> nows;
    };
    Entry everyInWindow;
    everyInWindow.minutes = "90";
    everyInWindow.nStart = SchHm(1, 30);
    everyInWindow.nEnd = SchHm(6, 0);
    Entry fourTimes;
    fourTimes.nMode = SPage::kModeAt;
    fourTimes.times = {SchHm(2, 30), kSchNone, SchHm(18, 0), SchHm(1, 0)};
    Entry weekdays;
    weekdays.nMode = SPage::kModeAt;
    weekdays.times = {SchHm(7, 0), SchHm(12, 0), SchHm(2, 15), SchHm(23, 0)};
    weekdays.days = "0100010";
    Entry offset;
    offset.minutes = "45";
    offset.nStart = SchHm(0, 0);
    offset.nEnd = SchHm(23, 59);
    offset.offset = "600";
    const Case cases[] = {
        {"Europe/Berlin", everyInWindow, {}, {"2024-03-30T22:00:00", "2024-03-31T04:10:00", "2024-10-27T04:00:00"}},
        {"America/New_York", fourTimes, {SchHm(1, 0), SchHm(2, 30), SchHm(18, 0), kSchNone},
         {"2024-03-09T19:00:00", "2024-03-10T04:00:00", "2024-11-02T20:00:00", "2024-11-03T04:30:00"}},
        {"Europe/Berlin", weekdays, {SchHm(2, 15), SchHm(7, 0), SchHm(12, 0), SchHm(23, 0)},
         {"2024-03-29T23:30:00", "2024-10-26T23:30:00", "2024-10-28T13:00:00"}},
        {"Australia/Sydney", offset, {}, {"2024-04-07T04:00:00", "2024-10-06T04:00:00"}},
    };
    std::vector<schedref::Case> asked;
    std::vector<std::optional<long long>> computed;
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " case " + std::to_string(nCase));
        CScopedTimeZone zone(c.zone);
        auto& doc = OpenScheduleTab();
        Enter(c.entry);
        const std::string path = home.Path() + "site/Lake.Report/zone" + std::to_string(nCase++) + ".qrp";
        doc.SetPathName(path.c_str(), FALSE);
        responder.ClearMessageBoxes();
        doc.OnFileSave();
        ASSERT_TRUE(std::filesystem::exists(path)) << LastBox();

        CMirelReportDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str())) << LastBox();
        const CInterrogateSch& sch = reopened.GetSchedule().GetSchedule();
        const CDailySch& daily = sch.GetDailySch();
        EXPECT_TRUE(sch.IsEnabled());
        std::ostringstream args;
        if (c.entry.nMode == SPage::kModeEvery) {
            EXPECT_EQ(daily.GetMode(), CDailySch::kModeInterval);
            EXPECT_EQ(daily.GetInterval(), std::stoi(c.entry.minutes) * 60);
            EXPECT_EQ(daily.GetWindowStart(), c.entry.nStart);
            EXPECT_EQ(daily.GetWindowEnd(), c.entry.nEnd);
            args << 0 << ' ' << std::stoi(c.entry.minutes) * 60 << ' ' << c.entry.nStart << ' ' << c.entry.nEnd
                 << " -1 -1 -1 -1";
        } else {
            EXPECT_EQ(daily.GetMode(), CDailySch::kModeFixedTimes);
            EXPECT_EQ(StoredTimes(daily), c.storedTimes);
            args << 1 << ' ' << daily.GetInterval() << ' ' << daily.GetWindowStart() << ' ' << daily.GetWindowEnd();
            for (int t : c.storedTimes)
                args << ' ' << t;
        }
        args << " m" << c.entry.days << ' ' << c.entry.offset;
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(daily.GetDayMark(d), c.entry.days[d] == '1' ? 1 : 0) << d;
        EXPECT_EQ(daily.GetOffset(), std::stoi(c.entry.offset));
        for (const char* now : c.nows) {
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
            ASSERT_EQ(std::sscanf(now, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
            CNextSch next;
            if (daily.CalcNextTimeAt(next, CTime(y, mo, d, h, mi, s)))
                computed.emplace_back(next.GetNextTime().GetTime());
            else
                computed.emplace_back(std::nullopt);
            asked.push_back({c.zone, now, "dailynext", args.str()});
        }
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

// The folder field's browse button asks for a folder under the page's
// title; a cancelled dialog keeps the folder typed before.
TEST_F(ReportSchedulePageTest, TheFolderBrowseAsksForAFolderAndKeepsTheFieldOnCancel)
{
    OpenScheduleTab();
    SPage& page = SchPage();
    CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
    CUserInput::Choose(page, SPage::IDC_DESTINATION, CReptSchedule::kDestFolder);
    CUserInput::Type(page, SPage::IDC_FOLDER, "/data/reports");
    struct Case {
        const char* chosen; // null: cancelled
        const char* shown;
    };
    const Case cases[] = {{"/srv/out", "/srv/out"}, {nullptr, "/srv/out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen != nullptr ? c.chosen : "cancelled");
        CString title;
        responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
            auto& folders = dynamic_cast<CFolderDialog&>(dialog);
            title = folders.GetTitle();
            if (c.chosen == nullptr)
                return IDCANCEL;
            folders.SetChosenFolder(c.chosen);
            return IDOK;
        });
        EXPECT_EQ(page.FolderEdit().Browse() != FALSE, c.chosen != nullptr);
        EXPECT_EQ(title, SPage::kFolderTitle);
        CString shown;
        page.GetDlgItemText(SPage::IDC_FOLDER, shown);
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
