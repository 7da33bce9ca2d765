// The ISCO records: the instrument's time against Python's datetime and
// zoneinfo, partition classification, the flow conversion text, the status
// record's fields and the log interval of either mode.

#include "ISCOTestSupport.h"

#include "tests/core/ScopedTimeZone.h"
#include "tests/support/SystemPython.h"

#include <sstream>

namespace {

using namespace iscotest;

struct ISCOTimeCase {
    DWORD minutes;
    int seconds;
};

// Python's reading of the ISCO count: UTC, and the wall clock of the zone.
std::vector<std::pair<long, long>> PythonISCOTimes(const std::string& zone, const std::vector<ISCOTimeCase>& cases)
{
    std::string script = "import sys,datetime,zoneinfo\n"
                         "z=zoneinfo.ZoneInfo(sys.argv[1])\n"
                         "e=datetime.datetime(1977,1,1)\n"
                         "for a in sys.argv[2:]:\n"
                         "    m,s=map(int,a.split(chr(58)))\n"
                         "    w=e+datetime.timedelta(minutes=m,seconds=s)\n"
                         "    print(int(w.replace(tzinfo=datetime.timezone.utc).timestamp()),"
                         " int(w.replace(tzinfo=z).timestamp()))\n";
    std::string command = testpython::Command() + " -c '" + script + "' '" + zone + "'";
    for (const ISCOTimeCase& c : cases)
        command += " " + std::to_string(c.minutes) + ":" + std::to_string(c.seconds);
    int status = 0;
    std::istringstream output(samplelogtest::RunCommand(command, status));
    EXPECT_EQ(status, 0) << command;
    std::vector<std::pair<long, long>> times;
    for (long utc = 0, wall = 0; output >> utc >> wall;)
        times.emplace_back(utc, wall);
    return times;
}

TEST(ISCOTime, CountsFrom1977AsUTCOrAsTheZonesWallClock)
{
    CScopedTimeZone zone("America/New_York");
    const std::vector<ISCOTimeCase> cases{
        {0, 0},                  // the epoch itself
        {1, 30},                 // a minute and the seconds byte
        {kJune15Minutes, 0},     // summer time
        {24959520, 59},          // 2024-06-16 00:00:59, summer
        {24726780, 0},           // 2024-01-06 09:00, winter
        {24818550, 0},           // 2024-03-10 02:30, a wall-clock time the spring change skips
    };
    const auto python = PythonISCOTimes("America/New_York", cases);
    ASSERT_EQ(python.size(), cases.size());
    EXPECT_EQ(python[0].first, kISCOEpoch);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ISCOTimeToSeconds(cases[i].minutes, cases[i].seconds, FALSE), python[i].first);
        // The skipped hour is where the two libraries may pick either side;
        // the rest must agree to the second.
        if (i + 1 < cases.size())
            EXPECT_EQ(ISCOTimeToSeconds(cases[i].minutes, cases[i].seconds, TRUE), python[i].second);
        else
            EXPECT_NEAR(ISCOTimeToSeconds(cases[i].minutes, cases[i].seconds, TRUE), python[i].second, 3600);
    }
}

class ISCORecordsTest : public ISCOTest {};

TEST_F(ISCORecordsTest, TimeFollowsTheSetting)
{
    CScopedTimeZone zone("Europe/Berlin");
    settings.GetAppProfile().m_bISCOUTCAdj = FALSE;
    EXPECT_EQ(ISCOTime(0).GetTime(), kISCOEpoch);
    settings.GetAppProfile().m_bISCOUTCAdj = TRUE;
    // Berlin's wall clock at 1977-01-01 00:00 is an hour ahead of UTC.
    EXPECT_EQ(ISCOTime(0).GetTime(), kISCOEpoch - 3600);
}

