// Interrogating the Orra smart sensors (tests/sim/orra_sim.py) into the
// data files: every logged value stored once, duplicates reported by the
// sensor's rule, storage failures failing the interrogation with their
// error, and an interrupted interrogation resumed without a loss.

#include "OrraSourceTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"

#include <filesystem>

namespace {

using namespace orratest;

constexpr long kLogStart = 1700000100;
constexpr int kStep = 900;
constexpr long kOrraInterrogateYear2000 = 946684800;

class OrraInterrogate : public OrraSourceTest {
protected:
    // An Orra630 with two probes whose log holds nRecords records; the
    // values of record i, parameter p, in expected.
    void SetUpDO(COrra630ParmSrc& src, int nRecords, const std::string& extra = "", OrraLink link = OrraLink::Pty)
    {
        Configure(src, 630, 3, DONIDs(2));
        std::string log;
        expected.clear();
        for (int i = 0; i < nRecords; ++i) {
            const ProbeCounts p1{1500 + i, 700 + i, 8000 + i};
            const ProbeCounts p2{2500 - i, 600 + i, 7000 - i};
            log += DORecord(kLogStart + i * kStep, {p1, p2}, 120 + i % 10);
            expected.push_back({(p1.temperature - 1000) / 100.0, p1.saturation / 100.0, p1.mgL / 100.0,
                                (p2.temperature - 1000) / 100.0, p2.saturation / 100.0, p2.mgL / 100.0,
                                (120 + i % 10) / 10.0});
        }
        logPath = WriteFile("do.log", log);
        ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630,log=" + logPath + ",recsize=17,block=5" + extra, link));
    }

    // Every expected value stored exactly once at its record's time.
    void ExpectStoredExactly(size_t nRecords) const
    {
        std::vector<pelkuploadtest::LoggedRecord> records;
        for (size_t i = 0; i < nRecords && i < expected.size(); ++i)
            records.push_back({kLogStart + static_cast<long>(i) * kStep, expected[i]});
        pelkuploadtest::ExpectStoredExactly(storage.stored, records);
    }

    std::vector<std::vector<double>> expected;
    std::string logPath;
};

class OrraInterrogateOver : public OrraInterrogate, public ::testing::WithParamInterface<OrraLink> {};

TEST_P(OrraInterrogateOver, StoresEveryValueOnceAndAsksForNothingOlder)
{
    constexpr int kRecords = 12;
    COrra630ParmSrc src;
    ASSERT_NO_FATAL_FAILURE(SetUpDO(src, kRecords, "", GetParam()));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag << Events();
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    ExpectStoredExactly(kRecords);
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), kOrraInterrogateYear2000 + 60);
    // The newest record reached the parameter data.
    EXPECT_EQ(src.GetParmData(6)->GetLastRec().GetTime().GetTime(), kLogStart + (kRecords - 1) * kStep);

    // Again: the sensor is asked from a minute after the newest stored
    // value, has nothing, and nothing more is stored.
    const size_t nStored = storage.stored.size();
    const size_t nBefore = UploadStarts().size();
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(storage.stored.size(), nStored);
    ASSERT_GT(UploadStarts().size(), nBefore);
    EXPECT_EQ(UploadStarts()[nBefore], kLogStart + (kRecords - 1) * kStep + 60);
    EXPECT_EQ(orraSettings.GetAcquireResult(), COrraSettings::AcquireNoMoreData);
}

INSTANTIATE_TEST_SUITE_P(Links, OrraInterrogateOver,
                         ::testing::Values(OrraLink::Pty, OrraLink::Tcp, OrraLink::BehindLogger),
                         [](const ::testing::TestParamInfo<OrraLink>& info) {
                             return std::string(OrraLinkName(info.param));
                         });

