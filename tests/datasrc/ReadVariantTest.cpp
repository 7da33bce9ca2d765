// The device kinds' variants of the older scheduled read: a read on the
// sample scheduler with a block of times, a poll on the sample scheduler,
// the read that first takes queued samples parameter by parameter, the
// weather station's read after its last stored time stamp, and the kinds
// that read nothing. The driver is a double that answers with a
// given result and code and records what it was handed.

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"
#include "StorageTestSupport.h"

#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CHandarDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CModbusDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CDataStorage.h"

#include "drivers/base/sampledb/CLogDataQ.h"
#include "model/CParmNID.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datasrctest;

constexpr int kLogInterval = 600;
const CTime kNow(1'000'000);

// A double that, when asked, puts one sample into every parameter's queue
// as it reads, as a driver that parses new records does.
class CQueueingParmSrc : public CTestParmSrc {
public:
    using CTestParmSrc::CTestParmSrc;
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override
    {
        if (pFrom != nullptr) {
            firstTimes.push_back(pFrom->GetTime());
            block.assign(pFrom, pFrom + blockToRead);
        }
        const BOOL bResult = CTestParmSrc::rdDeviceParmLogData(pFrom, nLogInterval, nArg3, pArg);
        if (bResult && queueOnRead) {
            for (int i = 0; i < GetParmDataCount(); ++i)
                GetLogDataQ(i)->Push(CTimeStampData(0, CTime(900'000), 1.0));
        }
        return bResult;
    }
    std::vector<long long> firstTimes;
    // The slots of the time block read on every call.
    int blockToRead = 1;
    std::vector<CTime> block;
    bool queueOnRead = false;
};

// A device kind's data source with the double as its driver.
template <class TKind>
class CVariantDataSrc : public TKind {
public:
    explicit CVariantDataSrc(CBaseParmSrc* pParmSrc)
    {
        this->m_pParmSrc = pParmSrc;
        this->m_bInitialized = 1;
    }
    ~CVariantDataSrc() override { this->m_pParmSrc = nullptr; }
    void SetStatus(int nStatus) { this->m_nStatus = nStatus; }
    CTestSchedule& Sample() { return static_cast<CTestSchedule&>(*this->GetSampleSchedule()); }
    CTestInterrogateSchedule& Interrogate()
    {
        return static_cast<CTestInterrogateSchedule&>(*this->GetInterrogateSch());
    }
};

class ReadVariant : public ::testing::Test {
protected:
    ReadVariant() { services.now = kNow; }

    template <class TKind>
    void Prepare(CVariantDataSrc<TKind>& dataSrc, int nParms = 2)
    {
        CDWordArray nids;
        for (int i = 0; i < nParms; ++i)
            nids.Add(MakeParmNID(i % 3, 0));
        ASSERT_TRUE(dataSrc.SetDeviceParmNIDList(nids, 8));
        parmSrc.createLogQueues(nParms, 4);
        parmSrc.calls.clear();
    }
    template <class TKind>
    std::vector<int> Marks(const CVariantDataSrc<TKind>& dataSrc) const
    {
        std::vector<int> marks;
        for (int i = 0; i < dataSrc.GetParmObjCount(); ++i)
            marks.push_back(dataSrc.GetParmObj(i)->GetStatus());
        return marks;
    }
    int Reads() const
    {
        int n = 0;
        for (size_t at = parmSrc.calls.find("read;"); at != std::string::npos; at = parmSrc.calls.find("read;", at + 1))
            ++n;
        return n;
    }

    CLoadedParmLibrary library;
    CCoreTestShell shell;
    CTestAppSettings appSettings;
    CTestScheduleFactory schedules;
    CTestAcquisitionServices services;
    CQueueingParmSrc parmSrc{services};
};

// The sample-scheduled read of the logger's analog sensors: the due time,
// or the current time when forced, for three slots; NumOrraRetry attempts
// with the pauses between them; the scheduler moves only when it was due.
TEST_F(ReadVariant, SampleScheduledReadOfTheAnalogSensors)
{
    appSettings.Settings().GetAppProfile().m_nNumOrraRetry = 5;
    struct Case {
        const char* name;
        bool due;
        BOOL force;
        BOOL result;
        int code;
        BOOL expected;
        int status;
        long long readTime; // -1: no read
        int reads;
        std::vector<DWORD> pauses;
        int recalcs;
        int successes;
        int failures;
    } const cases[] = {
        {"due", true, FALSE, TRUE, 0, TRUE, CBaseDataSrc::kStatusOK, 990'000, 1, {}, 1, 1, 0},
        {"forced, not due", false, TRUE, TRUE, 0, TRUE, CBaseDataSrc::kStatusNotDue, 1'000'000, 1, {}, 0, 1, 0},
        {"not due", false, FALSE, TRUE, 0, FALSE, CBaseDataSrc::kStatusNotDue, -1, 0, {}, 0, 0, 0},
        {"keeps failing", true, FALSE, FALSE, 0, FALSE, CBaseDataSrc::kStatusFailed, 990'000, 5,
         {1970, 1970, 1970, 1970}, 1, 0, 1},
        {"no more data", true, FALSE, FALSE, 9, FALSE, CBaseDataSrc::kStatusNoMoreData, 990'000, 5,
         {1970, 1970, 1970, 1970}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.pauses.clear();
        parmSrc.firstTimes.clear();
        parmSrc.result = c.result;
        parmSrc.failCode = c.code;
        CVariantDataSrc<CGen420maDataSrc> dataSrc(&parmSrc);
        Prepare(dataSrc);
        dataSrc.Sample().kind = CDataSrcSchedule::kKindFixedInterval;
        dataSrc.Sample().period = 60;
        dataSrc.Sample().next = c.due ? CTime(990'000) : CTime(1'000'060);

        EXPECT_EQ(dataSrc.acquireLogData(nullptr, kLogInterval, c.force, 0, 0), c.expected);
        EXPECT_EQ(dataSrc.GetStatus(), c.status);
        EXPECT_EQ(Reads(), c.reads);
        if (c.readTime >= 0) {
            ASSERT_FALSE(parmSrc.firstTimes.empty());
            EXPECT_EQ(parmSrc.firstTimes.front(), c.readTime);
            EXPECT_EQ(Marks(dataSrc), std::vector<int>(2, c.expected ? 1 : 0));
        }
        EXPECT_EQ(services.pauses, c.pauses);
        EXPECT_EQ(dataSrc.Sample().recalcs, c.recalcs);
        if (c.recalcs > 0) {
            EXPECT_EQ(dataSrc.Sample().start.GetTime(), c.readTime);
        }
        EXPECT_EQ(dataSrc.GetSuccessCount(), c.successes);
        EXPECT_EQ(dataSrc.GetFailCount(), c.failures);
        EXPECT_TRUE(services.priority.empty()) << "the analog sensors keep the priority";
    }
}

TEST_F(ReadVariant, PelkReadRunsAtTheAcquisitionPriorityAndAQuitEndsTheAttempts)
{
    appSettings.Settings().GetAppProfile().m_nNumOrraRetry = 0; // counts as one attempt
    parmSrc.result = FALSE;
    CVariantDataSrc<CPelkDataSrc> dataSrc(&parmSrc);
    Prepare(dataSrc);
    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, TRUE, 0, 0));
    EXPECT_EQ(Reads(), 1);
    EXPECT_TRUE(services.pauses.empty());
    EXPECT_EQ(services.priority, "acquire;idle;");

    appSettings.Settings().GetAppProfile().m_nNumOrraRetry = 5;
    services.pauseAnswer = 0;
    parmSrc.calls.clear();
    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, TRUE, 0, 0));
    EXPECT_EQ(Reads(), 1) << "the quit reported by the first pause ends the loop";
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusFailed);
}

// Behind a logger the Orra230 reads on its sample scheduler, with the
// current time once the scheduler is more than two log intervals behind.
TEST_F(ReadVariant, Orra230BehindALoggerCatchesUpWithTheCurrentTime)
{
    struct Case {
        int intervalsBehind;
        long long readTime;
    } const cases[] = {
        {1, 1'000'000 - kLogInterval},
        {3, 1'000'000},
    };
    parmSrc.SetLogMode(FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalsBehind);
        parmSrc.firstTimes.clear();
        CVariantDataSrc<COrra230DataSrc> dataSrc(&parmSrc);
        Prepare(dataSrc);
        dataSrc.Sample().kind = CDataSrcSchedule::kKindFixedInterval;
        dataSrc.Sample().next = CTime(1'000'000 - c.intervalsBehind * kLogInterval);
        EXPECT_TRUE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
        ASSERT_EQ(parmSrc.firstTimes.size(), 1u);
        EXPECT_EQ(parmSrc.firstTimes[0], c.readTime);
        EXPECT_EQ(dataSrc.Sample().start.GetTime(), c.readTime);
    }
}

