// The report's scheduled output on a pinned schedule clock: the schedule
// check that refreshes the report for its due period and queues one command
// for the destination, and the queue of automatic commands with its limit,
// its one-second delay, its order and what it logs when the report has no
// view. Due times across the clock changes are checked against Python's
// zoneinfo.

#include "ReportDocTestSupport.h"

#include "comm/CCommBase.h"
#include "reports/document/CAutoCmd.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include <sstream>

namespace {

using namespace reportdoctest;

constexpr DWORD kScheduleParm0 = 0x00000000;

// A report whose refresh fails as a failed allocation of its data does.
class CRefreshFailingDoc : public CTestReportDoc {
public:
    BOOL RefreshReport() override
    {
        ReportMessage(kLowMemoryText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
};

class ReportScheduleTest : public ReportDocTest {
protected:
    ReportScheduleTest()
    {
        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        doc = NewReport();
        source = new CStorageTestDataSrc(1);
        doc->m_DataSrcArray.Add(source);
        EXPECT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));
    }

    void WriteHours(CTime first, int nCount)
    {
        std::vector<CTimeStampData> records;
        for (int i = 0; i < nCount; ++i)
            records.emplace_back(0, first + CTimeSpan(0, i, 0, 0), 1.0 + i);
        WriteParmMonthFile(ProjectPath(), *source, 0, records);
    }

    // A daily report of the previous day, on a schedule every day at 06:00
    // local time.
    void MakeScheduledReport(int nDestination, int nStatMode = 0, int nTimeLimit = CReptProperty::kTimeLimitDay)
    {
        CReportMainPageValues page;
        page.nTimeLimitType = nTimeLimit;
        page.nTimeLimitMode = CReptProperty::kModePrevious;
        page.nStatMode = nStatMode;
        page.nResolution = CMirelReportDoc::kResHour;
        page.checked = {kScheduleParm0};
        doc->GetReptProperty().SetTimeLimitMode(CReptProperty::kModePrevious);
        ASSERT_TRUE(doc->SetVars(page));
        doc->GetSchedule().SetDestination(nDestination);
        doc->GetSchedule().GetSchedule().SetInterval(86400, 6 * 3600);
        doc->GetSchedule().GetSchedule().UpdateNextTime();
    }

    // Moves the clock just past the schedule's next due time.
    CTime PassNextDueTime() { return PassNextDueTime(*doc); }
    CTime PassNextDueTime(CMirelReportDoc& report)
    {
        const CTime due = report.GetSchedule().GetSchedule().GetNextTime();
        clock.now = due + CTimeSpan(1);
        return due;
    }

    std::string LogText() const { return shell.Log(); }

