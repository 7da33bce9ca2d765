// Log polling against the simulator's log memory: records newer than the
// start time reach the raw file; repeated, older and unreadable records are
// reported and dropped; a logger that stops half-way keeps what was read and
// a second poll resumes after it.

#include "comm/CLoggerLogLayout.h"
#include "tests/comm/LoggerLogRecords.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/core/ScopedTimeZone.h"

#include <algorithm>

namespace {

using namespace loggerlog;

constexpr long kBase = 1700000000;

class OrraLogPollTest : public COrraTest {
protected:
    void OpenLog(const std::vector<long>& times, const std::string& extra = "", std::vector<std::string> more = {})
    {
        const std::string log = TempPath("log.bin");
        WriteFile(log, FloatRecords(times));
        std::vector<std::string> args = {"--device", "addr=1,log=" + log + ",recsize=8,block=4" + extra};
        args.insert(args.end(), more.begin(), more.end());
        Open(args);
    }
};

} // namespace

TEST_F(OrraLogPollTest, RepeatedAndOlderRecordsAreDroppedAndReported)
{
    ASSERT_NO_FATAL_FAILURE(OpenLog({kBase + 1000, kBase + 1000, kBase + 900, kBase + 1200, kBase + 1300}));
    const std::string raw = TempPath("raw.bin");
    m_settings.SetAcquireResult(0);
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kBase), FloatLayout()), 3);
    EXPECT_EQ(RecordTimes(ReadFile(raw)), (std::vector<long>{kBase + 1000, kBase + 1200, kBase + 1300}));
    EXPECT_NE(m_shell.diag.find("Duplicate sample."), std::string::npos);
    EXPECT_NE(m_shell.diag.find("Sample out of order."), std::string::npos);
    EXPECT_NE(m_shell.diag.find("No more data."), std::string::npos);
    EXPECT_EQ(m_settings.GetAcquireResult(), COrraSettings::AcquireNoMoreData);
    // The raw file holds the records byte for byte.
    const std::vector<unsigned char> all = FloatRecords({kBase + 1000, kBase + 1200, kBase + 1300});
    EXPECT_EQ(ReadFile(raw), all);
}

TEST_F(OrraLogPollTest, AnEmptyLogWritesNothingAndABrokenBlockIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(OpenLog({}, "", {"--reply", "38=0102030405060708090a"}));
    const std::string raw = TempPath("raw.bin");
    // Ten bytes with eight-byte records: nothing written yet, so -1.
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kBase), FloatLayout()), -1);
    EXPECT_NE(m_shell.diag.find("Buffer size does not match."), std::string::npos);
    EXPECT_TRUE(ReadFile(raw).empty());
}

TEST_F(OrraLogPollTest, RequestsWithoutTimeMoveTheUploadPointerBetweenBlocks)
{
    std::vector<long> times;
    for (int i = 0; i < 14; ++i)
        times.push_back(kBase + 60 * i);
    ASSERT_NO_FATAL_FAILURE(OpenLog(times));
    m_settings.alwaysSendTime = FALSE;
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kBase), FloatLayout()), 14);
    EXPECT_EQ(RecordTimes(ReadFile(raw)), times);
    // 38 with time, 38, 141, 38, 141, 38 ...
    std::vector<std::string> order;
    for (const std::string& line : m_sim.Events()) {
        if (line.rfind("OP 38 ", 0) == 0)
            order.push_back(line.size() > 6 ? "38t" : "38");
        else if (line.rfind("OP 141", 0) == 0)
            order.push_back("141");
    }
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"38t", "38", "141", "38", "141", "38"}));
}

TEST_F(OrraLogPollTest, ALoggerThatStopsHalfWayKeepsWhatWasReadAndTheNextPollResumes)
{
    std::vector<long> times;
    for (int i = 0; i < 12; ++i)
        times.push_back(kBase + 600 * i);
    ASSERT_NO_FATAL_FAILURE(OpenLog(times, ",dieafter=2"));
    CTestProgress progress;
    progress.pressWhen = [this] { return m_sim.HasEvent("DEAD"); };
    m_comm.SetStatusWnd(&progress);
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kBase), FloatLayout()), 8);
    m_comm.SetStatusWnd(nullptr);
    const std::vector<long> first = RecordTimes(ReadFile(raw));
    EXPECT_EQ(first, std::vector<long>(times.begin(), times.begin() + 8));

    // The driver stored up to the last record; the next poll starts after it.
    Restart();
    ASSERT_NO_FATAL_FAILURE(OpenLog(times));
    const std::string raw2 = TempPath("raw2.bin");
    EXPECT_EQ(m_comm.pollPelkLogData(raw2.c_str(), "", 1, WallClock(first.back() + 1), FloatLayout()), 4);
    EXPECT_EQ(RecordTimes(ReadFile(raw2)), std::vector<long>(times.begin() + 8, times.end()));
}

