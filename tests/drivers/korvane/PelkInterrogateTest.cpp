// Interrogating a simulated Pelk logger (tests/sim/pelk_sim.py) end to
// end: the log memory uploaded over each kind of link, every value stored
// once at its record's time, interrupted uploads resumed without a loss or
// a second copy, and bad input from the link reported without a hang.

#include "DerivedParmTestSupport.h"
#include "PelkUploadTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"

#include "model/CCreateDevContext.h"

#include <chrono>

namespace {

using namespace pelkuploadtest;

class PelkInterrogate : public PelkUploadTest {
protected:
    // A derived Celsius parameter after the measured ones, shown by the
    // view under its name; the caller sets its program.
    CDeriveParm* AddDerivedCelsius(const char* name)
    {
        auto* pParm = new CDeriveParm;
        pParm->SetNID(parmsrctest::kCelsius);
        src.addDerivedParm(pParm);
        CDWordArray nids;
        nids.Copy(src.GetDevNIDList());
        nids.Add(parmsrctest::kCelsius);
        src.GetDevNIDList().Copy(nids);
        EXPECT_TRUE(src.buildDeviceParmList(nids, 8));
        src.createLogQueues(4, CPelkParmSrc::kLogQueueCapacity);
        view.parms.push_back({name, "C", TRUE, 2});
        return pParm;
    }

    // The simulator's logged records without those at the given indices.
    std::vector<LoggedRecord> LoggedExcept(const std::vector<int>& indices) const
    {
        std::vector<LoggedRecord> kept;
        const std::vector<LoggedRecord> logged = Logged();
        for (size_t i = 0; i < logged.size(); ++i) {
            if (std::find(indices.begin(), indices.end(), static_cast<int>(i)) == indices.end())
                kept.push_back(logged[i]);
        }
        return kept;
    }
};

class PelkInterrogateOver : public PelkUploadTest, public ::testing::WithParamInterface<Transport> {};

TEST_P(PelkInterrogateOver, StoresEveryLoggedValueOnce)
{
    LogSetup log;
    ASSERT_NO_FATAL_FAILURE(Start(GetParam(), log));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    const std::vector<LoggedRecord> logged = Logged();
    ASSERT_EQ(logged.size(), static_cast<size_t>(log.count));
    ExpectStoredExactly(logged);
    // The empty storage asked for everything from the start of 2000.
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), 946684801);
    EXPECT_TRUE(shell.DiagHas("Finished processing data.")) << shell.diag;

    // Asked again, the logger has nothing newer: the upload starts after
    // the newest stored record, brings no record and stores nothing; the
    // application learns that there was no more data.
    const size_t storedBefore = storage.stored.size();
    orraSettings.SetAcquireResult(0);
    EXPECT_FALSE(src.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(storage.stored.size(), storedBefore);
    EXPECT_EQ(UploadStarts().back(), logged.back().stamp + 1);
    EXPECT_EQ(orraSettings.GetAcquireResult(), COrraSettings::AcquireNoMoreData);
}

INSTANTIATE_TEST_SUITE_P(Links, PelkInterrogateOver,
                         ::testing::Values(Transport::Pty, Transport::Tcp, Transport::Modem, Transport::Relay),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             return std::string(TransportName(info.param));
                         });

// The storage cannot be opened: no decoder runs, nothing is stored, and the
// interrogation fails with the storage's error instead of reporting "OK".
TEST_F(PelkInterrogate, StorageThatWillNotOpenFailsTheInterrogation)
{
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, LogSetup{}));
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN) << shell.diag;
    EXPECT_EQ(storage.attempts, 0u);
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_GE(storage.opens, 1);
}

// An append that fails half-way through a record ends the reading with
// the append error; the next interrogation reads that record again and
// stores the values it missed, each value of the log exactly once.
TEST_F(PelkInterrogate, RecordStoredInPartIsCompletedByTheNextInterrogation)
{
    LogSetup log;
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log));
    // Records have three values: the eighth append is record 2's second.
    storage.refuseAppendAt = 7;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
    const std::vector<LoggedRecord> logged = Logged();
    EXPECT_EQ(storage.stored.size(), 7u);

    storage.refuseAppendAt = -1;
    const size_t uploadsBefore = UploadStarts().size();
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ExpectStoredExactly(logged);
    // Resumed after record 1, the newest record stored whole.
    ASSERT_GT(UploadStarts().size(), uploadsBefore);
    EXPECT_EQ(UploadStarts()[uploadsBefore], logged[1].stamp + 1);
}

