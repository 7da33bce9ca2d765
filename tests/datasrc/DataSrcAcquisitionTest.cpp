#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcSchedule.h"

#include "DataSrcTestDoubles.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "drivers/base/CImportDevContext.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"

#include "settings/CAppProfile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace datasrctest;
using Ctx = CInterogateDevContext;

TEST(DataSrcSchedule, FirstScheduleTimeIsTheLastGridPointBeforeNow)
{
    struct Case {
        const char* zone;
        int date[3];
        int now[3];
        int interval;
        int startDate[3];
        int start[3];
    };
    const std::vector<Case> cases = {
        {"UTC", {2026, 6, 10}, {10, 7, 30}, 600, {2026, 6, 10}, {10, 0, 0}},
        {"UTC", {2026, 6, 10}, {10, 0, 0}, 600, {2026, 6, 10}, {9, 50, 0}},  // strictly below
        {"UTC", {2026, 6, 10}, {0, 0, 0}, 600, {2026, 6, 9}, {23, 50, 0}},   // one interval before midnight
        {"UTC", {2026, 6, 10}, {0, 0, 1}, 600, {2026, 6, 10}, {0, 0, 0}},
        {"UTC", {2026, 6, 10}, {10, 7, 30}, 0, {2026, 6, 10}, {0, 0, 0}},    // no interval: midnight
        {"UTC", {2026, 6, 10}, {23, 59, 59}, 86400, {2026, 6, 10}, {0, 0, 0}},
        {"America/New_York", {2026, 6, 10}, {10, 7, 30}, 600, {2026, 6, 10}, {10, 0, 0}},
        // The day the clocks go forward (02:00 to 03:00) and back (03:00 to
        // 02:00): the grid still lies on wall-clock ten minutes and never
        // starts after now.
        {"Europe/Berlin", {2026, 3, 29}, {10, 7, 30}, 600, {2026, 3, 29}, {10, 0, 0}},
        {"Europe/Berlin", {2026, 3, 29}, {3, 0, 0}, 600, {2026, 3, 29}, {1, 50, 0}},
        {"Europe/Berlin", {2026, 10, 25}, {10, 7, 30}, 600, {2026, 10, 25}, {10, 0, 0}},
        {"Europe/Berlin", {2024, 3, 31}, {10, 0, 0}, 900, {2024, 3, 31}, {9, 45, 0}},
        {"Europe/Berlin", {2024, 3, 31}, {0, 0, 0}, 900, {2024, 3, 30}, {23, 45, 0}},
        {"Europe/Berlin", {2024, 3, 31}, {17, 59, 59}, 3600, {2024, 3, 31}, {17, 0, 0}},
    };
    for (const Case& c : cases) {
        CScopedTimeZone zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.now[0]) + ":" + std::to_string(c.now[1]) + ":" +
                     std::to_string(c.now[2]) + " every " + std::to_string(c.interval));
        const CTime now(c.date[0], c.date[1], c.date[2], c.now[0], c.now[1], c.now[2]);
        const CTime start = FirstScheduleTime(now, c.interval);
        EXPECT_EQ(start, CTime(c.startDate[0], c.startDate[1], c.startDate[2], c.start[0], c.start[1], c.start[2]))
            << start.GetTime();
        if (c.interval > 0) {
            EXPECT_LT(start, now);
            EXPECT_LE(now.GetTime() - start.GetTime(), c.interval);
        }
    }
}

class DataSrcAcquisition : public ::testing::Test {
protected:
    DataSrcAcquisition()
    {
        services.now = CTime(1'000'000);
        dataSrc.callLog = &parmSrc.calls;
        parmSrc.SetLogMode(TRUE);
        parmSrc.SetDeviceID(7);
    }

    // A schedule of the period whose next time lies `late` seconds before
    // now (negative: in the future).
    static void Arm(CTestSchedule& sch, int period, long late)
    {
        sch.kind = CDataSrcSchedule::kKindFixedInterval;
        sch.period = period;
        sch.next = CTime(1'000'000 - late);
    }

