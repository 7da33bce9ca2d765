// The YSI 6000-series sonde's source against tests/sim/sonde6000_sim.py at
// its command line, on a COM port the source opens itself: the clock
// warning, detection of the parameter codes and the logging status, and the
// interrogation that uploads the unattended file by Kermit once and imports
// it into the sample queues over as many calls as the queues need.

#include "PC6TestFiles.h"
#include "PolledSourceTestSupport.h"

#include "drivers/instruments/sondes/C6000ParmSrc.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr DWORD S6Nid(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

// "status 0" 31C and "status 1" 022 list the codes 1, 53 and 106: the
// temperature, group 60 and group 41 of the test library.
constexpr DWORD kS6TempC = S6Nid(3, 0);
constexpr DWORD kS6G60 = S6Nid(60, 0);
constexpr DWORD kS6G41 = S6Nid(41, 0);
constexpr const char* kS6ChannelCodes = "1,53,106";
// The unattended file the sonde lists: the writer's series from 1 June
// 2020, every 15 minutes.
const std::string kS6SeriesRow = "1|06/01/20|00:00|06/01/20|04:45|15|SITE.DAT";

std::vector<TestGroup> S6Groups()
{
    std::vector<TestGroup> groups = PolledGroups();
    groups[3].units[0].parmID = 1;
    groups[60].units[0].parmID = 53;
    groups[41].units[0].parmID = 106;
    return groups;
}

CTime S6SeriesTime(long nIndex)
{
    return CTime(2020, 6, 1, 0, 0, 0) + CTimeSpan(static_cast<__time64_t>(nIndex) * pc6test::kSeriesStep);
}

std::vector<DWORD> S6ToVector(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// The sonde's "status 5" for a clock that many seconds from the computer's.
std::string S6ClockStatus(long nAheadSeconds)
{
    const std::time_t when = std::time(nullptr) + nAheadSeconds;
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "5=%m/%d/%y %H:%M:%S", &local);
    return text;
}

class Sonde6000SourceTest : public PolledSourceTest {
protected:
    Sonde6000SourceTest()
    {
        WriteLibrary(home, S6Groups(), 120);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(home.Path() + "~tmp");
        std::filesystem::create_directories(theirs);
        source.SetDeviceID(7);
    }

    void StartSonde(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--upload-file", theirs + "sonde.dat", "--status", "0=31C", "--status", "1=022"});
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sonde6000_sim.py", args, error))
            << error;
        com = std::make_unique<CScopedComPort>(kPolledSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPolledSourceCom - 1);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    // Detection of a logging sonde whose clock agrees, its parameters built.
    void DetectAndBuild(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--status", "8=1", "--status", S6ClockStatus(0), "--row", kS6SeriesRow});
        ASSERT_NO_FATAL_FAILURE(StartSonde(args));
        CDWordArray nids;
        ASSERT_TRUE(source.detectDeviceParmList(nids, nullptr)) << shell.diag;
        ASSERT_TRUE(source.buildDeviceParmList(nids, 8));
    }

    // Empties the queues as the data source does; parameter 0's times.
    std::vector<long> DrainQueues()
    {
        std::vector<long> times;
        for (int k = 0; k < source.GetParmDataCount(); ++k) {
            CTimeStampData sample;
            while (source.GetLogDataQ(k)->Pop(sample)) {
                if (k == 0)
                    times.push_back(static_cast<long>(sample.GetTime().GetTime()));
            }
        }
        return times;
    }

    std::string theirs = home.Path() + "theirs/";
    C6000ParmSrc source;
};

TEST_F(Sonde6000SourceTest, ClocksMoreThanFiveMinutesApartAreWarnedOf)
{
    const CTime now(2024, 3, 22, 10, 0, 0);
    const struct {
        long nAhead;
        const char* text;
    } cases[] = {
        {-301, "WARNING: Sonde clock is 301 seconds SLOWER than PC clock."},
        {-300, ""},
        {0, ""},
        {300, ""},
        {301, "WARNING: Sonde clock is 301 seconds FASTER than PC clock."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAhead);
        EXPECT_STREQ(C6000ParmSrc::ClockWarning(now + CTimeSpan(c.nAhead), now).GetString(), c.text);
    }
}

TEST_F(Sonde6000SourceTest, DetectionListsTheCodesOfALoggingSonde)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--status", "8=1", "--status", S6ClockStatus(-900), "--row", kS6SeriesRow}));
    CCreateDevContext context;
    CDWordArray nids;
    ASSERT_TRUE(source.detectDeviceParmList(nids, &context)) << shell.diag;
    const std::vector<DWORD> expected{kS6TempC, kS6G60, kS6G41};
    EXPECT_EQ(S6ToVector(nids), expected);
    EXPECT_EQ(context.m_ParmProps.GetSize(), 3);
    EXPECT_EQ(source.GetLogDataQCount(), 3);
    EXPECT_EQ(source.GetConfig().m_bLogging, 1);
    ASSERT_EQ(shell.boxes.size(), 1U);
    EXPECT_EQ(shell.boxes[0].rfind("WARNING: Sonde clock is ", 0), 0U) << shell.boxes[0];
    EXPECT_NE(shell.boxes[0].find(" seconds SLOWER than PC clock."), std::string::npos) << shell.boxes[0];
    EXPECT_FALSE(source.isCommChannelOpen());
}

