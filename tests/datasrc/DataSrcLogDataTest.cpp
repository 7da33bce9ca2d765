// The data source's older logged-data read and import, its real-time poll,
// the parameter-list edits and calls it passes on to the parameter source,
// and its small per-parameter and option operations.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "model/CParmNID.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using namespace datasrctest;

const DWORD kDataSrcLogDataCelsius = MakeParmNID(0, 0);
const DWORD kDataSrcLogDataKPa = MakeParmNID(1, 0);
const DWORD kVolt = MakeParmNID(2, 0);

class DataSrcLogData : public ::testing::Test {
protected:
    DataSrcLogData()
    {
        services.now = CTime(1'000'000);
        CDWordArray nids;
        nids.Add(kDataSrcLogDataCelsius);
        nids.Add(kVolt);
        built = dataSrc.SetDeviceParmNIDList(nids, 8);
        parmSrc.calls.clear();
    }

    // Every parameter's status: 1 after a good read, 0 after a failed one.
    std::vector<int> ParmStatuses() const
    {
        std::vector<int> statuses;
        for (int i = 0; i < dataSrc.GetParmObjCount(); ++i)
            statuses.push_back(dataSrc.GetParmObj(i)->GetStatus());
        return statuses;
    }
    void ExpectInStep() const
    {
        ASSERT_EQ(dataSrc.GetParmObjCount(), parmSrc.GetParmDataCount());
        for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
            EXPECT_EQ(dataSrc.GetParmObj(i)->GetPosition(), i);
            EXPECT_EQ(dataSrc.GetParmObj(i)->GetParmData(), parmSrc.GetParmData(i));
            EXPECT_EQ(dataSrc.GetParmObj(i)->GetDevParmNID(), parmSrc.GetParmData(i)->GetNID());
        }
    }
    bool StatusShown(const std::string& text) const
    {
        return std::find(shell.status.begin(), shell.status.end(), text) != shell.status.end();
    }

    CLoadedParmLibrary library;
    CCoreTestShell shell;
    CTestAppSettings appSettings;
    CTestScheduleFactory schedules;
    CTestAcquisitionServices services;
    CTestParmSrc parmSrc{services};
    CTestDataSrc dataSrc{&parmSrc};
    BOOL built = FALSE;
};