// A sonde with a non-zero mode word reads on its sample scheduler with one
// time slot per parameter, at most 32; with 0 it reads as the base does.
TEST_F(ReadVariant, SondeChoosesItsReadByMode)
{
    struct Case {
        BOOL modeWord;
        int parms;
        int slots;
        int reads;
        std::vector<DWORD> pauses;
        std::string priority;
    } const cases[] = {
        {TRUE, 3, 3, 3, {1970, 1970}, ""},
        {TRUE, 40, 32, 3, {1970, 1970}, ""},
        {FALSE, 3, 1, 1, {}, "acquire;idle;"},
    };
    parmSrc.result = FALSE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parms);
        services.pauses.clear();
        services.priority.clear();
        parmSrc.SetLogMode(!c.modeWord);
        parmSrc.blockToRead = c.slots;
        CVariantDataSrc<CSondeDataSrc> dataSrc(&parmSrc);
        Prepare(dataSrc, c.parms);
        dataSrc.Sample().kind = CDataSrcSchedule::kKindFixedInterval;
        dataSrc.Sample().next = CTime(995'000);
        dataSrc.Interrogate().due = TRUE;
        CTime from(1);
        EXPECT_FALSE(dataSrc.acquireLogData(&from, kLogInterval, FALSE, 0, 0));
        EXPECT_EQ(Reads(), c.reads);
        EXPECT_EQ(services.pauses, c.pauses);
        EXPECT_EQ(services.priority, c.priority);
        const CTime expected = c.modeWord ? CTime(995'000) : from;
        EXPECT_EQ(parmSrc.block, std::vector<CTime>(c.slots, expected));
    }
}