TEST_F(Sonde6000SourceTest, ASondeThatIsNotLoggingFailsDetection)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--status", "8=0", "--status", S6ClockStatus(0), "--row", kS6SeriesRow}));
    CDWordArray nids;
    EXPECT_FALSE(source.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(source.GetLogDataQCount(), 0);
    EXPECT_FALSE(source.isCommChannelOpen());
}

TEST_F(Sonde6000SourceTest, WithoutParametersAnInterrogationContactsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--row", kS6SeriesRow}));
    CTime last = S6SeriesTime(0);
    EXPECT_TRUE(source.rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_TRUE(device->Events().empty());
}

TEST_F(Sonde6000SourceTest, ALastSampleNewerThanAMinuteAgoIsRefusedBeforeTheSondeIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndBuild({}));
    const int nCommands = device->CountEvents("CMD");
    for (long nSecondsAgo : {30L, -600L}) {
        SCOPED_TRACE(nSecondsAgo);
        acqStatus.code = 0;
        CTime last(std::time(nullptr) - nSecondsAgo);
        EXPECT_FALSE(source.rdDeviceParmLogData(&last, 0, 0, nullptr));
        EXPECT_EQ(acqStatus.code, CAcqStatusServices::kUnsyncClocks);
    }
    EXPECT_EQ(device->CountEvents("CMD"), nCommands);
}

TEST_F(Sonde6000SourceTest, InterrogationUploadsOnceAndContinuesFromTheSameFile)
{
    pc6test::WritePC6File(theirs + "sonde.dat", std::string("--codes ") + kS6ChannelCodes + " --series 20");
    ASSERT_NO_FATAL_FAILURE(DetectAndBuild({}));
    constexpr int kCapacity = 8; // a ring of 8 holds 7 samples
    source.createLogQueues(source.GetParmDataCount(), kCapacity);

    CTime last = S6SeriesTime(2);
    ASSERT_TRUE(source.rdDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
    EXPECT_TRUE(source.IsImportPending());
    EXPECT_EQ(device->CountEvents("UPLOADWIN"), 1);
    // One sample of each parameter went on into the parameters.
    const CTimeStampData first = source.GetParmData(0)->GetSample(-1);
    EXPECT_EQ(first.GetTime(), S6SeriesTime(3));
    EXPECT_NEAR(first.GetValue(), pc6test::SeriesValue(3, 0), 1e-4);
    EXPECT_NEAR(source.GetParmData(2)->GetSample(-1).GetValue(), pc6test::SeriesValue(3, 2), 1e-4);
    std::vector<long> times = {static_cast<long>(S6SeriesTime(3).GetTime())};
    for (long t : DrainQueues())
        times.push_back(t);

    for (int call = 0; call < 4 && source.IsImportPending(); ++call) {
        CTime lastTaken(static_cast<__time64_t>(times.back()));
        ASSERT_TRUE(source.rdDeviceParmLogData(&lastTaken, 0, 1, nullptr)) << shell.diag;
        times.push_back(static_cast<long>(source.GetParmData(0)->GetSample(-1).GetTime().GetTime()));
        for (long t : DrainQueues())
            times.push_back(t);
    }
    EXPECT_FALSE(source.IsImportPending());
    EXPECT_EQ(device->CountEvents("UPLOADWIN"), 1) << "uploaded again";
    std::vector<long> expected;
    for (long i = 3; i < 20; ++i)
        expected.push_back(static_cast<long>(S6SeriesTime(i).GetTime()));
    EXPECT_EQ(times, expected);

    // Nothing pending: a continue call answers status 9.
    CTime end = S6SeriesTime(19);
    EXPECT_FALSE(source.rdDeviceParmLogData(&end, 0, 1, nullptr));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

} // namespace
