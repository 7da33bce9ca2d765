// The scheduled read of the Orra smart sensors (tests/sim/orra_sim.py):
// the log uploaded from the newest held sample into the sample queues, a
// long log taken in several passes over the same upload, the compressed
// stream of older sensors, record times on the sensor's wall clock across
// daylight-saving changes, and bad records skipped without a read outside
// a record.

#include "OrraSourceTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "tests/support/SystemPython.h"

#include <cstdio>
#include <sstream>

namespace {

using namespace orratest;

constexpr long kOrraLogReadLogStart = 1700000100; // 2023-11-14 22:15 on the sensor's clock
constexpr int kOrraLogReadStep = 900;
constexpr long kOrraLogReadYear2000 = 946684800;

class OrraLogRead : public OrraSourceTest {};

std::string CountLog(int nRecords, int nFirstCount)
{
    std::string log;
    for (int i = 0; i < nRecords; ++i)
        log += CountRecord(kOrraLogReadLogStart + i * kOrraLogReadStep, nFirstCount + 7 * i);
    return log;
}

// One sensor kind read through one link: each record's values queued in
// every parameter, the first dequeued into the parameter data.
struct ScheduledCase {
    const char* name;
    OrraLink link;
    int nModel;
    long nExpectedStart;
};

TEST_F(OrraLogRead, EverySensorKindQueuesItsWholeLogFromTheYear2000)
{
    constexpr int kRecords = 6;
    // Orra230 and Orra630 ask from a second after the floor, the rain gauge
    // from a minute after it.
    const ScheduledCase cases[] = {
        {"Orra830 behind a logger", OrraLink::BehindLogger, 830, kOrraLogReadYear2000 + 60},
        {"Orra230 on a pty", OrraLink::Pty, 230, kOrraLogReadYear2000 + 1},
        {"Orra630 over TCP", OrraLink::Tcp, 630, kOrraLogReadYear2000 + 1},
    };
    for (const ScheduledCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<COrraParmSrc> src;
        std::string log;
        std::vector<std::vector<double>> expected; // per record, per parameter
        if (c.nModel == 230) {
            src = std::make_unique<COrra230ParmSrc>();
            Configure(*src, 230, 3, {0x30000});
            log = CountLog(kRecords, 2500);
            for (int i = 0; i < kRecords; ++i)
                expected.push_back({(2500 + 7 * i - 1000) / 100.0});
        } else if (c.nModel == 630) {
            src = std::make_unique<COrra630ParmSrc>();
            Configure(*src, 630, 3, DONIDs(2));
            for (int i = 0; i < kRecords; ++i) {
                const ProbeCounts p1{2000 + i, 800 + i, 9000 + i};
                const ProbeCounts p2{1500 - i, 700 - i, 8000 - i};
                log += DORecord(kOrraLogReadLogStart + i * kOrraLogReadStep, {p1, p2}, 124 + i);
                // Parameters: temperature, % saturation, mg/L per probe, the
                // battery last.
                expected.push_back({(p1.temperature - 1000) / 100.0, p1.saturation / 100.0, p1.mgL / 100.0,
                                    (p2.temperature - 1000) / 100.0, p2.saturation / 100.0, p2.mgL / 100.0,
                                    (124 + i) / 10.0});
            }
        } else {
            src = std::make_unique<COrra830ParmSrc>();
            Configure(*src, 830, 3, {0x2E0002});
            log = CountLog(kRecords, 40000);
            for (int i = 0; i < kRecords; ++i)
                expected.push_back({(40000 + 7 * i) / 1000.0});
        }
        const int nRecordSize = static_cast<int>(log.size()) / kRecords;
        const std::string logPath = WriteFile("sensor.log", log);
        ASSERT_NO_FATAL_FAILURE(StartSensor(*src, "model=" + std::to_string(c.nModel) + ",log=" + logPath +
                                                      ",recsize=" + std::to_string(nRecordSize) + ",block=4",
                                            c.link));
        CTime times[8] = {};
        ASSERT_TRUE(src->rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag << Events();
        EXPECT_EQ(src->GetLastError(), PARMSRC_OK);
        ASSERT_FALSE(UploadStarts().empty());
        EXPECT_EQ(UploadStarts().front(), c.nExpectedStart);
        EXPECT_FALSE(src->IsContinuationPending());
        const int nParms = src->GetParmDataCount();
        for (int p = 0; p < nParms; ++p) {
            SCOPED_TRACE("parameter " + std::to_string(p));
            const CTimeStampData current = src->GetParmData(p)->GetSample(-1);
            EXPECT_EQ(current.GetTime().GetTime(), kOrraLogReadLogStart);
            EXPECT_NEAR(current.GetValue(), expected[0][static_cast<size_t>(p)], 1e-9);
            const std::vector<CTimeStampData> rest = Queued(*src, p);
            ASSERT_EQ(rest.size(), static_cast<size_t>(kRecords - 1));
            for (size_t i = 0; i < rest.size(); ++i) {
                EXPECT_EQ(rest[i].GetTime().GetTime(), kOrraLogReadLogStart + static_cast<long>(i + 1) * kOrraLogReadStep);
                EXPECT_NEAR(rest[i].GetValue(), expected[i + 1][static_cast<size_t>(p)], 1e-9);
                EXPECT_TRUE(rest[i].IsNew());
            }
        }
    }
}

// A log longer than the queues: the Orra630 and Orra830 take it in passes
// over the same upload, asking the sensor nothing more; the Orra230 keeps
// what fits and reads again from there next time.
TEST_F(OrraLogRead, LongLogIsTakenInPassesWithoutANewUpload)
{
    constexpr int kRecords = 11;
    constexpr int kQueueCapacity = 5; // four samples wait at most
    COrra830ParmSrc src;
    Configure(src, 830, 3, {0x2E0002});
    src.createLogQueues(1, kQueueCapacity);
    const std::string logPath = WriteFile("rain.log", CountLog(kRecords, 100));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,log=" + logPath + ",recsize=6"));

    CTime times[1] = {CTime(0)};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    EXPECT_TRUE(src.IsContinuationPending());
    EXPECT_EQ(src.GetLastError(), PARMSRC_QUEUE_FULL);
    std::vector<long> seen{static_cast<long>(src.GetParmData(0)->GetSample(-1).GetTime().GetTime())};
    const int nUploads = sim.CountEvents("UPLOAD");
    const int nFrames = sim.CountEvents("RX");

    while (src.IsContinuationPending()) {
        for (const CTimeStampData& sample : Queued(src, 0))
            seen.push_back(static_cast<long>(sample.GetTime().GetTime()));
        times[0] = CTime(static_cast<__time64_t>(seen.back()));
        ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 1, 0)) << shell.diag;
        seen.push_back(static_cast<long>(src.GetParmData(0)->GetSample(-1).GetTime().GetTime()));
        ASSERT_LT(seen.size(), static_cast<size_t>(2 * kRecords)) << "no end of passes";
    }
    for (const CTimeStampData& sample : Queued(src, 0))
        seen.push_back(static_cast<long>(sample.GetTime().GetTime()));
    EXPECT_EQ(sim.CountEvents("UPLOAD"), nUploads);
    EXPECT_EQ(sim.CountEvents("RX"), nFrames);
    ASSERT_EQ(seen.size(), static_cast<size_t>(kRecords));
    for (int i = 0; i < kRecords; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], kOrraLogReadLogStart + i * kOrraLogReadStep);

    // Nothing left to continue: no traffic, and the application learns
    // that there is no more data.
    acqStatus.code = 0;
    EXPECT_FALSE(src.rdDeviceParmLogData(times, 0, 1, 0));
    EXPECT_EQ(acqStatus.code, 9);
    EXPECT_EQ(sim.CountEvents("RX"), nFrames);
}