TEST_F(ISCORecordsTest, PartitionDescriptionsGiveTheirParameters)
{
    struct Case {
        const char* description;
        int rainUnit;
        DWORD nid;
        bool box;
    };
    const Case cases[] = {
        {"Level2", 0, 0x003C0000, false},    {"pH", 0, 0x00120000, false},
        {"Sample Ev", 0, 0x007A0000, false}, {"Temperatu", 0, 0x00030000, false},
        {"DO", 0, 0x000A0000, false},        {"Velocity", 0, 0x003E0003, false},
        {"Rainfall", 0, 0x002D0002, false},  {"Rainfall", 1, 0x002D0000, false},
        {"Rainfall", 7, 0x002D0003, true},   {"Cond", 0, 0x00050001, false},
        // "SAMPLE" is tried before "LEVEL", "DO" only after the others.
        {"SampleLev", 0, 0x007A0000, false}, {"Dog Temp", 0, 0x00030000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        CISCOConfig config;
        config.m_Device.m_Record[3] = static_cast<BYTE>(c.rainUnit);
        shell.boxes.clear();
        EXPECT_EQ(config.NIDFromDescription(c.description), c.nid);
        EXPECT_EQ(shell.Showed("Unrecognize ISCO rain unit: 7"), c.box);
    }
}

TEST_F(ISCORecordsTest, UnknownDescriptionsGetGenericParametersOneAfterTheOther)
{
    CISCOConfig config;
    const DWORD first = config.NIDFromDescription("Widget");
    EXPECT_EQ(first & 0xFFFF0000, 0x007B0000U);
    EXPECT_EQ(config.NIDFromDescription("Gadget"), first + 1);
    EXPECT_TRUE(shell.Showed("Unrecognized memory partition description: 'Widget'.  This partition will be assigned "
                             "to a generic  parameter."));
}

TEST_F(ISCORecordsTest, FlowConversionText)
{
    struct Case {
        int type;
        int category;
        float diameter;
        const char* text;
    };
    const Case cases[] = {
        {5, 0, 0.3048f, "Velocity,Round pipe,Diameter=0.305m"},
        {0, 1, 0.0f, "Standard,Flume"},
        {2, 2, 0.0f, "Manning,Rectangular Channel"},
        {4, 0, 1.5f, "Level to Flow Point,,Diameter=1.500m"},
        {1, 1, 0.0f, "Equation,Unknown"},
        {7, 1, 0.0f, "Unknown,Unknown"},
    };
    for (const Case& c : cases) {
        CISCOConfig config;
        config.m_Device.m_Record[5] = static_cast<BYTE>(c.type);
        config.m_Device.m_Record[6] = static_cast<BYTE>(c.category);
        std::memcpy(&config.m_Device.m_Record[24], &c.diameter, 4);
        EXPECT_EQ(std::string(config.GetFlowConversionText().GetString()), c.text);
    }
}

TEST_F(ISCORecordsTest, StatusRecordFieldsAndBlockStart)
{
    PartitionLayout layout{"Velocity  ", 1, 4, 5, 300, 44, kJune15Minutes};
    CISCOPartition partition;
    partition.m_Status = StatusRecord(layout, 3);
    PutLE(&partition.m_Status[44], kJune15Minutes + 60, 4);
    EXPECT_EQ(partition.GetPartitionNumber(), 3);
    EXPECT_EQ(partition.GetLogType(), CISCOPartition::kEvent);
    EXPECT_EQ(partition.GetDataWidth(), 4);
    EXPECT_EQ(partition.GetLogIntervalSec(), 300);
    EXPECT_EQ(partition.GetMemorySize(), 100);
    EXPECT_EQ(partition.GetLastBlock(), 300);
    EXPECT_EQ(partition.GetLastBlockFill(), 44);
    EXPECT_EQ(std::string(partition.GetDescription().GetString()), "Velocity  ");
    EXPECT_EQ(partition.GetCreationTime().GetTime(), 1718409600L);
    EXPECT_EQ(partition.GetLastReadingTime().GetTime(), 1718409600L + 3600);
    EXPECT_EQ(partition.GetLastInterrogatedBlock(), -1);
    partition.SetLastInterrogatedBlock(12);
    partition.Reset();
    EXPECT_EQ(partition.GetLastInterrogatedBlock(), -1);

    CISCODataBlock block;
    block.m_Block = PeriodicBlock(kJune15Minutes + 15, {}, 2);
    EXPECT_EQ(block.GetStartTime().GetTime(), 1718409600L + 900);
}

TEST_F(ISCORecordsTest, LogIntervalOfEitherMode)
{
    CISCO6700ParmSrc source;
    CISCOConfig& config = source.GetConfig();
    EXPECT_EQ(config.GetLogInterval(), 0);
    SetUp(source, {{"Level", 0, 2, 15}}, {0x003C0000});
    EXPECT_EQ(config.GetLogInterval(), 0); // one partition only
    SetUp(source, {{"Level", 0, 2, 15}, {"Velocity", 0, 2, 5}}, {0x003C0000, 0x003E0003});
    EXPECT_EQ(config.GetLogInterval(), 300);
    config.SetLoggerAttached(TRUE);
    config.SetLogToPCInterval(60);
    EXPECT_EQ(config.GetLogInterval(), 60);
}

} // namespace