// The connection drops after a few blocks: what came before is stored,
// and the next interrogation over a live line starts right after it.
TEST_F(PelkInterrogate, DroppedLineKeepsWhatCameAndResumesAfterIt)
{
    LogSetup log;
    log.extra = ",dieafter=2";
    // One try a request: the upload itself notices the lost line.
    shell.numPelkRetry = 1;
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Tcp, log));
    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    const size_t firstPart = storage.stored.size();
    ASSERT_GT(firstPart, 0u);
    ASSERT_LT(firstPart, 3u * log.count);
    const long newest = storage.GetMaxLastTime();

    log.extra.clear();
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Tcp, log));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), newest + 1);
    ExpectStoredExactly(Logged());
}

// The logger hangs up at the first upload request, closing the connection
// or resetting it: the interrogation fails as soon as the link is seen to
// be gone, instead of waiting out a reply time far longer than the test's
// deadline on each try; nothing is stored, and the next interrogation over
// a live line stores the whole log once.
class PelkInterrogateHangUp : public PelkUploadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PelkInterrogateHangUp, FailsTheInterrogationAtOnceAndLosesNothing)
{
    constexpr int kLongReplyMs = 60000;
    constexpr auto kDeadline = std::chrono::seconds(15);
    for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
            CCommTiming* pRecord = shell.timing.GetRecord(d, t);
            pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, kLongReplyMs);
            pRecord->SetValue(CCommTiming::LONG_TIMEOUT_3, kLongReplyMs);
        }
    }
    LogSetup log;
    log.extra = ",dieafter=0,dieby=" + GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Tcp, log));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(src.interrogateDevData(&context)) << shell.diag;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kDeadline) << shell.diag;
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_TRUE(link->sim.HasEvent(GetParam() == "reset" ? "RESET" : "CLOSED")) << Events();

    ASSERT_NO_FATAL_FAILURE(Start(Transport::Tcp, LogSetup{}));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ExpectStoredExactly(Logged());
}

INSTANTIATE_TEST_SUITE_P(Ways, PelkInterrogateHangUp, ::testing::Values("close", "reset"));

// The user cancels during the upload: nothing of the cut upload is
// processed, and the next interrogation stores the whole log once.
TEST_F(PelkInterrogate, CancelledUploadLosesNothingForTheNextOne)
{
    LogSetup log;
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log));
    CTestProgress progress;
    progress.pressWhen = [this] { return link->sim.CountEvents("UPLOAD") >= 2; };
    context.m_pStatusWnd = &progress;
    src.GetPortInfo().SetMsgDlg(&progress);
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(progress.cancelled);
    const size_t afterCancel = storage.stored.size();
    EXPECT_EQ(afterCancel, 0u);

    context.m_pStatusWnd = nullptr;
    src.GetPortInfo().SetMsgDlg(nullptr);
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ExpectStoredExactly(Logged());
}

// Bad input from the link: each case is reported with its message, the
// good records are kept and the interrogation ends.
struct BadInputCase {
    const char* name;
    std::string deviceFields;
    std::vector<std::string> simArgs;
    const char* message;
    // Records of the log that cannot be stored.
    std::vector<int> lostRecords;
};

TEST_F(PelkInterrogate, BadInputIsReportedAndGoodRecordsKept)
{
    const std::vector<BadInputCase> cases = {
        {"wrong checksum", "", {"--fault", "checksum@38x1"}, "Fail Checksum", {}},
        // Stamped before the record it follows: the logger's order is
        // broken, and the record is dropped.
        {"record out of time order", ",logback=9", {}, "Sample out of order.", {9}},
        {"log pointer beyond its memory", ",ptrbeyond=1", {}, "Buffer size does not match.", {}},
    };
    for (const BadInputCase& bad : cases) {
        SCOPED_TRACE(bad.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        storage.attempts = 0;
        shell.diag.clear();
        LogSetup log;
        log.extra = bad.deviceFields;
        ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log, bad.simArgs));
        const auto began = std::chrono::steady_clock::now();
        EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag << Events();
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
        if (*bad.message != '\0') {
            EXPECT_TRUE(shell.DiagHas(bad.message)) << shell.diag;
        }
        ExpectStoredExactly(LoggedExcept(bad.lostRecords));
    }
}