TEST_F(OrraLogRead, Orra230KeepsWhatFitsAndResumesFromItsNewestSample)
{
    constexpr int kRecords = 9;
    COrra230ParmSrc src;
    Configure(src, 230, 3, {0x30000});
    src.createLogQueues(1, 5);
    const std::string logPath = WriteFile("temp.log", CountLog(kRecords, 2000));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=230,log=" + logPath + ",recsize=6"));

    CTime times[1] = {CTime(0)};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    EXPECT_FALSE(src.IsContinuationPending());
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    std::vector<CTimeStampData> rest = Queued(src, 0);
    ASSERT_EQ(rest.size(), 3u);
    const long newest = static_cast<long>(rest.back().GetTime().GetTime());
    EXPECT_EQ(newest, kOrraLogReadLogStart + 3 * kOrraLogReadStep);

    times[0] = CTime(static_cast<__time64_t>(newest));
    const size_t nBefore = UploadStarts().size();
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    ASSERT_GT(UploadStarts().size(), nBefore);
    EXPECT_EQ(UploadStarts()[nBefore], newest + 1);
    EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime().GetTime(), newest + kOrraLogReadStep);
}

// Nothing newer in the sensor: no samples, and "No more data.".
TEST_F(OrraLogRead, NothingNewTellsTheApplicationThereIsNoMoreData)
{
    COrra630ParmSrc src;
    Configure(src, 630, 3, DONIDs(1));
    std::string log;
    for (int i = 0; i < 3; ++i)
        log += DORecord(kOrraLogReadLogStart + i * kOrraLogReadStep, {{2000, 800, 9000}}, 120);
    const std::string logPath = WriteFile("do.log", log);
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630,log=" + logPath + ",recsize=11"));
    CTime times[4] = {CTime(static_cast<__time64_t>(kOrraLogReadLogStart + 2 * kOrraLogReadStep))};
    EXPECT_FALSE(src.rdDeviceParmLogData(times, 0, 0, 0));
    EXPECT_EQ(orraSettings.GetAcquireResult(), COrraSettings::AcquireNoMoreData);
    EXPECT_TRUE(shell.DiagHas("No more data.")) << shell.diag;
    EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime().GetTime(), 0);
}

