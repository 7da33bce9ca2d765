// The log upload of the millivolt and multi-channel sources: records of
// kind 0 from tests/sim/analog_sim.py's log memory into the raw file and the
// storage, the record times on the logger's wall clock against Python's
// zoneinfo, skipped and refused records, clipping and the filter window,
// and storage failures.

#include "AnalogSourceTestSupport.h"
#include "tests/drivers/base/SampleLogTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/CGen420maParmSrc.h"
#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

#include "tests/core/ScopedTimeZone.h"
#include "tests/support/SystemPython.h"

#include <cmath>
#include <sstream>

namespace {

using namespace analogtest;
using parmsrctest::StoredSample;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Python's local times of the stamps in the zone.
std::vector<long> ZoneinfoTimes(const std::string& zone, const std::vector<int32_t>& stamps)
{
    std::string command = testpython::Command() + " '" + std::string(QUORIX_SOURCE_DIR) +
                          "/tests/drivers/korvane/wall_clock_reference.py' '" + zone + "'";
    for (int32_t stamp : stamps)
        command += " " + std::to_string(stamp);
    int status = 0;
    std::istringstream output(samplelogtest::RunCommand(command, status));
    EXPECT_EQ(status, 0) << command;
    std::vector<long> times;
    for (long t = 0; output >> t;)
        times.push_back(t);
    return times;
}

// A view that marks the times a test lists as outside the filter window.
class CWindowView : public pelksrctest::CTranslatingView {
public:
    BOOL IsOutsideFilterWindow(CBaseDataSrc* /*pDataSrc*/, const CTime& time) const override
    {
        for (long t : outside) {
            if (t == time.GetTime())
                return TRUE;
        }
        return FALSE;
    }
    std::vector<long> outside;
};

class AnalogUpload : public AnalogSourceTest {
protected:
    static constexpr WORD kDeviceID = 12;

    AnalogUpload() { rawPath = home.Path() + "~tmp/~Pelk12.raw"; }

    // Two channels on the logger (a plain value and a level measured by a
    // weir), a revision that logs, float records.
    template <class TSource>
    void LayOut(TSource& src)
    {
        src.SetDeviceID(kDeviceID);
        src.AddChannel(kVolt, 0, C420maConfig::TypeMillivolt);
        C420maConfig& level = src.AddChannel(kLevel, 1, C420maConfig::TypeMillivolt);
        level.m_Level2Flow.m_nKind = CLevel2FlowObj::KindTriangularWeir;
        level.m_Level2Flow.m_dK = 2.0; // 2 h^2.5
        src.BuildParms();
        src.Config().m_wHardwareRev = 3;
        src.Config().m_wFirmware = 800;
    }

    void StartWithLog(CBaseParmSrc& src, const std::vector<RawRecord>& records, const std::string& more = "")
    {
        const std::string logFile = home.Path() + "logger.mem";
        WriteLogFile(logFile, records);
        ASSERT_NO_FATAL_FAILURE(StartLogger(src, "logfile=" + logFile + ",recsize=12" + more));
    }

    void Interrogating()
    {
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/analog.qpr";
    }

    std::vector<StoredSample> OfParm(int nParm) const
    {
        std::vector<StoredSample> found;
        for (const StoredSample& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                found.push_back(sample);
        }
        return found;
    }