// The single-value sensors: the temperature record sized from the NID
// list, the rain gauge's count record.
TEST_F(OrraInterrogate, SingleValueSensorsStoreTheirCounts)
{
    struct Case {
        const char* name;
        int nModel;
        DWORD dwNID;
        double (*value)(int count);
    };
    const Case cases[] = {
        {"Orra230", 230, 0x30000, [](int count) { return (count - 1000) / 100.0; }},
        {"Orra830", 830, 0x2E0002, [](int count) { return count / 1000.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        std::unique_ptr<COrraParmSrc> src;
        if (c.nModel == 230)
            src = std::make_unique<COrra230ParmSrc>();
        else
            src = std::make_unique<COrra830ParmSrc>();
        Configure(*src, c.nModel, 3, {c.dwNID});
        std::string log;
        std::vector<pelkuploadtest::LoggedRecord> records;
        for (int i = 0; i < 8; ++i) {
            const int count = 1200 + 37 * i;
            log += CountRecord(kLogStart + i * kStep, count);
            records.push_back({kLogStart + i * kStep, {c.value(count)}});
        }
        const std::string path = WriteFile("single.log", log);
        ASSERT_NO_FATAL_FAILURE(StartSensor(*src, "model=" + std::to_string(c.nModel) + ",log=" + path + ",recsize=6"));
        ASSERT_TRUE(src->interrogateDevData(&context)) << shell.diag;
        pelkuploadtest::ExpectStoredExactly(storage.stored, records);
    }
}

// The storage refuses to open, or an append fails: the interrogation fails
// with the storage's error, and the next one stores what was missed, each
// value once.
TEST_F(OrraInterrogate, StorageFailureFailsTheInterrogationAndNothingIsLost)
{
    constexpr int kRecords = 6;
    COrra630ParmSrc src;
    ASSERT_NO_FATAL_FAILURE(SetUpDO(src, kRecords));

    storage.refuseOpen = TRUE;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN) << shell.diag;
    EXPECT_TRUE(storage.stored.empty());

    // The ninth append is record 1's third value.
    storage.refuseOpen = FALSE;
    storage.refuseAppendAt = 9;
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND) << shell.diag;
    EXPECT_EQ(storage.stored.size(), 9u);

    storage.refuseAppendAt = -1;
    const size_t nBefore = UploadStarts().size();
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ExpectStoredExactly(kRecords);
    // Resumed after record 0, the newest record stored whole.
    ASSERT_GT(UploadStarts().size(), nBefore);
    EXPECT_EQ(UploadStarts()[nBefore], kLogStart + 60);
}

// Values older than a parameter's newest stored one are skipped: the
// Orra630 reports the first and then every hundredth, the others every
// one.
TEST_F(OrraInterrogate, DuplicatesAreReportedByEachSensorsRule)
{
    // 40 records of 7 values; parameters 1 to 6 hold the first 30 already,
    // parameter 0 nothing: 180 duplicates.
    constexpr int kRecords = 40;
    COrra630ParmSrc src;
    ASSERT_NO_FATAL_FAILURE(SetUpDO(src, kRecords));
    for (int p = 1; p < 7; ++p)
        storage.lastTimes[p] = kLogStart + 29 * kStep;
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(storage.stored.size(), static_cast<size_t>(kRecords + 6 * 10));
    EXPECT_EQ(CountDiag("Skip duplicate rec "), 2) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Skip duplicate rec 0 at 11/14/2023 10:15:00 PM [1]")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("[101]")) << shell.diag;

    // The rain gauge reports each skipped record.
    storage.stored.clear();
    storage.lastTimes.clear();
    shell.diag.clear();
    COrra830ParmSrc rain;
    Configure(rain, 830, 3, {0x2E0002});
    std::string raw;
    for (int i = 0; i < 5; ++i)
        raw += CountRecord(kLogStart + i * kStep, 10 * i);
    storage.lastTimes[0] = kLogStart + 2 * kStep;
    const std::string path = WriteFile("dup.raw", raw);
    EXPECT_TRUE(rain.parseLogFileToStorage(&storage, project.c_str(), nullptr, path.c_str(), 6));
    EXPECT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(CountDiag("Skip duplicate data at "), 3) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Skip duplicate data at 11/14/2023 10:45:00 PM\r\n")) << shell.diag;
}

// A sensor that stops answering part-way: the records that came are
// stored, and the next interrogation starts a minute after them.
TEST_F(OrraInterrogate, SensorThatStopsAnsweringIsResumedAfterItsLastStoredRecord)
{
    constexpr int kRecords = 15;
    shell.numPelkRetry = 1;
    COrra630ParmSrc src;
    ASSERT_NO_FATAL_FAILURE(SetUpDO(src, kRecords, ",dieafter=2"));
    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ExpectStoredExactly(10);
    ASSERT_EQ(storage.stored.size(), 70u);

    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630,log=" + logPath + ",recsize=17,block=5"));
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(UploadStarts().front(), kLogStart + 9 * kStep + 60);
    ExpectStoredExactly(kRecords);
}