// A sensor that stops answering part-way: what came is queued, and the
// next read asks from the newest sample on.
TEST_F(OrraLogRead, SensorThatStopsAnsweringKeepsWhatCame)
{
    constexpr int kRecords = 12;
    // One try a request: the upload's own retry is what is tested.
    shell.numPelkRetry = 1;
    COrra830ParmSrc src;
    Configure(src, 830, 3, {0x2E0002});
    const std::string logPath = WriteFile("rain.log", CountLog(kRecords, 10));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,log=" + logPath + ",recsize=6,block=3,dieafter=2"));
    CTime times[1] = {CTime(0)};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    std::vector<CTimeStampData> got = Queued(src, 0);
    got.insert(got.begin(), src.GetParmData(0)->GetSample(-1));
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].GetTime().GetTime(), kOrraLogReadLogStart + static_cast<long>(i) * kOrraLogReadStep);

    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,log=" + logPath + ",recsize=6,block=3"));
    times[0] = got.back().GetTime();
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    EXPECT_EQ(UploadStarts().front(), kOrraLogReadLogStart + 5 * kOrraLogReadStep + 60);
    EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime().GetTime(), kOrraLogReadLogStart + 6 * kOrraLogReadStep);
    EXPECT_EQ(Queued(src, 0).size(), static_cast<size_t>(kRecords - 7));
}

// ---- bad raw files, parsed as they lie on the disk

struct BadFileCase {
    const char* name;
    std::string bytes;
    std::vector<long> queuedTimes;
    int nLastError;
};

TEST_F(OrraLogRead, BadRecordsOfARawFileAreSkippedAndWholeOnesKept)
{
    const long t = kOrraLogReadLogStart;
    const std::vector<BadFileCase> cases = {
        {"short tail", CountRecord(t, 1100) + CountRecord(t + 60, 1200) + std::string("\x01\x02\x03", 3),
         {t, t + 60}, PARMSRC_OK},
        {"zero and negative times", CountRecord(0, 1100) + CountRecord(t, 1200) + CountRecord(-5, 1300) +
                                         CountRecord(t + 60, 1400),
         {t, t + 60}, PARMSRC_OK},
        {"records out of order", CountRecord(t + 120, 1100) + CountRecord(t + 60, 1200) + CountRecord(t + 120, 1300) +
                                     CountRecord(t + 180, 1400),
         {t + 120, t + 180}, PARMSRC_OK},
        {"only a part of a record", std::string("\x10\x20\x30\x40", 4), {}, PARMSRC_NO_NEW_DATA},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        COrra830ParmSrc src;
        Configure(src, 830, 3, {0x2E0002});
        const std::string path = WriteFile("bad.raw", c.bytes);
        CTime last(static_cast<__time64_t>(kOrraLogReadLogStart - 1));
        EXPECT_TRUE(src.parseLogFileToQueue(path.c_str(), last, 6));
        EXPECT_EQ(src.GetLastError(), c.nLastError);
        std::vector<long> times;
        for (const CTimeStampData& sample : Queued(src, 0))
            times.push_back(static_cast<long>(sample.GetTime().GetTime()));
        EXPECT_EQ(times, c.queuedTimes);

        // The storage path takes the same whole records.
        storage.stored.clear();
        storage.lastTimes.clear();
        src.parseLogFileToStorage(&storage, project.c_str(), nullptr, path.c_str(), 6);
        std::vector<long> storedTimes;
        for (const auto& [parm, time] : storage.Keys())
            storedTimes.push_back(time);
        EXPECT_EQ(storedTimes, c.queuedTimes);
    }
}