    CTestAnalogSource<CGenmVParmSrc> millivolt;
    CTestAnalogSource<CMulti420maParmSrc> multi;
    parmsrctest::CTestSampleStorage storage;
    CInterogateDevContext context;
    std::string rawPath;
};

// The upload asks for the records after the newest stored sample, keeps
// them unchanged in the raw file and stores every value, the level as its
// flow; a second upload finds nothing more.
TEST_F(AnalogUpload, StoresTheRecordsAfterTheNewestStoredSample)
{
    CScopedTimeZone utc("UTC");
    const int32_t t0 = LoggerSeconds(2026, 1, 10, 0, 0);
    std::vector<RawRecord> records;
    for (int k = -2; k <= 3; ++k)
        records.push_back({t0 + 900 * k, {FloatBits(1.5F * static_cast<float>(k + 3)), FloatBits(4.0F)}});
    ASSERT_NO_FATAL_FAILURE(StartWithLog(millivolt, records));
    LayOut(millivolt);
    storage.lastTimes[0] = t0;
    Interrogating();
    ASSERT_TRUE(millivolt.interrogateDevData(&context)) << shell.diag;

    ASSERT_FALSE(Events("UPLOAD time=").empty());
    EXPECT_EQ(Events("UPLOAD time=").front(), std::to_string(t0 + 1) + " index=3");
    std::string expectedRaw;
    for (size_t k = 3; k < records.size(); ++k) {
        WriteLogFile(home.Path() + "one.mem", {records[k]});
        expectedRaw += ReadBytes(home.Path() + "one.mem");
    }
    EXPECT_EQ(ReadBytes(rawPath), expectedRaw);
    const std::vector<StoredSample> plain = OfParm(0);
    const std::vector<StoredSample> flow = OfParm(1);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(flow.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(plain[static_cast<size_t>(k - 1)].time, t0 + 900 * k);
        EXPECT_DOUBLE_EQ(plain[static_cast<size_t>(k - 1)].value, 1.5 * (k + 3));
        EXPECT_DOUBLE_EQ(flow[static_cast<size_t>(k - 1)].value, 64.0);
        EXPECT_EQ(flow[static_cast<size_t>(k - 1)].status, CTimeStampData::kNew);
    }
    EXPECT_EQ(storage.opens, 1);
    EXPECT_EQ(storage.closes, 1);
    EXPECT_EQ(millivolt.GetParmData(1)->GetLastRec().GetTime().GetTime(), t0 + 2700);
    EXPECT_FALSE(millivolt.isCommChannelOpen());

    // Nothing newer: no data, nothing stored.
    EXPECT_FALSE(millivolt.interrogateDevData(&context));
    EXPECT_EQ(storage.stored.size(), 6u);
}

// An empty storage uploads from the first second of 2000, local time.
TEST_F(AnalogUpload, EmptyStorageUploadsFromTheStartOf2000)
{
    CScopedTimeZone zone("Europe/Berlin");
    ASSERT_NO_FATAL_FAILURE(StartWithLog(millivolt, {{LoggerSeconds(2001, 5, 1, 12, 0), {0, 0}}}));
    LayOut(millivolt);
    Interrogating();
    ASSERT_TRUE(millivolt.interrogateDevData(&context)) << shell.diag;
    ASSERT_FALSE(Events("UPLOAD time=").empty());
    EXPECT_EQ(Events("UPLOAD time=").front(), std::to_string(LoggerSeconds(2000, 1, 1, 0, 0, 1)) + " index=0");
}

// Record times are the logger's wall-clock fields taken as local time:
// across both changes of the clocks they agree with Python's zoneinfo,
// the repeated hour read as its first pass and the skipped hour with the
// offset before the change.
TEST_F(AnalogUpload, RecordTimesAcrossDaylightSavingAgreeWithZoneinfo)
{
    const std::string zoneName = "America/New_York";
    CScopedTimeZone zone(zoneName);
    const std::vector<int32_t> stamps = {
        LoggerSeconds(2026, 3, 8, 1, 30), LoggerSeconds(2026, 3, 8, 2, 30), LoggerSeconds(2026, 3, 8, 4, 0),
        LoggerSeconds(2026, 7, 1, 12, 0), LoggerSeconds(2026, 11, 1, 0, 30), LoggerSeconds(2026, 11, 1, 1, 30),
        LoggerSeconds(2026, 11, 1, 2, 30),
    };
    std::vector<RawRecord> records;
    for (size_t i = 0; i < stamps.size(); ++i)
        records.push_back({stamps[i], {FloatBits(static_cast<float>(i)), FloatBits(0.0F)}});
    ASSERT_NO_FATAL_FAILURE(StartWithLog(millivolt, records));
    LayOut(millivolt);
    millivolt.SetUnitID(1, 0); // the values of parameter 0 only
    Interrogating();
    ASSERT_TRUE(millivolt.interrogateDevData(&context)) << shell.diag;
    const std::vector<long> expected = ZoneinfoTimes(zoneName, stamps);
    ASSERT_EQ(expected.size(), stamps.size());
    ASSERT_EQ(storage.stored.size(), stamps.size());
    for (size_t i = 0; i < stamps.size(); ++i) {
        EXPECT_EQ(storage.stored[i].time, expected[i]) << "record " << i;
        EXPECT_DOUBLE_EQ(storage.stored[i].value, static_cast<double>(i));
    }
}

// The parser on a raw file the test writes: duplicates per parameter,
// records without a time, a short tail, and the skip line once in a
// hundred skips with the record's place in the file.
TEST_F(AnalogUpload, ParserSkipsStoredValuesAndRecordsWithoutTime)
{
    CScopedTimeZone utc("UTC");
    LayOut(millivolt);
    settings.Profile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
    const int32_t t0 = LoggerSeconds(2026, 2, 1, 0, 0);
    std::vector<RawRecord> records;
    records.push_back({0, {1, 1}});  // no time: skipped, counted in the place
    records.push_back({-5, {1, 1}}); // nor this
    for (int k = 0; k < 125; ++k)    // 250 values already stored
        records.push_back({t0 - 60 * (125 - k), {FloatBits(1.0F), FloatBits(1.0F)}});
    records.push_back({t0 + 60, {FloatBits(7.0F), FloatBits(9.0F)}}); // parameter 0 stored up to t0 + 60
    records.push_back({t0 + 120, {FloatBits(8.0F), FloatBits(16.0F)}});
    WriteLogFile(rawPath, records);
    {
        std::ofstream tail(rawPath, std::ios::binary | std::ios::app);
        tail.write("\x01\x02\x03\x04\x05", 5); // a short last record
    }
    storage.lastTimes[0] = t0 + 60;
    storage.lastTimes[1] = t0;
    ASSERT_TRUE(millivolt.parseLogFileToStorage(&storage, "/tmp/analog.qpr", nullptr, rawPath.c_str())) << shell.diag;
    EXPECT_EQ(millivolt.GetLastError(), PARMSRC_OK);

    // 250 skips, then parameter 0 of the record at t0 + 60: 251.
    const std::string first = "Skip duplicate rec 2 at 2026-01-31 21:55:00 [1]";
    const std::string second = "Skip duplicate rec 52 at 2026-01-31 22:45:00 [101]";
    const std::string third = "Skip duplicate rec 102 at 2026-01-31 23:35:00 [201]";
    EXPECT_TRUE(shell.DiagHas(first)) << shell.diag;
    EXPECT_TRUE(shell.DiagHas(second));
    EXPECT_TRUE(shell.DiagHas(third));
    EXPECT_FALSE(shell.DiagHas("[251]"));
    // Parameter 1 of the record whose parameter 0 was skipped is stored.
    ASSERT_EQ(storage.stored.size(), 3u);
    EXPECT_EQ(storage.stored[0].parmIndex, 1);
    EXPECT_EQ(storage.stored[0].time, t0 + 60);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 2.0 * std::pow(9.0, 2.5));
    EXPECT_EQ(storage.stored[1].parmIndex, 0);
    EXPECT_DOUBLE_EQ(storage.stored[1].value, 8.0);