// A logger whose hardware revision logs nothing is refused before any
// device work.
TEST_F(PelkInterrogate, OldHardwareRevisionIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, LogSetup{}));
    src.GetKorvaneConfig()->m_wHardwareRev = 2;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(shell.DiagHas("No logging support for this hardware revision.")) << shell.diag;
    EXPECT_FALSE(link->sim.HasEvent("RX"));
}

// The recovery sequence after an upload that asks for it: the device id
// first, then the clock, then the smart temperature. A clock reply out of
// range is not taken as an answer.
TEST_F(PelkInterrogate, RecoverySequenceDoesNotTakeAClockOutOfRange)
{
    LogSetup log;
    log.extra = ",rtc=24/13/40/0/10/0/0"; // month 13, day 40
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log, {"--fault", "silence@1"}));
    ASSERT_TRUE(src.openCommChannel()) << shell.diag;
    EXPECT_FALSE(src.runRecoverySequence());
    src.closeCommChannel();
    EXPECT_TRUE(shell.DiagHas("Poll Dev ID...")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Read RTC..."));
    EXPECT_TRUE(shell.DiagHas("Bad clock reply: 13/40/24 10:00:00"));
    // The smart temperature is asked for last, and the logger has none.
    EXPECT_TRUE(shell.DiagHas("Poll Temp.."));
    EXPECT_TRUE(link->sim.HasEvent("cmd=98"));
}

} // namespace

namespace {

using namespace pelkuploadtest;
using derivedtest::Int;
using derivedtest::Op;

// A derived parameter after the measured ones is evaluated after each
// record on that record's values, and stored at the record's time.
TEST_F(PelkInterrogate, DerivedParameterFollowsEachRecord)
{
    // Parameter 3: the first temperature plus the battery voltage.
    CDeriveParm* pSum = nullptr;
    ASSERT_NO_FATAL_FAILURE(pSum = AddDerivedCelsius("Sum"));
    derivedtest::SetProgram(*pSum, {Int(0), Op(FTT_FN_PARMVAL), Int(2), Op(FTT_FN_PARMVAL), Op(FTT_OP_ADD)});

    LogSetup log;
    log.count = 12;
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    std::vector<LoggedRecord> logged = Logged();
    for (LoggedRecord& record : logged)
        record.values.push_back(static_cast<float>(record.values[0]) + static_cast<float>(record.values[2]));
    ExpectStoredExactly(logged);
}

// A program whose result is the logger's error value (a magnitude around
// 100000) stores it as no data, like a measured channel; values just
// outside that band stay values.
TEST_F(PelkInterrogate, DerivedErrorValueIsStoredAsNoData)
{
    struct Case {
        double value;
        bool noData;
    };
    const Case cases[] = {{100000.0, true},  {99999.5, true},   {100000.48, true}, {-100000.0, true},
                          {-99999.5, true},  {-100000.48, true}, {99999.4, false}, {100000.6, false},
                          {-99999.4, false}, {0.0, false}};
    CDeriveParm* pConst = nullptr;
    ASSERT_NO_FATAL_FAILURE(pConst = AddDerivedCelsius("Const"));

    LogSetup log;
    log.count = 1;
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        derivedtest::SetProgram(*pConst, {derivedtest::Flt(c.value)});
        storage.stored.clear();
        storage.lastTimes.clear();
        orraSettings.SetAcquireResult(0);
        ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
        const auto derived = std::find_if(storage.stored.begin(), storage.stored.end(),
                                          [](const parmsrctest::StoredSample& s) { return s.parmIndex == 3; });
        ASSERT_NE(derived, storage.stored.end());
        EXPECT_EQ((derived->status & CTimeStampData::kNoData) != 0, c.noData);
    }
}

} // namespace