// The DO record's fields by parameter: a parameter list shorter than the
// sensor's record never reads past the record's end.
TEST(OrraDORecord, FieldsFollowTheProbeLayoutAndStayInsideTheRecord)
{
    const std::string record = DORecord(kOrraLogReadLogStart, {{2345, 812, 9100}, {1999, 640, 7700}}, 131);
    const auto* p = reinterpret_cast<const BYTE*>(record.data());
    const int nSize = static_cast<int>(record.size());
    ASSERT_EQ(nSize, 2 * 7 + 3);
    const double expected[7] = {13.45, 91.00, 8.12, 9.99, 77.00, 6.40, 13.1};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(COrra630ParmSrc::decodeDORecordValue(i, 7, p, nSize), expected[i], 1e-9) << i;
    // Three parameters laid over a record of 2 x 3 + 3 bytes: the
    // % saturation field would lie past the end.
    const std::string shortRecord = record.substr(0, 9);
    const auto* q = reinterpret_cast<const BYTE*>(shortRecord.data());
    EXPECT_NEAR(COrra630ParmSrc::decodeDORecordValue(0, 3, q, 9), 13.45, 1e-9);
    EXPECT_EQ(COrra630ParmSrc::decodeDORecordValue(1, 3, q, 9), -9999999.0);
}

// ---- the compressed stream of revision 2 and older

struct StreamCase {
    const char* name;
    std::string stream;
    BOOL bResult;
    int nLastError;
    std::vector<std::pair<long, double>> queued;
};

std::string StreamHeader(BYTE marker, int nMinutes, int nCount, long nTime)
{
    std::string out{static_cast<char>(marker), static_cast<char>(nMinutes)};
    PutLE(out, static_cast<unsigned long>(nCount), 2);
    PutLE(out, static_cast<unsigned long>(nTime), 4);
    return out;
}