// Queued samples of every parameter make a read without the device; else
// the device is read only when the interrogation is due or forced, and the
// outcome sets the counts, the status and every parameter's status.
TEST_F(DataSrcLogData, AcquireLogDataOutcomes)
{
    ASSERT_TRUE(built);
    struct Case {
        const char* what;
        bool queued;
        BOOL due;
        BOOL force;
        BOOL driverResult;
        int failCode;
        BOOL expected;
        int status;
        std::string calls;
        std::vector<int> parmStatuses;
        int successes, failures, scheduleUpdates;
    };
    const std::vector<Case> cases = {
        {"queued samples", true, FALSE, FALSE, FALSE, 0, TRUE, CBaseDataSrc::kStatusOK, "", {1, 1}, 1, 0, 0},
        {"nothing due", false, FALSE, FALSE, TRUE, 0, FALSE, CBaseDataSrc::kStatusNotDue, "", {0, 0}, 0, 0, 0},
        {"forced read", false, FALSE, TRUE, TRUE, 0, TRUE, CBaseDataSrc::kStatusOK, "read;", {1, 1}, 1, 0, 1},
        {"due, port fails", false, TRUE, FALSE, FALSE, 11, FALSE, CBaseDataSrc::kStatusFailed, "read;", {0, 0}, 0, 1, 1},
        {"due, no more data", false, TRUE, FALSE, FALSE, 9, FALSE, CBaseDataSrc::kStatusNoMoreData, "read;", {0, 0},
         0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestParmSrc src{services};
        CTestDataSrc data{&src};
        CDWordArray nids;
        nids.Add(kDataSrcLogDataCelsius);
        nids.Add(kVolt);
        ASSERT_TRUE(data.SetDeviceParmNIDList(nids, 8));
        src.createLogQueues(2, 4);
        if (c.queued) {
            src.GetLogDataQ(0)->Push(CTimeStampData(0, CTime(900'000), 1.5));
            src.GetLogDataQ(1)->Push(CTimeStampData(0, CTime(900'000), 12.5));
        }
        data.Interrogate().due = c.due;
        src.result = c.driverResult;
        src.failCode = c.failCode;
        CTime from(800'000);

        CDataStorage storage;
        EXPECT_EQ(data.acquireLogData(&from, 600, c.force, 3, &storage), c.expected);
        EXPECT_EQ(data.GetStatus(), c.status);
        EXPECT_EQ(src.calls, c.calls);
        std::vector<int> statuses;
        for (int i = 0; i < data.GetParmObjCount(); ++i)
            statuses.push_back(data.GetParmObj(i)->GetStatus());
        EXPECT_EQ(statuses, c.parmStatuses);
        EXPECT_EQ(data.GetSuccessCount(), c.successes);
        EXPECT_EQ(data.GetFailCount(), c.failures);
        EXPECT_EQ(data.Interrogate().updates, c.scheduleUpdates);
        if (c.calls == "read;") {
            EXPECT_EQ(src.readArgs, (std::vector<long>{800'000, 600, 3}));
            EXPECT_EQ(src.readStorage, &storage) << "the storage is handed on";
            EXPECT_FALSE(src.readTimeStamp.has_value());
        }
        if (c.queued) {
            EXPECT_EQ(data.GetParmObj(1)->GetLatestSample().GetValue(), 12.5) << "the queued sample reached the cache";
        }
    }
}

TEST_F(DataSrcLogData, UninitialisedSourceReadsAndImportsNothing)
{
    dataSrc.SetInitialized(FALSE);
    CTime from(800'000);
    EXPECT_FALSE(dataSrc.acquireLogData(&from, 600, TRUE, 0, 0));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotInitialized);
    EXPECT_TRUE(StatusShown("Can't acquire data.  Data source not intialized.\r\n"));

    EXPECT_FALSE(dataSrc.importLogData(nullptr, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotInitialized);
    EXPECT_TRUE(shell.Showed("Can't import data.  Data source not intialized.\r\n"));

    EXPECT_FALSE(dataSrc.acquireRTData(0, TRUE));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotInitialized);
    EXPECT_EQ(parmSrc.calls, "");
}

// An import reads the device file whatever the schedule says, hands the
// four ends through and leaves the schedule and priority alone.
TEST_F(DataSrcLogData, ImportLogDataReadsTheDeviceFile)
{
    ASSERT_TRUE(built);
    parmSrc.createLogQueues(2, 4);
    int first = 0;
    int last = 0;
    struct Case {
        BOOL driverResult;
        int failCode;
        int status;
        std::vector<int> parmStatuses;
    };
    const std::vector<Case> cases = {
        {TRUE, 0, CBaseDataSrc::kStatusOK, {1, 1}},
        {FALSE, 6, CBaseDataSrc::kStatusOK, {0, 0}}, // "No sonde file." changes no status
        {FALSE, 0, CBaseDataSrc::kStatusFailed, {0, 0}},
    };
    for (const Case& c : cases) {
        parmSrc.result = c.driverResult;
        parmSrc.failCode = c.failCode;
        EXPECT_EQ(dataSrc.importLogData(&first, nullptr, 99, nullptr, &last), c.driverResult);
        EXPECT_EQ(dataSrc.GetStatus(), c.status);
        EXPECT_EQ(ParmStatuses(), c.parmStatuses);
        EXPECT_EQ(parmSrc.importEnds, (std::vector<void*>{&first, &last}));
    }
    EXPECT_EQ(parmSrc.calls, "import;import;import;");
    EXPECT_TRUE(shell.DiagHas("Import data:  cur time: "));
    EXPECT_TRUE(StatusShown("No sonde file."));
    EXPECT_EQ(dataSrc.Interrogate().updates, 0);
    EXPECT_EQ(services.priority, "");
}

// The poll stands for the scheduled time unless it is more than two
// periods late; a failed poll is tried once more; the grid restarts now.
TEST_F(DataSrcLogData, AcquireRTDataTimesAndRetry)
{
    ASSERT_TRUE(built);
    struct Case {
        const char* what;
        long late; // seconds the next time lies before now
        BOOL force;
        std::vector<BOOL> answers;
        BOOL expected;
        std::vector<long> times;
    };
    const std::vector<Case> cases = {
        {"not due", -10, FALSE, {TRUE}, FALSE, {}},
        {"forced before due", -10, TRUE, {TRUE}, TRUE, {1'000'010}},
        {"two periods late keeps the grid", 120, FALSE, {TRUE}, TRUE, {999'880}},
        {"later restarts at now", 121, FALSE, {TRUE}, TRUE, {1'000'000}},
        {"a failed poll is tried again", 0, FALSE, {FALSE, TRUE}, TRUE, {1'000'000, 1'000'000}},
        {"two failures fail", 0, FALSE, {FALSE, FALSE}, FALSE, {1'000'000, 1'000'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestSchedule& sample = dataSrc.Sample();
        sample.kind = CDataSrcSchedule::kKindFixedInterval;
        sample.period = 60;
        sample.next = CTime(1'000'000 - c.late);
        sample.recalcs = 0;
        parmSrc.rtResults = c.answers;
        parmSrc.rtTimes.clear();
        services.priority.clear();

        EXPECT_EQ(dataSrc.acquireRTData(5, c.force), c.expected);
        std::vector<long> times;
        for (const CTime& t : parmSrc.rtTimes)
            times.push_back(static_cast<long>(t.GetTime()));
        EXPECT_EQ(times, c.times);
        if (c.times.empty()) {
            EXPECT_EQ(sample.recalcs, 0);
            continue;
        }
        EXPECT_EQ(parmSrc.rtArg, 5);
        EXPECT_EQ(sample.start, CTime(1'000'000)) << "the grid restarts at the current time";
        EXPECT_EQ(sample.recalcs, 1);
        EXPECT_EQ(services.priority, "acquire;idle;");
    }
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusOK) << "the poll changes no status";
    EXPECT_EQ(dataSrc.GetFailCount(), 0);
}

TEST_F(DataSrcLogData, AddParmObjKeepsTheListInStep)
{
    ASSERT_TRUE(built);
    struct Case {
        int position;
        int landsAt;
    };
    const std::vector<Case> cases = {{-1, 2}, {0, 0}, {1, 1}, {99, 5}};
    dataSrc.SetNextParmUID(20);
    int uid = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(dataSrc.AddParmObj(kDataSrcLogDataKPa, c.position));
        ExpectInStep();
        const CParmObj* obj = dataSrc.GetParmObj(c.landsAt);
        EXPECT_EQ(obj->GetDevParmNID(), kDataSrcLogDataKPa);
        EXPECT_EQ(obj->GetParmNID(), kDataSrcLogDataKPa);
        EXPECT_EQ(obj->GetUniqueID(), uid++);
        EXPECT_EQ(obj->GetOwner(), &dataSrc);
    }

    parmSrc.acceptAdd = FALSE;
    dataSrc.SetInitialized(FALSE);
    EXPECT_FALSE(dataSrc.AddParmObj(kDataSrcLogDataKPa, 0));
    EXPECT_EQ(dataSrc.GetParmObjCount(), 6);
    EXPECT_FALSE(dataSrc.IsInitialized()) << "a refused parameter initialises nothing";
}

TEST_F(DataSrcLogData, ChangeParmNIDReturnsTheParameterSourcesAnswer)
{
    ASSERT_TRUE(built);
    for (BOOL answer : {TRUE, FALSE}) {
        CParmObj* obj = dataSrc.GetParmObj(1);
        obj->SetCustomText(TRUE);
        parmSrc.setNIDResult = answer;
        EXPECT_EQ(dataSrc.ChangeParmNID(1, kDataSrcLogDataKPa), answer);
        EXPECT_EQ(obj->GetDevParmNID(), kDataSrcLogDataKPa);
        EXPECT_EQ(obj->GetParmNID(), kDataSrcLogDataKPa);
        EXPECT_FALSE(obj->IsCustomText());
        EXPECT_EQ(parmSrc.GetParmData(1)->GetNID(), kDataSrcLogDataKPa);
    }
}

TEST_F(DataSrcLogData, SetRingSizeResizesEveryParametersRing)
{
    ASSERT_TRUE(built);
    dataSrc.GetParmObj(0)->GetParmData()->AppendValue(CTime(900'000), 3.0, FALSE);
    EXPECT_EQ(dataSrc.SetRingSize(3), 2);
    EXPECT_EQ(dataSrc.GetRingSize(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(parmSrc.GetParmData(i)->GetRingSize(), 3) << i;
    EXPECT_EQ(parmSrc.GetParmData(0)->GetSample(-1).GetValue(), 3.0) << "the samples stay";
}

// Without a parameter source every passed-on call fails instead of
// answering for a device that is not there.
TEST_F(DataSrcLogData, PassedOnCallsFailWithoutAParameterSource)
{
    CTestDataSrc orphan{nullptr};
    CDWordArray nids;
    CWordArray units;
    const struct {
        const char* call;
        long result;
    } cases[] = {
        {"detectDeviceParmList", orphan.detectDeviceParmList(nids, nullptr)},
        {"getCommSuccessRate", orphan.getCommSuccessRate()},
        {"Calibrate", orphan.Calibrate(nullptr)},
        {"GetDeviceID", orphan.GetDeviceID()},
        {"GetPortInfo", orphan.GetPortInfo() != nullptr},
        {"GetCommOption", orphan.GetCommOption() != nullptr},
        {"GetDevConfig", orphan.GetDevConfig() != nullptr},
        {"IsConfigNotLoggerAttached", orphan.IsConfigNotLoggerAttached()},
        {"GetComm", orphan.GetComm() != nullptr},
        {"InitializeIODevice", orphan.InitializeIODevice()},
        {"OpenCommChannel", orphan.OpenCommChannel()},
        {"CloseCommChannel", orphan.CloseCommChannel()},
        {"WrDeviceParmList", orphan.WrDeviceParmList()},
        {"WrDevConfig", orphan.WrDevConfig(nullptr)},
        {"AddDerivedParm", orphan.AddDerivedParm(nullptr)},
        {"GetParmNIDList", orphan.GetParmNIDList(nids)},
        {"GetParmUnitList", orphan.GetParmUnitList(units)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, std::string(c.call) == "getCommSuccessRate" ? -1 : 0) << c.call;
    orphan.SetDeviceID(9); // nothing to set, nothing to crash
    EXPECT_FALSE(orphan.AddParmObj(kDataSrcLogDataKPa, 0));
}

TEST_F(DataSrcLogData, PassedOnCallsReachTheParameterSource)
{
    ASSERT_TRUE(built);
    dataSrc.SetDeviceID(0x0a1c);
    EXPECT_EQ(parmSrc.GetDeviceID(), 0x0a1c);
    EXPECT_EQ(dataSrc.GetDeviceID(), 0x0a1c);
    dataSrc.SetDeviceAddress(42);
    EXPECT_EQ(parmSrc.GetDevAddr(), 42u);
    EXPECT_EQ(dataSrc.GetPortInfo(), &parmSrc.GetPortInfo());
    EXPECT_EQ(dataSrc.GetCommOption(), &parmSrc.GetCommOption());
    for (BOOL logMode : {TRUE, FALSE}) {
        parmSrc.SetLogMode(logMode);
        EXPECT_EQ(dataSrc.IsConfigNotLoggerAttached(), logMode);
    }
    CDWordArray nids;
    EXPECT_EQ(dataSrc.GetParmNIDList(nids), 2);
    ASSERT_EQ(nids.GetSize(), 2);
    EXPECT_EQ(nids.GetAt(1), kVolt);
    EXPECT_EQ(dataSrc.getCommSuccessRate(), -1) << "the base driver keeps no rate";
}

TEST_F(DataSrcLogData, CoefficientsOfABadPositionReadAsIdentity)
{
    ASSERT_TRUE(built);
    struct Case {
        int position;
        BOOL valid;
    };
    for (const Case c : {Case{0, TRUE}, Case{1, TRUE}, Case{-1, FALSE}, Case{2, FALSE}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(dataSrc.SetParmCoefficients(c.position, 0.5, 2.0), c.valid);
        double a = 7.0;
        double b = 7.0;
        EXPECT_EQ(dataSrc.GetParmCoefficients(c.position, a, b), c.valid);
        EXPECT_EQ(a, c.valid ? 0.5 : 0.0);
        EXPECT_EQ(b, c.valid ? 2.0 : 1.0);
    }
}

TEST_F(DataSrcLogData, DisplayNIDsAreShownInTheStoredUnitAndRestored)
{
    ASSERT_TRUE(built);
    dataSrc.GetParmObj(0)->SetParmNID(MakeParmNID(0, 1));
    dataSrc.SaveDisplayNIDs();
    dataSrc.ResetDisplayNIDs();
    EXPECT_EQ(dataSrc.GetParmObj(0)->GetParmNID(), kDataSrcLogDataCelsius);
    EXPECT_EQ(dataSrc.GetParmObj(1)->GetParmNID(), kVolt);
    dataSrc.RestoreDisplayNIDs();
    EXPECT_EQ(dataSrc.GetParmObj(0)->GetParmNID(), MakeParmNID(0, 1));
    EXPECT_EQ(dataSrc.GetParmObj(1)->GetParmNID(), kVolt);
}

TEST_F(DataSrcLogData, EarliestLastDataTimeOfTheEnabledParameters)
{
    ASSERT_TRUE(built);
    parmSrc.GetParmData(0)->AddSample(CTimeStampData(0, CTime(900'000), 1.0));
    parmSrc.GetParmData(1)->AddSample(CTimeStampData(0, CTime(800'000), 1.0));
    struct Case {
        BOOL first, second;
        LONG earliest;
    };
    for (const Case c : {Case{TRUE, TRUE, 800'000}, Case{TRUE, FALSE, 900'000}, Case{FALSE, FALSE, INT_MAX}}) {
        dataSrc.GetParmObj(0)->SetEnabled(c.first);
        dataSrc.GetParmObj(1)->SetEnabled(c.second);
        EXPECT_EQ(dataSrc.GetEarliestLastDataTime(), c.earliest) << c.first << c.second;
    }
}

TEST_F(DataSrcLogData, OptionBitsSetAndClear)
{
    dataSrc.SetReprogramRequired(TRUE);
    EXPECT_EQ(dataSrc.GetOptions(), 2);
    dataSrc.SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    EXPECT_EQ(dataSrc.GetOptions(), 6);
    EXPECT_TRUE(dataSrc.IsDeleted());
    dataSrc.SetReprogramRequired(FALSE);
    EXPECT_EQ(dataSrc.GetOptions(), 4);
    EXPECT_FALSE(dataSrc.IsReprogramRequired());
}

// A sensor entry goes to the parameter source first; only when it takes
// the entry is the parameter added, in step with its cache.
TEST_F(DataSrcLogData, InsertSensorEntriesBeforeTheirParameter)
{
    ASSERT_TRUE(built);
    auto* pEntry = reinterpret_cast<C420maConfig*>(&parmSrc);
    struct Case {
        const char* what;
        bool config;
        BOOL accept;
        BOOL expected;
        std::string calls;
        int count;
    };
    for (const Case& c : {Case{"config taken", true, TRUE, TRUE, "sensorconfig;add;", 3},
                          Case{"config refused", true, FALSE, FALSE, "sensorconfig;", 2},
                          Case{"parameter taken", false, TRUE, TRUE, "sensorparm;add;", 3},
                          Case{"parameter refused", false, FALSE, FALSE, "sensorparm;", 2}}) {
        SCOPED_TRACE(c.what);
        CTestParmSrc src{services};
        CTestDataSrc data{&src};
        CDWordArray nids;
        nids.Add(kDataSrcLogDataCelsius);
        nids.Add(kVolt);
        ASSERT_TRUE(data.SetDeviceParmNIDList(nids, 8));
        src.acceptSensor = c.accept;
        const BOOL bResult = c.config ? data.InsertSensorConfigParm(kDataSrcLogDataKPa, 1, pEntry)
                                      : data.InsertSensorParm(kDataSrcLogDataKPa, 1, pEntry);
        EXPECT_EQ(bResult, c.expected);
        EXPECT_EQ(src.calls, c.calls);
        EXPECT_EQ(src.sensorEntry, pEntry);
        EXPECT_EQ(src.sensorPosition, 1);
        if (!c.config) {
            EXPECT_EQ(src.sensorNID, kDataSrcLogDataKPa);
        }
        ASSERT_EQ(data.GetParmObjCount(), c.count);
        if (c.expected) {
            EXPECT_EQ(data.GetParmObj(1)->GetDevParmNID(), kDataSrcLogDataKPa);
        }
        for (int i = 0; i < data.GetParmObjCount(); ++i) {
            EXPECT_EQ(data.GetParmObj(i)->GetPosition(), i);
            EXPECT_EQ(data.GetParmObj(i)->GetParmData(), src.GetParmData(i));
        }
    }
}

TEST_F(DataSrcLogData, ProgramAttachedSensorsHandsTheContextOn)
{
    auto* pContext = reinterpret_cast<CWrDevConfigContext*>(&shell);
    for (const BOOL bResult : {TRUE, FALSE}) {
        parmSrc.result = bResult;
        EXPECT_EQ(dataSrc.ProgramAttachedSensors(pContext), bResult);
        EXPECT_EQ(parmSrc.programContext, pContext);
    }
    dataSrc.DropParmSrc();
    EXPECT_FALSE(dataSrc.ProgramAttachedSensors(pContext));
}

TEST_F(DataSrcLogData, UpdateInterrogateTimeNamesTheDevice)
{
    dataSrc.UpdateInterrogateTime();
    EXPECT_TRUE(shell.DiagHas("Dev: 'Lake'"));
    EXPECT_EQ(dataSrc.Interrogate().updates, 1);
}

// Missed due times since the earliest last sample (800 000 s): the
// interrogation schedule counts them when it is enabled (the stand-in counts
// whole days), else the log scheduler's periods.
TEST_F(DataSrcLogData, CountDueTimesSinceLastData)
{
    ASSERT_TRUE(built);
    parmSrc.GetParmData(0)->AddSample(CTimeStampData(0, CTime(900'000), 1.0));
    parmSrc.GetParmData(1)->AddSample(CTimeStampData(0, CTime(800'000), 1.0));
    struct Case {
        const char* what;
        long now;
        BOOL interrogated;
        int logKind;
        int logPeriod;
        int expected;
    };
    for (const Case& c : {
             Case{"interrogation", 800'000 + 3 * 86400 + 5, TRUE, CDataSrcSchedule::kKindOff, 0, 3},
             Case{"fixed-interval log", 800'000 + 7 * 600 + 599, FALSE, CDataSrcSchedule::kKindFixedInterval, 600, 7},
             Case{"minutes log", 800'000 + 4 * 60, FALSE, CDataSrcSchedule::kKindMinutes, 60, 4},
             Case{"log off", 900'000, FALSE, CDataSrcSchedule::kKindOff, 0, -1},
             Case{"other log kind", 900'000, FALSE, 2, 600, -1},
             Case{"interval without a period", 900'000, FALSE, CDataSrcSchedule::kKindFixedInterval, 0, -1},
             Case{"before the last sample", 799'999, TRUE, CDataSrcSchedule::kKindFixedInterval, 600, -1},
         }) {
        SCOPED_TRACE(c.what);
        services.now = CTime(c.now);
        dataSrc.Interrogate().enabled = c.interrogated;
        dataSrc.Log().kind = c.logKind;
        dataSrc.Log().period = c.logPeriod;
        EXPECT_EQ(dataSrc.CountDueTimesSinceLastData(), c.expected);
    }
    // No enabled parameter: nothing to count from.
    dataSrc.GetParmObj(0)->SetEnabled(FALSE);
    dataSrc.GetParmObj(1)->SetEnabled(FALSE);
    dataSrc.Interrogate().enabled = TRUE;
    EXPECT_EQ(dataSrc.CountDueTimesSinceLastData(), -1);
}

} // namespace
