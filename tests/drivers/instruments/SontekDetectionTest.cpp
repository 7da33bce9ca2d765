// Detection of the SonTek meters against the simulated meter: what the
// meter is told, what the source keeps and what it offers.
#include "SontekSourceTestSupport.h"

#include <ctime>

namespace sontektest {
namespace {

time_t LocalTime(int nHour, int nMinute, int nSecond)
{
    struct tm local {};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 15;
    local.tm_hour = nHour;
    local.tm_min = nMinute;
    local.tm_sec = nSecond;
    local.tm_isdst = -1;
    return mktime(&local);
}

TEST(SontekDeploymentStartTest, StartsOnTheNextWholeLogIntervalAfterTheEarliestMoment)
{
    struct Case {
        int hour, minute, second, interval;
        int startHour, startMinute, startSecond;
    } const cases[] = {
        {10, 15, 30, 1800, 10, 30, 0}, // the clock at 10:14:30 and a minute's lead
        {10, 30, 30, 1800, 11, 0, 0},  // the clock at 10:29:30
        {10, 30, 0, 1800, 11, 0, 0},   // on the grid: the next one
        {23, 50, 0, 1800, 24, 0, 0},   // into the next day
        {10, 15, 30, 7, 10, 15, 32},   // a grid that does not divide the hour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(NextSontekDeploymentStart(LocalTime(c.hour, c.minute, c.second), c.interval),
                  LocalTime(c.startHour, c.startMinute, c.startSecond));
    }
    EXPECT_EQ(NextSontekDeploymentStart(LocalTime(10, 15, 30), 0), LocalTime(10, 15, 30));
}

using SontekDetectionTest = SontekSourceTest;

TEST_F(SontekDetectionTest, ArgonautIsSetUpWithTheProposedOrItsOwnIntervalsAndOffersItsNineParameters)
{
    struct Case {
        int log, avg;         // proposed, 0: read from the meter
        int keptLog, keptAvg; // what the source keeps
        std::vector<std::string> sent;
    } const cases[] = {
        {900, 120, 900, 120, {"SET si 900", "SET ai 120"}},
        {0, 0, 600, 45, {"CMD si", "CMD ai"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        CSontekParmSrc source;
        ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--si", "600", "--ai", "45"}));
        std::vector<DWORD> nids;
        ASSERT_TRUE(Detect(source, c.log, c.avg, nids)) << shell.diag;

        EXPECT_EQ(nids, ArgonautNIDs());
        EXPECT_EQ(ToVector(source.GetParmMap().m_DevNIDs), ArgonautNIDs());
        EXPECT_EQ(source.GetConfig().m_nLogInterval, c.keptLog);
        EXPECT_EQ(source.GetConfig().m_nAvgInterval, c.keptAvg);
        ASSERT_EQ(creation.m_ParmProps.GetSize(), 9);
        for (int i = 0; i < creation.m_ParmProps.GetSize(); ++i) {
            EXPECT_EQ(creation.m_ParmProps.GetAt(i)->m_dwNID, ArgonautNIDs()[static_cast<size_t>(i)]);
            EXPECT_EQ(creation.m_ParmProps.GetAt(i)->m_nFlag, 1);
        }
        EXPECT_EQ(source.GetLogDataQCount(), 9);
        std::vector<std::string> sent = c.sent;
        sent.insert(sent.end(), {"SET of binary", "SET om polled", "SET df long", "SET bm no", "CMD time", "CMD date",
                                 "CMD sd", "CMD st", "SAVESETUP", "DEPLOY"});
        for (const std::string& event : sent)
            EXPECT_TRUE(meter->WaitEvent(event, kEventMs)) << event;
        EXPECT_FALSE(source.isCommChannelOpen());
    }
}

TEST_F(SontekDetectionTest, DecliningTheFormatWarningLeavesTheMeterUntouchedAndTheDeviceUndetected)
{
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {}));
    std::vector<DWORD> nids;
    EXPECT_FALSE(Detect(source, 900, 120, nids, IDNO));
    EXPECT_EQ(shell.boxes,
              std::vector<std::string>{
                  "Warning: this procedure will format the data flash.  Do you want to continue?"});
    EXPECT_TRUE(nids.empty());
    EXPECT_EQ(source.GetParmMap().m_DevNIDs.GetSize(), 0);
    EXPECT_FALSE(source.isCommChannelOpen());
    EXPECT_EQ(Events("CMD"), 0);
    EXPECT_EQ(Events("BREAK"), 0);
}

TEST_F(SontekDetectionTest, WithoutAProposedConfigurationDetectionIsRefused)
{
    CSontekSWParmSrc source;
    CDWordArray nids;
    EXPECT_FALSE(source.detectDeviceParmList(nids, nullptr));
    EXPECT_FALSE(source.detectDeviceParmList(nids, &creation));
    EXPECT_EQ(shell.boxes, std::vector<std::string>(2, "CSontekSWParmSrc::detectDeviceParmList(): NULL argument."));
}

// A meter that does not answer is switched off, and nothing is offered.
TEST_F(SontekDetectionTest, AMeterThatRefusesItsDeploymentIsSwitchedOff)
{
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--fault", "stall@sd"}));
    source.GetParmMap().SetDeviceNIDs(CNIDList(ArgonautNIDs()));
    std::vector<DWORD> nids;
    EXPECT_FALSE(Detect(source, 900, 120, nids));
    EXPECT_TRUE(meter->WaitEvent("POWEROFF", kEventMs));
    EXPECT_EQ(Events("DEPLOY"), 0);
    EXPECT_EQ(source.GetParmMap().m_DevNIDs.GetSize(), 0);
    EXPECT_EQ(creation.m_ParmProps.GetSize(), 0);
}

TEST_F(SontekDetectionTest, SWOffersWhatItsOptionsGiveAndIsNotToldAboutOutputFormats)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<DWORD> offered;
    } const cases[] = {
        {"two beams, nothing fitted",
         {"--beams", "2", "--compass", "0", "--ctd", "0", "--temp-sensor", "0"},
         {NID(80), NID(81), NID(96), NID(89), NID(35)}},
        {"CTD without its own temperature sensor",
         {"--beams", "2", "--compass", "0", "--ctd", "1", "--temp-sensor", "0"},
         {NID(80), NID(81), NID(96), NID(3), NID(5), NID(14, 4), NID(8), NID(89), NID(35)}},
        {"everything",
         {"--beams", "3", "--compass", "1", "--ctd", "1", "--temp-sensor", "1", "--flow", "records"},
         {NID(80), NID(81), NID(82), NID(96), NID(90), NID(91), NID(92), NID(16, 8), NID(179), NID(3), NID(5),
          NID(14, 4), NID(8), NID(89), NID(35)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSontekSWParmSrc source;
        std::vector<std::string> args = {"--model", "sw"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_NO_FATAL_FAILURE(StartMeter(source, args));
        std::vector<DWORD> nids;
        ASSERT_TRUE(Detect(source, 600, 60, nids)) << shell.diag;
        EXPECT_EQ(nids, c.offered);
        EXPECT_EQ(source.GetLogDataQCount(), static_cast<int>(c.offered.size()));
        EXPECT_TRUE(meter->WaitEvent("DEPLOY", kEventMs));
        for (const char* setting : {"SET of", "SET om", "SET df", "SET bm"})
            EXPECT_EQ(Events(setting), 0) << setting;
    }
}

} // namespace
} // namespace sontektest