TEST_F(OrraLogRead, Orra230StreamGivesTemperaturesAndRefusesMalformedStreams)
{
    const long t = kOrraLogReadLogStart;
    // Counts 1971, 2057 and 2140 are 19, 20 and 21 degrees C in the
    // thermistor table; 2013 lies 42/86 of the way from 19 to 20.
    const std::vector<StreamCase> cases = {
        {"header and deltas", StreamHeader(0xFE, 15, 1971, t) + "\x56\x53\xFF", TRUE, PARMSRC_OK,
         {{t, 19.0}, {t + 900, 20.0}, {t + 1800, 21.0}, {t + 2700, 19.0 + 42.0 / 86.0}}},
        {"second header restarts", StreamHeader(0xFD, 15, 2057, t) + "\x01" + StreamHeader(0xFE, 30, 2140, t + 7200),
         TRUE, PARMSRC_OK, {{t, 20.0}, {t + 900, 20.0 + 1.0 / 83.0}, {t + 7200, 21.0}}},
        {"interval 0 logs nothing", StreamHeader(0xFE, 0, 1971, t) + "\x05\x05", TRUE, PARMSRC_NO_NEW_DATA, {}},
        {"starts with a delta", "\x05" + StreamHeader(0xFE, 15, 1971, t), FALSE, PARMSRC_PARSING_BUFFER, {}},
        {"ends inside a header", StreamHeader(0xFE, 15, 1971, t) + "\x56" + StreamHeader(0xFE, 15, 2140, t).substr(0, 5),
         FALSE, PARMSRC_PARSING_BUFFER, {{t, 19.0}, {t + 900, 20.0}}},
        {"shorter than a header", StreamHeader(0xFE, 15, 1971, t).substr(0, 7), FALSE, PARMSRC_PARSING_BUFFER, {}},
        {"empty", "", FALSE, PARMSRC_NO_NEW_DATA, {}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        COrra230ParmSrc src;
        Configure(src, 230, 2, {0x30000});
        SetStream(src, c.stream);
        CTime last(static_cast<__time64_t>(t - 1));
        EXPECT_EQ(src.parseLogBufferToQueue(last), c.bResult);
        EXPECT_EQ(src.GetLastError(), c.nLastError);
        std::vector<std::pair<long, double>> queued;
        for (const CTimeStampData& sample : Queued(src, 0))
            queued.emplace_back(static_cast<long>(sample.GetTime().GetTime()), sample.GetValue());
        ASSERT_EQ(queued.size(), c.queued.size());
        for (size_t i = 0; i < queued.size(); ++i) {
            EXPECT_EQ(queued[i].first, c.queued[i].first) << i;
            EXPECT_NEAR(queued[i].second, c.queued[i].second, 1e-9) << i;
        }
    }
}

// A byte count beyond the buffer is read as the buffer's capacity: the
// walk ends at the buffer's end.
TEST_F(OrraLogRead, StreamCountBeyondTheBufferStaysInsideIt)
{
    COrra830ParmSrc src;
    Configure(src, 830, 2, {0x2E0002});
    src.createLogQueues(1, 2000);
    CKorvaneConfig& config = *src.GetKorvaneConfig();
    config.m_dRainPerTip = 0.2;
    config.m_nRainUnit = CKorvaneConfig::RainUnitMillimetre;
    const std::string stream =
        StreamHeader(0xFE, 1, 10, kOrraLogReadLogStart) + std::string(COrraParmSrc::kRecordBufferCapacity - 8, '\x01');
    SetStream(src, stream);
    BYTE* pBuffer = src.GetRecordBuffer();
    pBuffer[0] = pBuffer[1] = 0xFF;
    CTime last(static_cast<__time64_t>(kOrraLogReadLogStart - 1));
    EXPECT_TRUE(src.parseLogBufferToQueue(last));
    const std::vector<CTimeStampData> queued = Queued(src, 0);
    ASSERT_EQ(queued.size(), static_cast<size_t>(COrraParmSrc::kRecordBufferCapacity - 7));
    // Tips of 0.2 mm: the header's 10 tips and one more per delta.
    EXPECT_NEAR(queued.front().GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(queued.back().GetValue(), 0.2 * (10 + COrraParmSrc::kRecordBufferCapacity - 8), 1e-6);
}

// The stream read from a revision-2 rain gauge's event ring (EEPROM
// blocks) through the scheduled read.
TEST_F(OrraLogRead, Revision2RainGaugeIsReadThroughItsEventRing)
{
    COrra830ParmSrc src;
    Configure(src, 830, 2, {0x2E0002});
    CKorvaneConfig& config = *src.GetKorvaneConfig();
    config.m_dRainPerTip = 0.01;
    config.m_nRainUnit = CKorvaneConfig::RainUnitInch;
    // The ring: a start-stamp cell (marker, minutes, count), its time cell,
    // a cell of four deltas and the end byte.
    std::string ring = std::string("\xFD\x0F", 2);
    PutLE(ring, 4, 2);
    PutLE(ring, static_cast<unsigned long>(kOrraLogReadLogStart), 4);
    ring += std::string("\x01\x02\x81\x00", 4);
    ring += std::string(1, '\xFF');
    ring.resize(576, '\xFC');
    const std::string eeprom = WriteFile("ring.bin", ring);
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,eeprom=" + eeprom));
    CTime times[1] = {CTime(0)};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag << Events();
    std::vector<CTimeStampData> got = Queued(src, 0);
    got.insert(got.begin(), src.GetParmData(0)->GetSample(-1));
    // Tips of 0.01 in are 0.254 mm.
    const double counts[] = {4, 5, 7, 6, 6};
    ASSERT_EQ(got.size(), 5u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].GetTime().GetTime(), kOrraLogReadLogStart + static_cast<long>(i) * 900) << i;
        EXPECT_NEAR(got[i].GetValue(), counts[i] * 0.254, 1e-9) << i;
    }
}