    // A file of nothing new says so.
    storage.stored.clear();
    ASSERT_TRUE(millivolt.parseLogFileToStorage(&storage, "/tmp/analog.qpr", nullptr, rawPath.c_str()));
    EXPECT_EQ(millivolt.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_TRUE(storage.stored.empty());
}

// A storage that will not open or take a value fails the upload with its
// error; the values stored before the failure stay stored.
TEST_F(AnalogUpload, StorageFailureFailsTheUpload)
{
    CScopedTimeZone utc("UTC");
    const int32_t t0 = LoggerSeconds(2026, 4, 1, 0, 0);
    std::vector<RawRecord> records;
    for (int k = 1; k <= 3; ++k)
        records.push_back({t0 + 60 * k, {FloatBits(static_cast<float>(k)), FloatBits(0.0F)}});
    ASSERT_NO_FATAL_FAILURE(StartWithLog(millivolt, records));
    LayOut(millivolt);
    Interrogating();
    struct {
        BOOL bRefuseOpen;
        int nRefuseAppendAt;
        int nError;
        size_t nStored;
    } const cases[] = {{TRUE, -1, PARMSRC_STORAGE_OPEN, 0}, {FALSE, 3, PARMSRC_STORAGE_APPEND, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nError);
        storage = parmsrctest::CTestSampleStorage();
        storage.refuseOpen = c.bRefuseOpen;
        storage.refuseAppendAt = c.nRefuseAppendAt;
        EXPECT_FALSE(millivolt.interrogateDevData(&context));
        EXPECT_EQ(millivolt.GetLastError(), c.nError);
        EXPECT_EQ(storage.stored.size(), c.nStored);
        EXPECT_FALSE(millivolt.isCommChannelOpen());
    }
}

// The refusals before any traffic: the generic 4-20 mA sensor has no
// upload, a revision of 2 logs nothing, an old raw file that cannot be
// removed ends the upload.
TEST_F(AnalogUpload, RefusalsBeforeAnyTraffic)
{
    CTestAnalogSource<CGen420maParmSrc> loop;
    ASSERT_NO_FATAL_FAILURE(StartWithLog(millivolt, {}));
    LayOut(millivolt);
    loop.AddChannel(kTempC, 0);
    loop.BuildParms();
    Interrogating();
    EXPECT_FALSE(loop.interrogateDevData(&context));

    millivolt.Config().m_wHardwareRev = 2;
    EXPECT_FALSE(millivolt.interrogateDevData(&context));
    EXPECT_TRUE(shell.DiagHas("CGenmVParmSrc::interrogateDevData() - No logging support for this hardware revision."));

    millivolt.Config().m_wHardwareRev = 3;
    std::filesystem::create_directories(rawPath + "/kept");
    EXPECT_FALSE(millivolt.interrogateDevData(&context));
    EXPECT_TRUE(shell.DiagHas("Fail removing temp data file: " + rawPath));
    EXPECT_TRUE(sim.Events().empty()) << sim.Events().front();
}

// The hardware revision the logger reports when it is identified decides
// whether its log can be read: revision 2 logs nothing, 3 does.
TEST_F(AnalogUpload, IdentifiedRevisionDecidesTheUpload)
{
    CScopedTimeZone utc("UTC");
    struct {
        const char* version; // build/revision
        BOOL bUploaded;
    } const cases[] = {{"ver=3/2", FALSE}, {"ver=3/3", TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CTestAnalogSource<CMulti420maParmSrc> src;
        const std::string logFile = home.Path() + "logger.mem";
        WriteLogFile(logFile, {{LoggerSeconds(2026, 5, 1, 8, 0), {FloatBits(12.0F), FloatBits(1.0F)}}});
        ASSERT_NO_FATAL_FAILURE(StartLogger(src, std::string(c.version) + ",logfile=" + logFile + ",recsize=12"));
        LayOut(src);
        src.Config().m_wHardwareRev = 0;
        ASSERT_TRUE(src.RdDevIDAndConfig()) << shell.diag;
        storage = parmsrctest::CTestSampleStorage();
        Interrogating();
        shell.diag.clear();
        EXPECT_EQ(src.interrogateDevData(&context), c.bUploaded) << shell.diag;
        EXPECT_EQ(storage.stored.size(), c.bUploaded ? 2u : 0u);
        EXPECT_EQ(shell.DiagHas("CMulti420maarmSrc::interrogateDevData() - No logging support for this hardware "
                                "revision."),
                  !c.bUploaded);
        sim.Stop();
    }
}

// The multi-channel source clips uploaded values to the channel's range by
// the two settings (each end on its own) and stores values outside the
// data source's filter window marked deleted; the millivolt source does
// neither.
TEST_F(AnalogUpload, MultiChannelUploadClipsAndMarksOutsideTheWindow)
{
    CScopedTimeZone utc("UTC");
    const int32_t noon = LoggerSeconds(2026, 6, 3, 12, 0);
    const int32_t evening = LoggerSeconds(2026, 6, 3, 20, 0);
    const std::vector<RawRecord> records = {{noon, {FloatBits(-5.0F), FloatBits(0.0F)}},
                                            {evening, {FloatBits(130.0F), FloatBits(0.0F)}}};
    CWindowView view;
    view.outside = {evening};
    struct {
        BOOL bClipLo;
        BOOL bClipHi;
        double noonValue;
        double eveningValue;
    } const cases[] = {
        {FALSE, FALSE, -5.0, 130.0}, {TRUE, FALSE, 0.0, 130.0}, {FALSE, TRUE, -5.0, 100.0}, {TRUE, TRUE, 0.0, 100.0}};
    LayOut(multi);
    multi.SetUnitID(1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lo " << c.bClipLo << " hi " << c.bClipHi);
        settings.Profile().m_bClipLo420maReading = c.bClipLo;
        settings.Profile().m_bClipHi420maReading = c.bClipHi;
        WriteLogFile(rawPath, records);
        storage = parmsrctest::CTestSampleStorage();
        ASSERT_TRUE(multi.parseLogFileToStorage(&storage, "/tmp/analog.qpr", nullptr, rawPath.c_str()));
        ASSERT_EQ(storage.stored.size(), 2u);
        EXPECT_DOUBLE_EQ(storage.stored[0].value, c.noonValue);
        EXPECT_EQ(storage.stored[0].status, CTimeStampData::kNew);
        EXPECT_DOUBLE_EQ(storage.stored[1].value, c.eveningValue);
        EXPECT_EQ(storage.stored[1].status, CTimeStampData::kNew | CTimeStampData::kDeleted);
    }

    LayOut(millivolt);
    millivolt.SetUnitID(1, 0);
    storage = parmsrctest::CTestSampleStorage();
    ASSERT_TRUE(millivolt.parseLogFileToStorage(&storage, "/tmp/analog.qpr", nullptr, rawPath.c_str()));
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, -5.0);
    EXPECT_EQ(storage.stored[1].status, CTimeStampData::kNew);
}

} // namespace
