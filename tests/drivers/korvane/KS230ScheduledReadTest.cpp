// The scheduled reads of a KS230 string on the simulated logger
// (tests/sim/prog_sim.py): a string read on its own queues every sensor's
// value at its position, takes a long log in passes over one upload and
// resumes after an upload the logger cut short; a string whose logger logs
// it reads only the current temperature.

#include "KS230TestSupport.h"
#include "tests/drivers/base/TestAcqStatus.h"

#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "settings/CAppProfile.h"

#include "tests/core/ScopedTimeZone.h"

#include <fstream>
#include <iterator>

namespace {

using namespace ks230test;

// 1 January 2000 00:00:00 UTC, where an empty history starts.
constexpr long kYear2000 = 946684800;

class KS230ScheduledRead : public KS230Test {
protected:
    // The samples a read left for one parameter: the one moved into the
    // parameter data, then those still queued, oldest first.
    void Take(std::vector<std::vector<CTimeStampData>>& taken)
    {
        taken.resize(static_cast<size_t>(src.GetParmDataCount()));
        for (int p = 0; p < src.GetParmDataCount(); ++p) {
            std::vector<CTimeStampData>& samples = taken[static_cast<size_t>(p)];
            samples.push_back(src.GetParmData(p)->GetSample(-1));
            CTimeStampData sample;
            while (src.GetLogDataQ(p)->Pop(sample))
                samples.push_back(sample);
        }
    }

    // Every logged value once, in its sensor's parameter, in record order,
    // with the sensor's correction taken off and the sonar's cut.
    void ExpectTakenExactly(const std::vector<std::vector<CTimeStampData>>& taken) const
    {
        const std::vector<KS230LoggedRecord> records = Logged();
        for (size_t p = 0; p < taken.size(); ++p)
            ASSERT_EQ(taken[p].size(), records.size()) << "parameter " << p;
        for (size_t r = 0; r < records.size(); ++r) {
            for (const Expected& e : ExpectedOf(records[r])) {
                const CTimeStampData& sample = taken[static_cast<size_t>(e.parm)][r];
                SCOPED_TRACE("parameter " + std::to_string(e.parm) + " record " + std::to_string(r));
                EXPECT_EQ(static_cast<long>(sample.GetTime().GetTime()), records[r].stamp);
                EXPECT_NEAR(sample.GetValue(), e.value, 1e-9);
                EXPECT_EQ(sample.IsDeleted() != FALSE, e.deleted);
            }
        }
    }

    CTestAcqStatus acqStatus;
    CScopedTimeZone zone{"UTC"};
};

// A string with a sonar, read from an empty history: the whole log, every
// sensor in the parameter of its position.
TEST_F(KS230ScheduledRead, EverySensorIsQueuedAtItsPosition)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(6, "6.0"));
    ASSERT_NO_FATAL_FAILURE(CreateSource(true));
    src.GetKorvaneConfig()->m_dwSonarCutOff = 1;
    CTime times[kSensorCount + 2] = {};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_FALSE(src.IsContinuationPending());
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), kYear2000 + 1);

    std::vector<std::vector<CTimeStampData>> taken;
    Take(taken);
    ASSERT_EQ(taken.size(), static_cast<size_t>(kSensorCount + 2));
    ExpectTakenExactly(taken);
    for (const std::vector<CTimeStampData>& samples : taken) {
        for (const CTimeStampData& sample : samples)
            EXPECT_TRUE(sample.IsNew());
    }
}

// A log longer than the queues is taken in passes over the one upload; a
// pass that has nothing to continue says there is no more data.
TEST_F(KS230ScheduledRead, LongLogIsTakenInPassesWithoutANewUpload)
{
    constexpr int kRecords = 11;
    constexpr int kQueueCapacity = 5; // four samples wait at most
    ASSERT_NO_FATAL_FAILURE(StartLogger(kRecords));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    src.createLogQueues(src.GetParmDataCount(), kQueueCapacity);

    CTime times[kSensorCount + 1] = {};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    EXPECT_TRUE(src.IsContinuationPending());
    EXPECT_EQ(src.GetLastError(), PARMSRC_QUEUE_FULL);
    const int nUploads = sim.CountEvents("UPLOAD");
    const int nFrames = sim.CountEvents("RX");
    std::vector<std::vector<CTimeStampData>> taken;
    Take(taken);
    for (int pass = 0; src.IsContinuationPending(); ++pass) {
        ASSERT_LT(pass, kRecords) << "no end of passes";
        times[0] = taken[0].back().GetTime();
        ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 1, 0)) << shell.diag;
        Take(taken);
    }
    EXPECT_EQ(sim.CountEvents("UPLOAD"), nUploads);
    EXPECT_EQ(sim.CountEvents("RX"), nFrames);
    ExpectTakenExactly(taken);

    acqStatus.code = 0;
    EXPECT_FALSE(src.rdDeviceParmLogData(times, 0, 1, 0));
    EXPECT_EQ(acqStatus.code, 9);
    EXPECT_EQ(sim.CountEvents("RX"), nFrames);
}