// ---- record times on the sensor's wall clock

// Python's zoneinfo reading of each stamp's UTC fields as local time in the
// zone (fold 0: the earlier of a repeated hour, the offset before a change
// for a skipped one).
std::vector<long> ZoneinfoLocalEpochs(const std::string& zone, const std::vector<long>& stamps)
{
    std::string command =
        testpython::Command() + " -c 'import sys,datetime,zoneinfo\n"
        "z=zoneinfo.ZoneInfo(sys.argv[1])\n"
        "for s in sys.argv[2:]:\n"
        " f=datetime.datetime.fromtimestamp(int(s),datetime.timezone.utc).replace(tzinfo=None)\n"
        " print(int(f.replace(tzinfo=z,fold=0).timestamp()))' " +
        zone;
    for (long stamp : stamps)
        command += " " + std::to_string(stamp);
    std::vector<long> epochs;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return epochs;
    long value = 0;
    while (std::fscanf(pipe, "%ld", &value) == 1)
        epochs.push_back(value);
    ::pclose(pipe);
    return epochs;
}

TEST_F(OrraLogRead, RecordTimesAreTheSensorsWallClockAcrossDaylightSavingChanges)
{
    CScopedTimeZone zone("America/New_York");
    // Wall-clock stamps (UTC fields) around 2024-03-10 02:00 (skipped hour)
    // and 2024-11-03 01:00 (repeated hour), a record every half hour.
    std::vector<long> stamps;
    for (long s = 1710033000; s <= 1710041400; s += 1800) // 01:10 .. 03:30
        stamps.push_back(s);
    for (long s = 1730594400; s <= 1730604600; s += 1800) // 00:40 .. 03:30
        stamps.push_back(s);
    const std::vector<long> expected = ZoneinfoLocalEpochs("America/New_York", stamps);
    ASSERT_EQ(expected.size(), stamps.size());

    COrra830ParmSrc src;
    Configure(src, 830, 3, {0x2E0002});
    src.createLogQueues(1, 100);
    std::string bytes;
    for (size_t i = 0; i < stamps.size(); ++i)
        bytes += CountRecord(stamps[i], static_cast<int>(i));
    const std::string path = WriteFile("dst.raw", bytes);
    CTime last(static_cast<__time64_t>(0));
    ASSERT_TRUE(src.parseLogFileToQueue(path.c_str(), last, 6));
    // A record whose local time is not after the one before (the repeated
    // hour folds onto the first) is not queued twice.
    std::vector<long> wanted;
    for (long epoch : expected) {
        if (wanted.empty() || epoch > wanted.back())
            wanted.push_back(epoch);
    }
    std::vector<long> got;
    for (const CTimeStampData& sample : Queued(src, 0))
        got.push_back(static_cast<long>(sample.GetTime().GetTime()));
    EXPECT_EQ(got, wanted);
}

// The floor for a parameter holding nothing is midnight of 1 January 2000
// in local time: the sensor, whose clock is local, is asked from 00:00:01.
TEST_F(OrraLogRead, EmptyParameterAsksFromTheFirstSecondOf2000LocalTime)
{
    CScopedTimeZone zone("Europe/Berlin");
    COrra230ParmSrc src;
    Configure(src, 230, 3, {0x30000});
    const std::string logPath = WriteFile("temp.log", CountLog(2, 2000));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=230,log=" + logPath + ",recsize=6"));
    for (long held : {0L, 1L, COrraParmSrc::kEarliestHeldTime - 1}) {
        CTime times[1] = {CTime(static_cast<__time64_t>(held))};
        const size_t nBefore = UploadStarts().size();
        src.rdDeviceParmLogData(times, 0, 0, 0);
        ASSERT_GT(UploadStarts().size(), nBefore);
        EXPECT_EQ(UploadStarts()[nBefore], kOrraLogReadYear2000 + 1) << held;
    }
}

} // namespace