namespace {

using namespace pelkuploadtest;

// A group member behind a relaying logger: the group's first device holds
// the port; the member opens its route on that link, uploads over it and
// closes the route again, leaving the shared port open.
TEST_F(PelkInterrogate, GroupMemberUploadsOverTheGroupsLink)
{
    LogSetup log;
    log.count = 10;
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Relay, log));
    CPelkParmSrc first;
    first.CopyPortInfo(src.GetPortInfo());
    first.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    ASSERT_TRUE(first.openCommChannelTo(0)) << shell.diag;
    context.m_nGroup = 1;
    context.m_pGroupComm = first.getComm();

    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag << Events();
    ExpectStoredExactly(Logged());
    EXPECT_TRUE(link->sim.HasEvent("ROUTE 12 open 3"));
    EXPECT_TRUE(link->sim.HasEvent("ROUTE 12 close"));
    EXPECT_TRUE(first.isCommChannelOpen());
    EXPECT_FALSE(src.isCommChannelOpen());
    first.closeCommChannelTo(0);
}

// A member that never answers its identification uses up the tries of
// the CellNumRedial setting and fails.
TEST_F(PelkInterrogate, SilentGroupMemberUsesUpItsTries)
{
    ASSERT_NO_FATAL_FAILURE(Start(Transport::Relay, LogSetup{}, {"--fault", "silence@1#5"}));
    shell.numPelkRetry = 1;
    CPelkParmSrc first;
    first.CopyPortInfo(src.GetPortInfo());
    first.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    ASSERT_TRUE(first.openCommChannelTo(0)) << shell.diag;
    context.m_nGroup = 1;
    context.m_pGroupComm = first.getComm();
    GetAppProfile().m_nCellNumRedial = 2;

    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(CountDiag("Fail reading the Pelk firmware version."), 2) << shell.diag;
    EXPECT_EQ(link->sim.CountEvents("ROUTE 12 open 3"), 2);
    EXPECT_TRUE(storage.stored.empty());
    first.closeCommChannelTo(0);
}

} // namespace

namespace {

using namespace pelkuploadtest;

// A logger whose clock follows New York's local time, 40 records 15
// minutes apart from 21:45 the evening before a change of the clocks.
struct LocalClockCase {
    const char* name;
    long logStart;     // UTC seconds of the first record
    int block;         // records per upload reply
    DWORD logInterval; // the configuration's, in seconds
    std::string extraFields;
    // Records of the log that are not stored, by index.
    std::vector<int> droppedRecords;
};

// The record's time on the logger's clock: the local calendar fields of
// the stored instant, read as UTC.
long LocalClockStamp(long storedTime)
{
    const time_t instant = storedTime;
    struct tm fields {};
    localtime_r(&instant, &fields);
    return static_cast<long>(timegm(&fields));
}

// Across both changes of the clocks every record the logger stamped with
// a time of its own is stored once, at that local time. When the clocks go
// back, records 13-16 stamp 01:00-01:45 in daylight time and records 17-20
// the same readings again in standard time. Records 17-19 end the block
// that starts with record 16 and are dropped as out of order; record 20 is
// never asked for. The steps past them count real time, so the upload asks
// on from just after 01:45 and no record from 02:00 (record 21) onwards is
// skipped.
TEST_F(PelkInterrogate, LoggerOnLocalTimeLosesNoRecordAcrossClockChanges)
{
    const std::vector<LocalClockCase> cases = {
        {"clocks go back", 1699148700, 4, 900, "", {17, 18, 19, 20}},
        {"clocks go back, configured interval longer than the logger's", 1699148700, 4, 1800, "",
         {17, 18, 19, 20}},
        {"clocks go forward", 1710038700, 4, 900, "", {}},
        // Record 17 (03:00 daylight time) is stamped 01:30: the step past
        // it lands on 03:00, not an hour later.
        {"clocks go forward after a record out of order", 1710038700, 2, 900, ",logback=17", {17}},
    };
    CScopedTimeZone newYork("America/New_York");
    for (const LocalClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        shell.diag.clear();
        LogSetup log;
        log.start = c.logStart;
        log.extra = ",logzone=America/New_York,logblock=" + std::to_string(c.block) + c.extraFields;
        ASSERT_NO_FATAL_FAILURE(Start(Transport::Pty, log));
        src.GetKorvaneConfig()->SetLogInterval(c.logInterval);
        ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;

        ASSERT_EQ(Logged().size(), static_cast<size_t>(log.count));
        std::vector<parmsrctest::StoredSample> onLoggerClock = storage.stored;
        for (parmsrctest::StoredSample& sample : onLoggerClock)
            sample.time = LocalClockStamp(sample.time);
        pelkuploadtest::ExpectStoredExactly(onLoggerClock, LoggedExcept(c.droppedRecords));
    }
}

} // namespace