// A logger that stops answering part way: what came is queued, and the
// next read asks from the newest queued record on.
TEST_F(KS230ScheduledRead, ReadCutShortResumesAfterTheNewestQueuedRecord)
{
    constexpr int kRecords = 60;
    shell.numPelkRetry = 1;
    ASSERT_NO_FATAL_FAILURE(StartLogger(kRecords, "", ",dieafter=2"));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    CTime times[kSensorCount + 1] = {};
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    std::vector<std::vector<CTimeStampData>> taken;
    Take(taken);
    ASSERT_GT(taken[0].size(), 0u);
    ASSERT_LT(taken[0].size(), static_cast<size_t>(kRecords));
    const long newest = static_cast<long>(taken[0].back().GetTime().GetTime());

    ASSERT_NO_FATAL_FAILURE(StartLogger(kRecords));
    times[0] = taken[0].back().GetTime();
    ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), newest + 1);
    Take(taken);
    ExpectTakenExactly(taken);
}

// Positions that do not make the string: nothing is asked of the logger.
TEST_F(KS230ScheduledRead, StringWithBadPositionsIsNotRead)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(3));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    CKS230SensorCfgArray& sensors = src.GetKorvaneConfig()->m_KS230Sensors;
    sensors.GetAt(1)->m_nPosition = sensors.GetAt(0)->m_nPosition;
    CTime times[kSensorCount + 1] = {};
    EXPECT_FALSE(src.rdDeviceParmLogData(times, 0, 0, 0));
    EXPECT_EQ(src.GetLastError(), PARMSRC_BAD_STRING_LAYOUT);
    EXPECT_TRUE(UploadStarts().empty());
    EXPECT_NE(shell.diag.find("CKS230ParmSrc::rdDeviceParmLogData() - Duplicate position"), std::string::npos)
        << shell.diag;
}

// A string whose logger logs it: the scheduled read is the current
// temperature, stamped with the caller's time and copied to the PI file;
// a logger that does not answer it fails the read and writes nothing.
TEST_F(KS230ScheduledRead, LoggedStringReadsOnlyTheCurrentTemperature)
{
    struct Case {
        const char* name;
        const char* logger; // further fields of the simulated logger
        bool bRead;
    };
    const Case cases[] = {
        {"answered", ",tempc=3350", true},
        {"refused", "", false},
    };
    const CTime when(2024, 3, 5, 10, 20, 0, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(StartLogger(4, "", c.logger));
        ASSERT_NO_FATAL_FAILURE(CreateSource(false));
        src.GetKorvaneConfig()->SetLoggerAttached(TRUE);
        const std::string piFile(src.GetPIFilePath());
        std::remove(piFile.c_str());
        const CTimeStampData before = src.GetParmData(0)->GetSample(-1);
        CTime times[kSensorCount + 1] = {when};
        EXPECT_EQ(src.rdDeviceParmLogData(times, 0, 0, 0) != FALSE, c.bRead) << shell.diag;
        EXPECT_TRUE(UploadStarts().empty());
        std::ifstream file(piFile, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!c.bRead) {
            EXPECT_TRUE(written.empty()) << written;
            EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime(), before.GetTime());
            EXPECT_NE(shell.diag.find("CKS230ParmSrc::rdDeviceParmRTData() -  Error parsing data."), std::string::npos)
                << shell.diag;
            continue;
        }
        const CTimeStampData current = src.GetParmData(0)->GetSample(-1);
        EXPECT_EQ(current.GetTime(), when);
        EXPECT_NEAR(current.GetValue(), 23.5, 1e-6);
        EXPECT_NE(written.find(",23.50\r\n"), std::string::npos) << written;
    }
}

} // namespace