TEST_F(OrraLogPollTest, BurstAndRdiDataAreFetchedForEachNewRecord)
{
    ASSERT_NO_FATAL_FAILURE(OpenLog({kBase + 10, kBase + 20}, ",burst=8"));
    CLoggerLogLayout layout = FloatLayout();
    layout.channels.push_back(CLoggerChannelLayout{23, 0, {}, 0, 0}); // a wave gauge logs nothing itself
    const std::string raw = TempPath("raw.bin");
    const std::string base = TempPath("wave");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), base.c_str(), 1, WallClock(kBase), layout), 2);
    const std::vector<unsigned char> csv = ReadFile(base + "_231114_221330.csv");
    const std::string text(csv.begin(), csv.end());
    EXPECT_EQ(text.rfind("; Korvane Technology, Inc.\r\n; Wave/Tide Gauge System Raw Data.\r\n", 0), 0u);
    EXPECT_NE(text.find("SampleTime=231114_221330\r\n10.0000\r\n10.2500\r\n"), std::string::npos);
    EXPECT_NE(text.find("11.7500\r\n"), std::string::npos);
    EXPECT_EQ(Ops(171).size(), 2u);

    layout.channels.back() = CLoggerChannelLayout{11, 0, {0x43F0000}, 0, 0};
    layout.channels.back().parmNIDs = {0x43F0000};
    // An RDI channel logs one float too in 8.00 firmware: 12-byte records.
    Restart();
    std::vector<unsigned char> log = FloatRecords({kBase + 10, kBase + 20});
    std::vector<unsigned char> wide;
    for (size_t i = 0; i < log.size(); i += 8) {
        wide.insert(wide.end(), log.begin() + static_cast<long>(i), log.begin() + static_cast<long>(i) + 8);
        wide.insert(wide.end(), {0, 0, 0, 0});
    }
    WriteFile(TempPath("log12.bin"), wide);
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,log=" + TempPath("log12.bin") + ",recsize=12"}));
    const std::string pd0 = TempPath("ens.pd0");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), pd0.c_str(), 1, WallClock(kBase), layout), 2);
    const std::vector<unsigned char> ensembles = ReadFile(pd0);
    ASSERT_EQ(ensembles.size(), 2u * 32u); // 16-byte header left out of each
    EXPECT_EQ(ensembles[0], 0x7F);
    EXPECT_EQ(ensembles[32], 0x7F);
}

TEST_F(OrraLogPollTest, SensorKindsWithoutARecordSizeAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(OpenLog({kBase + 1}));
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.PollOrraLogData(raw.c_str(), 1, WallClock(kBase), 7, 60, nullptr), 0);
    EXPECT_NE(m_shell.diag.find("Device kind 7 has no log record size"), std::string::npos);
    EXPECT_EQ(m_comm.PollOrraLogData(raw.c_str(), 1, WallClock(kBase), 20, 60, nullptr), 0);
    EXPECT_NE(m_shell.diag.find("Bad dev number in PollOrraLogData."), std::string::npos);
    EXPECT_TRUE(Ops(38).empty());
}

TEST_F(OrraLogPollTest, SensorPollStopsAfterFiveBlocksThatAddNothing)
{
    // Kind 2 records are 10 bytes; every block repeats one old record.
    std::vector<unsigned char> record = FloatRecords({kBase + 5});
    record.insert(record.end(), {0, 0});
    std::string hex;
    for (unsigned char b : record) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "38=" + hex}));
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.PollOrraLogDataKind2(raw.c_str(), 1, WallClock(kBase), 60), 1);
    EXPECT_EQ(Ops(38).size(), 6u); // one new record, then five blocks of nothing new
    EXPECT_EQ(ReadFile(raw), record);
}