    CCoreTestShell shell;
    CTestAppSettings appSettings;
    CTestScheduleFactory schedules;
    CTestAcquisitionServices services;
    CTestParmSrc parmSrc{services};
    CTestDataSrc dataSrc{&parmSrc};
    Ctx context;
};

TEST_F(DataSrcAcquisition, IntervalsStartOnTheGridAndZeroSwitchesOff)
{
    CScopedTimeZone zone("UTC");
    services.now = CTime(2026, 6, 10, 10, 7, 30);
    dataSrc.setSampleInterval(600);
    EXPECT_EQ(dataSrc.Sample().kind, CDataSrcSchedule::kKindFixedInterval);
    EXPECT_EQ(dataSrc.Sample().start, CTime(2026, 6, 10, 10, 0, 0));
    EXPECT_EQ(dataSrc.Sample().next, CTime(2026, 6, 10, 10, 10, 0));
    EXPECT_EQ(dataSrc.GetSampleInterval(), 600);

    dataSrc.setLogInterval(900);
    EXPECT_EQ(dataSrc.GetLogInterval(), 900);
    dataSrc.setLogInterval(0);
    EXPECT_EQ(dataSrc.Log().kind, CDataSrcSchedule::kKindOff);
    EXPECT_EQ(dataSrc.GetLogInterval(), 0);
}

TEST_F(DataSrcAcquisition, NothingRunsUninitialisedOrWhenNothingIsDue)
{
    dataSrc.SetInitialized(FALSE);
    Arm(dataSrc.Sample(), 60, 0);
    EXPECT_FALSE(dataSrc.checkPollNLogData(&context));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotInitialized);
    EXPECT_TRUE(shell.DiagHas("CBaseDataSrc::checkPollNLogData(): Can't aquire data.  Data source not intialized."));

    dataSrc.SetInitialized(TRUE);
    Arm(dataSrc.Sample(), 60, -1); // due in one second
    Arm(dataSrc.Log(), 600, -1);
    EXPECT_FALSE(dataSrc.checkPollNLogData(&context));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotDue);
    EXPECT_EQ(parmSrc.calls, "");
    EXPECT_EQ(services.priority, "");
    EXPECT_EQ(dataSrc.Sample().recalcs, 0);
}