    datasrctest::CTestAcquisitionServices clock;
    std::unique_ptr<CTestReportDoc> doc;
    CStorageTestDataSrc* source = nullptr;
};

// One due time: the report's reference time moves to the due time less the
// begin-of-day offset, the report is refreshed for that period, one command
// for the destination is queued, and the schedule moves on a day. Display
// queues nothing.
TEST_F(ReportScheduleTest, ADueScheduleRefreshesQueuesAndMovesOn)
{
    Profile().m_nBeginDayOffsetSec = 3600;
    WriteHours(CTime(2009, 3, 5, 0, 0, 0), 24);
    struct DestinationCase {
        int nDestination = 0;
        int nQueued = 0;
    };
    const DestinationCase cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    for (const DestinationCase& c : cases) {
        SCOPED_TRACE(c.nDestination);
        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        MakeScheduledReport(c.nDestination);
        const CTime due = PassNextDueTime();
        shell.diag.clear();
        doc->CheckSchedule();
        EXPECT_EQ(doc->GetReptProperty().GetRefTime(), due - CTimeSpan(3600));
        EXPECT_EQ(doc->GetAutoCommandCount(), c.nQueued);
        EXPECT_EQ(doc->GetSchedule().GetSchedule().GetNextTime(), due + CTimeSpan(1, 0, 0, 0));
        EXPECT_TRUE(shell.DiagHas("==========ScheReport: from ")) << shell.diag;
        const CTime next = doc->GetSchedule().GetSchedule().GetNextTime();
        EXPECT_TRUE(shell.DiagHas("NextSche=" + std::string(next.Format(Profile().m_strDateTimeFmtLong)) + "\r\n"))
            << shell.diag;
        // The item read the day before the due time.
        ASSERT_EQ(doc->GetItemCount(), 1);
        EXPECT_GT(doc->GetMaxRowCount(), 0);
        // Not due again until the next day.
        doc->CheckSchedule();
        EXPECT_EQ(doc->GetAutoCommandCount(), c.nQueued);
        // The command runs once a second has passed; without a report view
        // it is dropped after its text is logged.
        clock.now = clock.now + CTimeSpan(1);
        doc->RunAutoCommands();
        EXPECT_EQ(doc->GetAutoCommandCount(), 0);
    }
}

// A report still opening never fires, however overdue; a schedule that
// fell days behind fires once and moves on from the current time.
TEST_F(ReportScheduleTest, OnlyAReadyReportFiresAndMissedDaysAreNotReplayed)
{
    MakeScheduledReport(CReptSchedule::kDestFolder);
    const CTime due = doc->GetSchedule().GetSchedule().GetNextTime();
    clock.now = due + CTimeSpan(3, 2, 0, 0);

    CTestReportDoc opening;
    opening.GetSchedule().GetSchedule().SetInterval(86400, 6 * 3600);
    opening.GetSchedule().SetDestination(CReptSchedule::kDestFolder);
    opening.CheckSchedule();
    EXPECT_EQ(opening.GetAutoCommandCount(), 0);
    EXPECT_FALSE(shell.DiagHas("ScheReport"));

    doc->CheckSchedule();
    doc->CheckSchedule();
    EXPECT_EQ(doc->GetAutoCommandCount(), 1);
    EXPECT_EQ(doc->GetSchedule().GetSchedule().GetNextTime(), due + CTimeSpan(4, 0, 0, 0));
}

// A refresh that cannot read the items' data queues nothing: the page still
// holds the old period, and delivering it would send stale output. The
// failure is logged, no box waits for an answer, and the schedule moves on.
TEST_F(ReportScheduleTest, AFailedRefreshQueuesNothingAndIsLogged)
{
    CRefreshFailingDoc failing;
    failing.SetPresetProjectPath(ProjectPath().c_str());
    ASSERT_TRUE(failing.OnNewDocument());
    failing.GetSchedule().SetDestination(CReptSchedule::kDestEmail);
    failing.GetSchedule().GetSchedule().SetInterval(86400, 6 * 3600);
    failing.GetSchedule().GetSchedule().UpdateNextTime();
    const CTime due = PassNextDueTime(failing);
    const size_t logBefore = LogText().size();
    failing.CheckSchedule();
    const std::string log = LogText().substr(logBefore);
    doc->CheckSchedule();
    EXPECT_EQ(failing.GetAutoCommandCount(), 0);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_NE(log.find(CMirelReportDoc::kLowMemoryText), std::string::npos) << log;
    EXPECT_NE(log.find("no output was queued"), std::string::npos) << log;
    EXPECT_EQ(failing.GetSchedule().GetSchedule().GetNextTime(), due + CTimeSpan(1, 0, 0, 0));
    EXPECT_FALSE(failing.IsUnattended());
}

// Sixteen commands fit; the seventeenth is dropped with its message. A
// command runs on the first run at least its delay after queuing, the last
// queued first; without a report view each logs its destination's text.
TEST_F(ReportScheduleTest, TheQueueHoldsSixteenAndRunsLastQueuedFirst)
{
    const int types[] = {CAutoCmd::kCmdPrint, CAutoCmd::kCmdEmail, CAutoCmd::kCmdFtp,
                         CAutoCmd::kCmdFolder, CAutoCmd::kCmdZarvo, 9};
    for (int type : types)
        doc->QueueAutoCommand(type, 1);
    for (int i = static_cast<int>(std::size(types)); i < CMirelReportDoc::kMaxAutoCommands; ++i)
        doc->QueueAutoCommand(CAutoCmd::kCmdPrint, 5);
    EXPECT_EQ(doc->GetAutoCommandCount(), 16);
    EXPECT_FALSE(shell.LogHas("Too many auto commands."));
    doc->QueueAutoCommand(CAutoCmd::kCmdEmail, 1);
    EXPECT_EQ(doc->GetAutoCommandCount(), 16);
    EXPECT_TRUE(shell.LogHas("Too many auto commands."));
    EXPECT_TRUE(shell.DiagHas("Too many auto commands.\r\n"));

    doc->RunAutoCommands();
    EXPECT_EQ(doc->GetAutoCommandCount(), 16);
    const size_t logBefore = LogText().size();
    clock.now = clock.now + CTimeSpan(1);
    doc->RunAutoCommands();
    EXPECT_EQ(doc->GetAutoCommandCount(), 10);
    const std::string log = LogText().substr(logBefore);
    const char* expected[] = {
        "Unable to find report view.   Fail to POST Zarvo auto-report.",
        "Unable to find report view.  Fail to ftp auto-report to the web.",
        "Unable to find report view.  Fail to ftp auto-report to the web.",
        "Unable to find report view.   Fail to email auto-report.",
        "Unable to find report view.  Fail to send auto-report to printer.",
    };
    size_t at = 0;
    for (const char* text : expected) {
        SCOPED_TRACE(text);
        const size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << log;
        at = found + std::strlen(text);
    }
    EXPECT_EQ(log.find("Unable to find", at), std::string::npos) << log;

    clock.now = clock.now + CTimeSpan(4);
    doc->RunAutoCommands();
    EXPECT_EQ(doc->GetAutoCommandCount(), 0);
    doc->QueueAutoCommand(CAutoCmd::kCmdEmail, 1);
    EXPECT_EQ(doc->GetAutoCommandCount(), 1);
}

// The remote link's REPORT command gets nothing from a report shown as a
// page, and the document says so.
TEST_F(ReportScheduleTest, TheRemoteReportCommandIsNotClaimedAsSent)
{
    CCommBase link;
    EXPECT_FALSE(doc->SendReportRemote(link));
}

// Python's own reading of a daily 06:00 in the zone, as Unix times.
std::vector<long long> PythonDailyDueTimes(const std::string& zone, int year, int month, int firstDay, int days)
{
    std::ostringstream script;
    script << "from zoneinfo import ZoneInfo\nfrom datetime import datetime, timedelta\n"
           << "z = ZoneInfo('" << zone << "')\n"
           << "d = datetime(" << year << ", " << month << ", " << firstDay << ", 6, 0, tzinfo=z)\n"
           << "for i in range(" << days << "):\n"
           << "    print(int((d + timedelta(days=i)).timestamp()))\n";
    const auto python = testpython::FindPython();
    if (!python)
        return {};
    const CommandResult result = RunCommand({*python, "-c", script.str()}, 30000);
    std::vector<long long> times;
    std::istringstream lines(result.m_output);
    for (long long t = 0; lines >> t;)
        times.push_back(t);
    return times;
}

// Across the days the clocks change, each scheduled run covers the period
// before 06:00 local time and the next run comes at 06:00 local time.
TEST_F(ReportScheduleTest, DueTimesKeepTheLocalTimeAcrossClockChanges)
{
    struct ZoneCase {
        const char* zone = "";
        int year = 0;
        int month = 0;
        int firstDay = 0;
    };
    const ZoneCase cases[] = {{"America/New_York", 2024, 3, 9}, {"Europe/Berlin", 2024, 10, 26},
                              {"Australia/Lord_Howe", 2024, 4, 6}};
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        CScopedTimeZone local(c.zone);
        const std::vector<long long> expected = PythonDailyDueTimes(c.zone, c.year, c.month, c.firstDay, 4);
        ASSERT_EQ(expected.size(), 4u) << "python3 with zoneinfo is needed";
        clock.now = CTime(expected[0] - 12 * 3600);
        MakeScheduledReport(CReptSchedule::kDestDisplay);
        for (long long dueTime : expected) {
            EXPECT_EQ(doc->GetSchedule().GetSchedule().GetNextTime().GetTime(), dueTime);
            clock.now = CTime(dueTime + 1);
            doc->CheckSchedule();
            EXPECT_EQ(doc->GetReptProperty().GetRefTime().GetTime(), dueTime);
        }
    }
}

} // namespace