// Moving the upload pointer must not be repeated (a lost acknowledgement
// would skip a block), so that one exchange gets a single try. The count
// belongs to the uploading link alone: the settings and every other link
// keep their own while it runs.
TEST_F(OrraLogPollTest, TheSingleTryOfAPointerMoveStaysWithItsOwnLink)
{
    std::vector<long> times;
    for (int i = 0; i < 10; ++i)
        times.push_back(kBase + 60 * i);
    ASSERT_NO_FATAL_FAILURE(OpenLog(times, "", {"--fault", "silence@141x1"}));
    m_settings.alwaysSendTime = FALSE;
    m_shell.numPelkRetry = 3;
    CCommOrra other;
    other.SetPacketTries(4);
    CCommOrra idle;

    struct CSeen {
        int checks = 0;
        int settingsTries = 0;
        int otherTries = 0;
        int idleTries = 0;
    } seen;
    CTestProgress progress;
    progress.pressWhen = [&] {
        if (m_comm.GetPacketTries() == 1) {
            ++seen.checks;
            seen.settingsTries = GetKorvaneSettings().GetNumPelkTries();
            seen.otherTries = other.GetPacketTries();
            seen.idleTries = idle.GetPacketTries();
        }
        return false;
    };
    m_comm.SetStatusWnd(&progress);
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kBase), FloatLayout()), 10);
    m_comm.SetStatusWnd(nullptr);
    EXPECT_EQ(RecordTimes(ReadFile(raw)), times);

    ASSERT_GT(seen.checks, 0) << "the pointer move was never awaited";
    EXPECT_EQ(seen.settingsTries, 3);
    EXPECT_EQ(seen.otherTries, 4);
    EXPECT_EQ(seen.idleTries, 3);
    EXPECT_EQ(m_comm.GetPacketTries(), 3); // given back after the move

    // The unanswered move went out once and the next request carried the
    // start time again.
    std::vector<std::string> order;
    for (const std::string& line : m_sim.Events()) {
        if (line.rfind("OP 38 ", 0) == 0)
            order.push_back(line.size() > 6 ? "38t" : "38");
        else if (line.rfind("OP 141", 0) == 0)
            order.push_back("141");
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"38t", "38", "141", "38t"}));
}

namespace {

// Seconds of a logger clock: the wall-clock fields read as UTC.
long LoggerSeconds(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    struct tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    return static_cast<long>(timegm(&fields));
}

struct CDstCase {
    const char* zone;
    const char* change;
    long nFirst; // first record of the logger kept on standard time
};

// Four hours of ten-minute records around each change of both zones, on a
// logger clock that never leaves standard time.
const CDstCase kDstCases[] = {
    {"America/New_York", "spring forward", LoggerSeconds(2026, 3, 8, 0, 0)},
    {"America/New_York", "fall back", LoggerSeconds(2026, 10, 31, 23, 0)},
    {"Europe/Berlin", "spring forward", LoggerSeconds(2026, 3, 29, 0, 0)},
    {"Europe/Berlin", "fall back", LoggerSeconds(2026, 10, 25, 0, 0)},
};
constexpr int kDstRecords = 25;
constexpr int kDstStepSec = 600;

} // namespace

// Every record is uploaded exactly once across either change, whether the
// next block is asked for with a start time or by moving the upload
// pointer, by the logger poll and by the sensor poll alike.
TEST_F(OrraLogPollTest, NoRecordIsLostOrRepeatedAcrossDaylightSavingChanges)
{
    for (const CDstCase& c : kDstCases) {
        for (BOOL bAlwaysTime : {TRUE, FALSE}) {
            for (bool bSensor : {false, true}) {
                SCOPED_TRACE(std::string(c.zone) + " " + c.change + (bAlwaysTime ? ", time in every request" : "")
                             + (bSensor ? ", sensor poll" : ", logger poll"));
                CScopedTimeZone zone(c.zone);
                std::vector<long> times;
                for (int i = 0; i < kDstRecords; ++i)
                    times.push_back(c.nFirst + static_cast<long>(kDstStepSec) * i);
                Restart();
                ASSERT_NO_FATAL_FAILURE(OpenLog(times, bSensor ? ",block=3,kind=orra" : ",block=3"));
                m_settings.alwaysSendTime = bAlwaysTime;
                const std::string raw = TempPath("dst.bin");
                const CTime start = WallClock(c.nFirst);
                // Kind 0 with two two-byte temperatures: eight-byte
                // records like the logger's.
                const int nWritten = bSensor
                                         ? m_comm.PollOrraLogDataList(raw.c_str(), 1, start, {0x30000, 0x30000}, 60)
                                         : m_comm.pollPelkLogData(raw.c_str(), "", 1, start, FloatLayout());
                EXPECT_EQ(nWritten, kDstRecords);
                EXPECT_EQ(RecordTimes(ReadFile(raw)), times);
            }
        }
    }
}