// The poll reports every failure as a failed acquisition, pauses after the
// last attempt too, and runs only when the scheduler is due.
TEST_F(ReadVariant, PollOnTheSampleScheduler)
{
    parmSrc.result = FALSE;
    parmSrc.failCode = 9;
    CVariantDataSrc<CModbusDataSrc> dataSrc(&parmSrc);
    Prepare(dataSrc);
    dataSrc.Sample().kind = CDataSrcSchedule::kKindFixedInterval;
    dataSrc.Sample().next = CTime(1'000'060);
    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, TRUE, 0, 0));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotDue);
    EXPECT_EQ(Reads(), 0) << "force is not looked at";

    dataSrc.Sample().next = CTime(999'000);
    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
    EXPECT_EQ(Reads(), 3);
    EXPECT_EQ(services.pauses, (std::vector<DWORD>{2500, 2500, 2500}));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusFailed);
    EXPECT_EQ(dataSrc.GetFailCount(), 1);
    EXPECT_EQ(shell.status.back(), "Fail acquiring new data.");
    EXPECT_EQ(dataSrc.Sample().start.GetTime(), 999'000);
    EXPECT_EQ(dataSrc.Sample().recalcs, 1);
}

TEST_F(ReadVariant, QueuedSamplesAreTakenParameterByParameter)
{
    CVariantDataSrc<CHandar3PDataSrc> dataSrc(&parmSrc);
    Prepare(dataSrc, 4);
    parmSrc.GetLogDataQ(0)->Push(CTimeStampData(0, CTime(900'000), 1.0));
    parmSrc.GetLogDataQ(2)->Push(CTimeStampData(0, CTime(900'000), 3.0));
    EXPECT_TRUE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
    EXPECT_EQ(Marks(dataSrc), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(Reads(), 0);
    EXPECT_EQ(dataSrc.Interrogate().updates, 0);
    EXPECT_EQ(dataSrc.GetSuccessCount(), 1);

    // Nothing queued and nothing due: no read.
    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotDue);

    // A due read that parses new records moves one of each into the caches.
    dataSrc.Interrogate().due = TRUE;
    parmSrc.queueOnRead = true;
    EXPECT_TRUE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(Marks(dataSrc), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(dataSrc.Interrogate().updates, 1);

    parmSrc.result = FALSE;
    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
    EXPECT_EQ(Marks(dataSrc), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(dataSrc.Interrogate().updates, 2);
    EXPECT_TRUE(services.pauses.empty());
}

// The sampler reads its queues when it is read directly, and is polled on
// the sample scheduler behind a logger.
TEST_F(ReadVariant, SamplerChoosesItsReadByAttachment)
{
    parmSrc.result = FALSE;
    struct Case {
        BOOL logMode;
        int reads;
        std::vector<DWORD> pauses;
    } const cases[] = {
        {TRUE, 1, {}},
        {FALSE, 2, {1700, 1700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logMode);
        services.pauses.clear();
        parmSrc.SetLogMode(c.logMode);
        CVariantDataSrc<CISCO6700DataSrc> dataSrc(&parmSrc);
        Prepare(dataSrc);
        dataSrc.Interrogate().due = TRUE;
        dataSrc.Sample().kind = CDataSrcSchedule::kKindFixedInterval;
        dataSrc.Sample().next = CTime(999'000);
        EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0));
        EXPECT_EQ(Reads(), c.reads);
        EXPECT_EQ(services.pauses, c.pauses);
    }
}

// New results leave the status "not due", so that the caller's loop does
// not read the instrument again; the priority is not changed.
TEST_F(ReadVariant, ResultFileReadEndsAsNotDue)
{
    struct Case {
        BOOL result;
        int status;
        int successes;
    } const cases[] = {
        {TRUE, CBaseDataSrc::kStatusNotDue, 1},
        {FALSE, CBaseDataSrc::kStatusFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        parmSrc.result = c.result;
        CVariantDataSrc<CInficonDataSrc> dataSrc(&parmSrc);
        Prepare(dataSrc);
        dataSrc.Interrogate().due = TRUE;
        EXPECT_EQ(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, 0), c.result);
        EXPECT_EQ(Reads(), 1);
        EXPECT_EQ(dataSrc.GetStatus(), c.status);
        EXPECT_EQ(dataSrc.GetSuccessCount(), c.successes);
        EXPECT_EQ(dataSrc.Interrogate().updates, 1);
        EXPECT_TRUE(services.priority.empty());
    }
}

// The station is handed the last stored record of its time-stamp
// parameter (group 46), and nothing when there is no valid one to hand.
TEST_F(ReadVariant, WeatherStationIsHandedItsLastStoredTimeStamp)
{
    const DWORD kTimeStampNID = MakeParmNID(46, 0);
    struct Case {
        const char* name;
        bool timeStampParm;
        bool openStorage;
        bool storedRecord;
        DWORD storedStatus;
        bool handed;
    } const cases[] = {
        {"stored, valid", true, true, true, 0, true},
        {"stored, not valid", true, true, true, CTimeStampData::kNotValid, false},
        {"nothing stored", true, true, false, 0, false},
        {"storage closed", true, false, true, 0, false},
        {"no time-stamp parameter", false, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestProject project;
        CVariantDataSrc<CMAWSDataSrc> dataSrc(&parmSrc);
        Prepare(dataSrc, 3);
        if (c.timeStampParm)
            dataSrc.GetParmObj(1)->SetDevParmNID(kTimeStampNID);
        const CTimeStampData stored = Sample(kNow.GetTime() - 60, 20240615.1230, c.storedStatus);
        if (c.storedRecord) {
            CDataStorage logging;
            ASSERT_TRUE(logging.OpenForLogging(project.Path().c_str(), dataSrc, kNow, 1)) << logging.GetLastError();
            ASSERT_TRUE(logging.AppendRec(project.Path().c_str(), dataSrc, stored, 1)) << logging.GetLastError();
        }
        // The storage as the project holds it beside its data source.
        CDataStorage storage;
        ASSERT_TRUE(storage.Open(project.Path().c_str(), dataSrc, kNow, TRUE)) << storage.GetLastError();
        if (!c.openStorage)
            storage.CloseAll();
        dataSrc.Interrogate().due = TRUE;

        EXPECT_TRUE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 1, &storage));
        EXPECT_EQ(Reads(), 1);
        EXPECT_EQ(parmSrc.readArgs, (std::vector<long>{-1, kLogInterval, 1}));
        EXPECT_EQ(parmSrc.readStorage, nullptr) << "the time stamp goes in place of the storage";
        ASSERT_EQ(parmSrc.readTimeStamp.has_value(), c.handed);
        if (c.handed) {
            EXPECT_EQ(parmSrc.readTimeStamp->GetTime(), stored.GetTime());
            EXPECT_EQ(parmSrc.readTimeStamp->GetValue(), stored.GetValue());
        }
        EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusOK);
        EXPECT_EQ(Marks(dataSrc), std::vector<int>(3, 1));
        EXPECT_EQ(dataSrc.Interrogate().updates, 1);
        EXPECT_TRUE(services.pauses.empty());
        EXPECT_TRUE(services.priority.empty());
    }
}

// Queued samples come first; without them the station is read only when
// due or forced, once, and its own "no more data" code has its own text.
TEST_F(ReadVariant, WeatherStationOutcomes)
{
    CVariantDataSrc<CMAWSDataSrc> dataSrc(&parmSrc);
    Prepare(dataSrc, 2);
    parmSrc.GetLogDataQ(0)->Push(CTimeStampData(0, CTime(900'000), 1.0));
    parmSrc.GetLogDataQ(1)->Push(CTimeStampData(0, CTime(900'000), 2.0));
    EXPECT_TRUE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, nullptr));
    EXPECT_EQ(Reads(), 0);
    EXPECT_EQ(dataSrc.GetSuccessCount(), 1);

    EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, FALSE, 0, nullptr));
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusNotDue);
    EXPECT_EQ(Reads(), 0);
    EXPECT_EQ(dataSrc.Interrogate().updates, 0);

    struct Case {
        int code;
        int status;
        const char* text;
        int failures;
    } const cases[] = {
        {10, CBaseDataSrc::kStatusNoMoreData, "Timestamp: No more data.", 0},
        {9, CBaseDataSrc::kStatusNoMoreData, "No more data.", 0},
        {7, CBaseDataSrc::kStatusOK, "Unsynchronized clocks.", 0},
        {0, CBaseDataSrc::kStatusFailed, "Fail acquiring new data.", 1},
    };
    parmSrc.result = FALSE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        parmSrc.calls.clear();
        services.pauses.clear();
        parmSrc.failCode = c.code;
        const int failuresBefore = dataSrc.GetFailCount();
        const int updatesBefore = dataSrc.Interrogate().updates;
        EXPECT_FALSE(dataSrc.acquireLogData(nullptr, kLogInterval, TRUE, 0, nullptr));
        EXPECT_EQ(Reads(), 1) << "one attempt";
        EXPECT_TRUE(services.pauses.empty());
        EXPECT_EQ(dataSrc.GetStatus(), c.status);
        EXPECT_EQ(shell.status.back(), c.text);
        EXPECT_EQ(dataSrc.GetFailCount() - failuresBefore, c.failures);
        EXPECT_EQ(Marks(dataSrc), std::vector<int>(2, 0));
        EXPECT_EQ(dataSrc.Interrogate().updates, updatesBefore + 1);
    }
}

TEST_F(ReadVariant, ImportAndNanoQSourcesReadNothing)
{
    CVariantDataSrc<CGenImportDataSrc> import(&parmSrc);
    import.Interrogate().due = TRUE;
    EXPECT_FALSE(import.acquireLogData(nullptr, kLogInterval, TRUE, 0, 0));
    EXPECT_EQ(import.GetStatus(), CBaseDataSrc::kStatusNotDue);

    CVariantDataSrc<CNanoQDataSrc> nanoQ(&parmSrc);
    nanoQ.Interrogate().due = TRUE;
    nanoQ.SetStatus(CBaseDataSrc::kStatusFailed);
    EXPECT_FALSE(nanoQ.acquireLogData(nullptr, kLogInterval, TRUE, 0, 0));
    EXPECT_EQ(nanoQ.GetStatus(), CBaseDataSrc::kStatusFailed);
    EXPECT_TRUE(parmSrc.calls.empty());
}

} // namespace