// Cases refused before any device traffic.
TEST_F(OrraInterrogate, RefusalsBeforeTheUploadSayWhy)
{
    struct Case {
        const char* name;
        int nHardwareRev;
        bool bRawFileStuck;
        const char* message;
    };
    const Case cases[] = {
        {"Orra630 of revision 2",
         2, false, "COrra630armSrc::interrogateDevData() - No logging support for this Orra630 hardware revision."},
        {"raw file that cannot be removed", 3, true, "Fail removing temp data file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        COrra630ParmSrc src;
        ASSERT_NO_FATAL_FAILURE(SetUpDO(src, 3));
        src.GetKorvaneConfig()->m_wHardwareRev = static_cast<WORD>(c.nHardwareRev);
        const std::string raw = static_cast<LPCTSTR>(src.GetRawFilePath());
        if (c.bRawFileStuck) {
            // A folder with a file in it stands where the raw file goes.
            std::filesystem::create_directories(raw);
            WriteFile("~tmp/" + std::filesystem::path(raw).filename().string() + "/keep", "x");
        }
        EXPECT_FALSE(src.interrogateDevData(&context));
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_FALSE(sim.HasEvent("RX")) << Events();
        std::error_code ec;
        std::filesystem::remove_all(raw, ec);
    }
}

} // namespace

namespace {

// A port that will not open: each operation fails and the log file names
// the operation as its users know it.
TEST_F(OrraInterrogate, ChannelThatWillNotOpenIsLoggedByEachOperation)
{
    struct Case {
        const char* name;
        int nKind;
        std::function<BOOL(COrraParmSrc&, CInterogateDevContext&)> run;
        const char* logged;
    };
    CTime times[8] = {};
    const Case cases[] = {
        {"Orra230 scheduled read", 230, [&](COrraParmSrc& s, CInterogateDevContext&) {
             return s.rdDeviceParmLogData(times, 0, 0, 0);
         }, "COrra230armSrc::rdDeviceParmLogData() - Fail to open communication channel."},
        {"Orra630 scheduled read", 630, [&](COrraParmSrc& s, CInterogateDevContext&) {
             return s.rdDeviceParmLogData(times, 0, 0, 0);
         }, "COrra630armSrc::rdDeviceParmLogData() - Fail to open communication channel."},
        {"Orra630 interrogation", 630, [](COrraParmSrc& s, CInterogateDevContext& c) { return s.interrogateDevData(&c); },
         "COrra630armSrc::interrogateDevData() - Fail to open communication channel."},
        {"Orra830 interrogation", 830, [](COrraParmSrc& s, CInterogateDevContext& c) { return s.interrogateDevData(&c); },
         "COrra830ParmSrc::InterrogateDevData() - Fail to open communication channel."},
        {"Orra230 on a logger", 231, [&](COrraParmSrc& s, CInterogateDevContext&) {
             return s.rdDeviceParmLogData(times, 0, 0, 0);
         }, "COrra230ParmSrc::rdDeviceParmRTData() - Fail to open communication channel."},
    };
    const std::string logPath = home.Path() + "quorix.log";
    shell.logFile.SetFileName(logPath.c_str());
    shell.logFile.SetEnabled(TRUE);
    // No pause before the second try.
    shell.quitPending = TRUE;
    CScopedComPort missing(kComNumber, home.Path() + "no-such-port");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<COrraParmSrc> src;
        if (c.nKind == 630) {
            src = std::make_unique<COrra630ParmSrc>();
            Configure(*src, 630, 3, DONIDs(1));
        } else if (c.nKind == 830) {
            src = std::make_unique<COrra830ParmSrc>();
            Configure(*src, 830, 3, {0x2E0002});
        } else {
            src = std::make_unique<COrra230ParmSrc>();
            Configure(*src, 230, 3, {0x30000});
            src->GetKorvaneConfig()->SetLoggerAttached(c.nKind == 231 ? TRUE : FALSE);
        }
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        src->CopyPortInfo(info);
        src->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        EXPECT_FALSE(c.run(*src, context));
        EXPECT_NE(CParmTempHome::ReadFile(logPath).find(c.logged), std::string::npos)
            << CParmTempHome::ReadFile(logPath);
    }
}

} // namespace