TEST_F(DataSrcAcquisition, PollPaths)
{
    struct Case {
        const char* name;
        long sampleLate; // seconds past its next time; negative: not due
        long logLate;
        int requests;
        long sampleTime; // offset from now of the time handed to the driver
        long sampleStart;
        long logStart;
    };
    const long kNotDue = -1;
    const long kUntouched = -999;
    const std::vector<Case> cases = {
        {"sample due at its time", 0, kNotDue, 0, 0, 0, kUntouched},
        {"log due on time keeps the grid", kNotDue, 0, 0, 0, kUntouched, 0},
        {"log one period late keeps the grid", kNotDue, 600, 0, -600, kUntouched, -600},
        {"log more than a period late restarts at now", kNotDue, 601, 0, 0, kUntouched, 0},
        {"sample and log due", 30, 100, 0, -100, -100, -100},
        {"a log request advances nothing", kNotDue, kNotDue, Ctx::kLogRequested, 0, kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestParmSrc src(services);
        src.SetLogMode(TRUE);
        CTestDataSrc ds(&src);
        Arm(ds.Sample(), 60, c.sampleLate);
        Arm(ds.Log(), 600, c.logLate);
        const CTime sampleBefore = ds.Sample().start;
        const CTime logBefore = ds.Log().start;
        services.priority.clear();
        services.code = 4;
        Ctx ctx;
        ctx.m_nFlags = c.requests;
        EXPECT_TRUE(ds.checkPollNLogData(&ctx));
        EXPECT_EQ(src.calls, "poll;");
        EXPECT_EQ(src.sampleTime, CTime(1'000'000 + c.sampleTime));
        EXPECT_EQ(ctx.m_SampleTime, CTime(1'000'000 + c.sampleTime));
        EXPECT_EQ(ds.Sample().start, c.sampleStart == kUntouched ? sampleBefore : CTime(1'000'000 + c.sampleStart));
        EXPECT_EQ(ds.Log().start, c.logStart == kUntouched ? logBefore : CTime(1'000'000 + c.logStart));
        EXPECT_EQ(services.code, 0) << "cleared before the driver runs";
        EXPECT_EQ(services.priority, "acquire;idle;");
        EXPECT_EQ(ds.GetStatus(), CBaseDataSrc::kStatusOK);
        EXPECT_EQ(ds.GetSuccessCount(), 1);
        EXPECT_EQ(ds.GetLastResult(), TRUE);
    }
    EXPECT_EQ(shell.status.back(), "OK");
}

TEST_F(DataSrcAcquisition, InterrogationOfALogModeDeviceRunsTheQueuedCommandsAroundIt)
{
    dataSrc.Interrogate().due = TRUE;
    dataSrc.Interrogate().next = CTime(999'000);
    EXPECT_TRUE(dataSrc.checkPollNLogData(&context));
    EXPECT_EQ(parmSrc.calls, "before;interrogate;after;");
    EXPECT_EQ(dataSrc.Interrogate().updates, 1);
    EXPECT_TRUE(shell.DiagHas("==========Lake [7]: Interrogate flag set=========="));
    EXPECT_TRUE(shell.DiagHas("Sche Interrogation: "));
    EXPECT_EQ(context.m_nFlags & Ctx::kInterrogationDue, Ctx::kInterrogationDue);
}

TEST_F(DataSrcAcquisition, DeviceNotInLogModeIsNotInterrogated)
{
    struct Case {
        const char* name;
        BOOL due;
        BOOL manual;
        bool logModeConfig;
        bool noConfig;
        const char* calls;
        int status;
        bool cancelled;
    };
    const std::vector<Case> cases = {
        {"scheduled interrogation is dropped", TRUE, FALSE, false, false, "", CBaseDataSrc::kStatusNotDue, false},
        {"forced interrogation becomes a poll", FALSE, TRUE, false, false, "poll;", CBaseDataSrc::kStatusOK, true},
        {"without a configuration too", TRUE, TRUE, false, true, "poll;", CBaseDataSrc::kStatusOK, true},
        {"forced interrogation of a LOG device", FALSE, TRUE, true, false, "before;interrogate;after;",
         CBaseDataSrc::kStatusOK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        CTestParmSrc src(services);
        src.SetLogMode(c.logModeConfig ? TRUE : FALSE);
        if (c.noConfig)
            src.DropConfig();
        CTestDataSrc ds(&src);
        ds.callLog = &src.calls;
        ds.Interrogate().due = c.due;
        Ctx ctx;
        ctx.m_bManual = c.manual;
        ds.checkPollNLogData(&ctx);
        EXPECT_EQ(src.calls, c.calls);
        EXPECT_EQ(ds.GetStatus(), c.status);
        EXPECT_EQ(shell.DiagHas("....But run mode is not LOG"), !c.logModeConfig);
        EXPECT_EQ(shell.DiagHas("....Force interrogation cancelled"), c.cancelled);
        if (!c.logModeConfig) {
            EXPECT_EQ(ds.Interrogate().updates, 1) << "the dropped interrogation moves to its next time";
        }
        if (c.cancelled) {
            EXPECT_EQ(ctx.m_nFlags & (Ctx::kForcedInterrogation | Ctx::kSampleDue), Ctx::kSampleDue);
        }
    }
}

// A logger read through the satellite mailbox has no poll to fall back on:
// a request that cannot run tells the user what to do, in a box when the
// user asked, as a diagnostic line when the schedule did. Other links poll
// as before, silently.
TEST_F(DataSrcAcquisition, ASatelliteLoggerNotLoggingSaysToProgramItFirst)
{
    struct Case {
        const char* name;
        int hop;
        BOOL manual;
        bool box;
        bool line;
    };
    const std::vector<Case> cases = {
        {"manual over the satellite", CONN_IRIDIUM, TRUE, true, false},
        {"scheduled over the satellite", CONN_IRIDIUM, FALSE, false, true},
        {"manual over a direct line", CONN_DIRECT, TRUE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        shell.boxes.clear();
        CTestParmSrc src(services);
        src.SetLogMode(FALSE);
        src.GetCommOption().SetSingleConnection(new CCommConnection(c.hop));
        CTestDataSrc ds(&src);
        ds.Interrogate().due = TRUE;
        Ctx ctx;
        ctx.m_bManual = c.manual;
        ds.SetScheduleFlags(ctx, CTime(1'000'000));
        const bool boxShown = !shell.boxes.empty() && shell.boxes.back().find("Program the logger first") != std::string::npos;
        EXPECT_EQ(boxShown, c.box) << ::testing::PrintToString(shell.boxes);
        EXPECT_EQ(shell.DiagHas("Program the logger first"), c.line) << shell.diag;
        EXPECT_EQ(shell.DiagHas("....But run mode is not LOG"), true);
    }
}

TEST_F(DataSrcAcquisition, FailuresAreReportedByApplicationCode)
{
    struct Case {
        int code;
        const char* text;
        int status;
        int failCount;
    };
    const std::vector<Case> cases = {
        {0, "Fail acquiring new data.", CBaseDataSrc::kStatusFailed, 1},
        {5, "No more data.", CBaseDataSrc::kStatusNoMoreData, 0},
        {6, "No sonde file.", CBaseDataSrc::kStatusOK, 0},
        {7, "Unsynchronized clocks.", CBaseDataSrc::kStatusOK, 0},
        {8, "Empty sonde file.", CBaseDataSrc::kStatusOK, 0},
        {9, "No more data.", CBaseDataSrc::kStatusNoMoreData, 0},
        {10, "Fail acquiring new data.", CBaseDataSrc::kStatusFailed, 1},
        {11, "Fail to open COM port.", CBaseDataSrc::kStatusOK, 0},
        {12, "Fail to open TCP/IP socket.", CBaseDataSrc::kStatusOK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CTestParmSrc src(services);
        src.result = FALSE;
        src.failCode = c.code;
        CTestDataSrc ds(&src);
        Arm(ds.Sample(), 60, 0);
        Ctx ctx;
        EXPECT_FALSE(ds.checkPollNLogData(&ctx));
        EXPECT_EQ(shell.status.back(), c.text);
        EXPECT_EQ(ds.GetStatus(), c.status);
        EXPECT_EQ(ds.GetFailCount(), c.failCount);
        EXPECT_EQ(ds.GetSuccessCount(), 0);
        EXPECT_STREQ(CBaseDataSrc::GetAcqErrorText(c.code), c.text);
        // Failed or not, the device is tried again at its next time.
        EXPECT_EQ(ds.Sample().start, services.now);
        EXPECT_EQ(ds.Sample().recalcs, 1);
    }
}

TEST_F(DataSrcAcquisition, MissingPartsFailInsteadOfPassingForNothingDue)
{
    Arm(dataSrc.Sample(), 60, 0);
    EXPECT_FALSE(dataSrc.checkPollNLogData(nullptr));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusFailed);

    SetAcquisitionServices(nullptr);
    EXPECT_FALSE(dataSrc.checkPollNLogData(&context));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusFailed);
    SetAcquisitionServices(&services);

    dataSrc.DropParmSrc();
    EXPECT_FALSE(dataSrc.checkPollNLogData(&context));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusFailed);
    EXPECT_EQ(parmSrc.calls, "");

    // A maker that gives no schedules leaves the data source without them.
    CNoScheduleFactory noSchedules;
    CTestDataSrc unscheduled(&parmSrc);
    EXPECT_EQ(unscheduled.GetSampleSchedule(), nullptr);
    EXPECT_FALSE(unscheduled.checkPollNLogData(&context));
    EXPECT_EQ(unscheduled.GetStatus(), CBaseDataSrc::kStatusFailed);
    SetDataSrcScheduleFactory(&schedules);
}

// The document's interrogation entry has its own outcome table: the port
// and socket codes count as failures there.
TEST_F(DataSrcAcquisition, InterrogationEntryOutcomes)
{
    struct Case {
        const char* name;
        BOOL due;
        BOOL manual;
        BOOL result;
        int code;
        const char* calls;
        int status;
        int successes;
        int failures;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"not due", FALSE, FALSE, TRUE, 0, "", CBaseDataSrc::kStatusNotDue, 0, 0, nullptr},
        {"due", TRUE, FALSE, TRUE, 0, "interrogate;", CBaseDataSrc::kStatusOK, 1, 0, "OK"},
        {"started by the user", FALSE, TRUE, TRUE, 0, "interrogate;", CBaseDataSrc::kStatusOK, 1, 0, "OK"},
        {"no more data", TRUE, FALSE, FALSE, 9, "interrogate;", CBaseDataSrc::kStatusNoMoreData, 0, 0,
         "No more data."},
        {"empty sonde file", TRUE, FALSE, FALSE, 8, "interrogate;", CBaseDataSrc::kStatusOK, 0, 0,
         "Empty sonde file."},
        {"port not opened", TRUE, FALSE, FALSE, 11, "interrogate;", CBaseDataSrc::kStatusFailed, 0, 1,
         "Fail acquiring new data."},
        {"socket not opened", TRUE, FALSE, FALSE, 12, "interrogate;", CBaseDataSrc::kStatusFailed, 0, 1,
         "Fail acquiring new data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.status.clear();
        CTestParmSrc src(services);
        src.result = c.result;
        src.failCode = c.code;
        CTestDataSrc ds(&src);
        ds.callLog = &src.calls;
        ds.Interrogate().due = c.due;
        Ctx ctx;
        ctx.m_bManual = c.manual;
        const bool called = c.calls[0] != '\0';
        EXPECT_EQ(ds.interrogateDevData(&ctx), called && c.result);
        EXPECT_EQ(src.calls, c.calls) << "no queued commands around this entry";
        EXPECT_EQ(ds.GetStatus(), c.status);
        EXPECT_EQ(ds.GetSuccessCount(), c.successes);
        EXPECT_EQ(ds.GetFailCount(), c.failures);
        if (c.text != nullptr) {
            ASSERT_FALSE(shell.status.empty());
            EXPECT_EQ(shell.status.back(), c.text);
            EXPECT_EQ(ds.Interrogate().updates, 1);
        }
    }

    dataSrc.SetInitialized(FALSE);
    dataSrc.Interrogate().due = TRUE;
    EXPECT_FALSE(dataSrc.interrogateDevData(&context));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotInitialized);
    EXPECT_EQ(parmSrc.calls, "");
}

// Answers an import with a given result.
class CImportingTestParmSrc : public CTestParmSrc {
public:
    using CTestParmSrc::CTestParmSrc;
    BOOL importDevData(CImportDevContext* /*pContext*/) override
    {
        ++imports;
        return result;
    }
    int imports = 0;
};

TEST_F(DataSrcAcquisition, ImportTellsTheUserHowItWent)
{
    struct Case {
        BOOL result;
        const char* box;
    };
    const std::vector<Case> cases = {{TRUE, "Successfully imported data file."}, {FALSE, "Fail importing data file."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        shell.boxes.clear();
        CImportingTestParmSrc src(services);
        src.result = c.result;
        CTestDataSrc ds(&src);
        CImportDevContext ctx;
        services.code = 3;
        EXPECT_EQ(ds.importDataFile(&ctx), c.result);
        EXPECT_EQ(src.imports, 1);
        EXPECT_EQ(services.code, 0);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0], c.box);
        EXPECT_EQ(ds.GetSuccessCount() + ds.GetFailCount(), 0) << "counts are not changed";
    }

    CImportingTestParmSrc src(services);
    CTestDataSrc ds(&src);
    ds.SetInitialized(FALSE);
    CImportDevContext ctx;
    EXPECT_FALSE(ds.importDataFile(&ctx));
    EXPECT_EQ(src.imports, 0);
    EXPECT_EQ(ds.GetStatus(), CBaseDataSrc::kStatusNotInitialized);
    EXPECT_TRUE(shell.DiagHas("Can't import data.  Data source not intialized."));
}

} // namespace
