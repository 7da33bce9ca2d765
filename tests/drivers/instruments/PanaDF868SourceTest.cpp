// The DF868 flow meter's source against tests/sim/df868_sim.py on a COM
// port the source opens itself: the NIDs that the codes' short names give,
// detection (identity, flow channels, codes) and its failures, the
// meter's presence, the poll that stores one sample per chosen code (a
// flagged value stored as no data, not as a zero flow), and the project
// record.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/flow/CPanaDF868ParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"
#include "model/CPCLogSetting.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr long kPanaSampleTime = 1700000000;
constexpr double kPanaNoReading = -9999999.0;

constexpr DWORD PanaTestNid(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

std::vector<DWORD> PanaToVector(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// The polled sources' library, with six units in the groups the meter's
// codes go to.
std::vector<TestGroup> PanaGroups()
{
    std::vector<TestGroup> groups = PolledGroups();
    for (int g : {16, 62, 65, 155, 156, 158}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.units.clear();
        for (int u = 0; u < 6; ++u)
            group.units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 2, 0, 0, 1, 0, 1, -1e9, 1e9});
    }
    return groups;
}

std::string PanaMeterJson(const std::string& codes, const std::string& values, int nFlowChannels)
{
    return R"({"model": "DF868", "flow_channels": )" + std::to_string(nFlowChannels) +
           R"(, "channels": [["CH1", "Channel 1"], ["CH2", "Channel 2"]], "codes": {)" + codes +
           R"(}, "values": {)" + values + "}}";
}

const std::string kPanaTwoChannelCodes =
    R"("0/1": {"short": "vel ", "long": "Velocity", "third": "ft/s", "scale": 2},
       "0/2": {"short": "+TOTL", "long": "Forward total", "third": "gal", "scale": 0},
       "1/1": {"short": " VEL", "long": "Velocity", "third": "ft/s", "scale": 1},
       "1/2": {"short": "+totl", "long": "Forward total", "third": "gal", "scale": 0})";

class PanaSourceTest : public PolledSourceTest {
protected:
    PanaSourceTest()
    {
        WriteLibrary(home, PanaGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        fixture = ::testing::TempDir() + "df868-source-" + std::to_string(::getpid()) + ".json";
    }
    ~PanaSourceTest() override { std::remove(fixture.c_str()); }

    void StartMeter(const std::string& json, const std::vector<std::string>& faults = {})
    {
        std::ofstream(fixture, std::ios::trunc) << json;
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::vector<std::string> args{"--fixture", fixture};
        for (const std::string& fault : faults)
            args.insert(args.end(), {"--fault", fault});
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/df868_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kPolledSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPolledSourceCom - 1);
        meter.CopyPortInfo(info);
        ASSERT_TRUE(meter.initializeIODevice());
    }

    BOOL Poll()
    {
        CInterogateDevContext context;
        LogInto(context, kPanaSampleTime);
        return meter.PollNLogDevData(&context);
    }

    std::string fixture;
    CPanaDF868ParmSrc meter;
};

TEST_F(PanaSourceTest, ShortNamesGiveTheirNIDsAndASecondChannelTheOthers)
{
    const struct {
        std::vector<const char*> names;
        std::vector<DWORD> nids; // up to the first name without NID
    } cases[] = {
        {{"VEL", "VOLUM"}, {PanaTestNid(62, 3), PanaTestNid(16, 5)}},
        {{"VEL", "+TOTL", "VEL", "+TOTL"},
         {PanaTestNid(62, 3), PanaTestNid(65, 1), PanaTestNid(158, 3), PanaTestNid(156, 1)}},
        {{" vel  ", "volum", "VOLUM"}, {PanaTestNid(62, 3), PanaTestNid(16, 5), PanaTestNid(155, 5)}},
        {{"VEL", "SOS"}, {PanaTestNid(62, 3)}},
        {{"VELO"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        CDWordArray listed;
        for (const char* name : c.names) {
            const DWORD dwNID = CPanaDF868ParmSrc::CodeNID(name, listed);
            if (dwNID == 0)
                break;
            listed.Add(dwNID);
        }
        EXPECT_EQ(PanaToVector(listed), c.nids);
    }
}

TEST_F(PanaSourceTest, DetectionReadsTheMeterAndListsItsParameters)
{
    for (int nFlowChannels : {2, 4}) {
        SCOPED_TRACE(nFlowChannels);
        StartMeter(PanaMeterJson(kPanaTwoChannelCodes, "", nFlowChannels));
        // The log interval chosen on the wizard's PC log page.
        CPCLogSetting chosen;
        chosen.m_nLogInterval = 120;
        CCreateDevContext created;
        created.m_pDevConfig = &chosen;
        CDWordArray nids;
        ASSERT_TRUE(meter.detectDeviceParmList(nids, &created)) << shell.diag;
        const std::vector<DWORD> expected{PanaTestNid(62, 3), PanaTestNid(65, 1), PanaTestNid(158, 3),
                                          PanaTestNid(156, 1)};
        EXPECT_EQ(PanaToVector(nids), expected);
        EXPECT_EQ(PanaToVector(meter.GetParmMap().m_DevNIDs), expected);
        EXPECT_EQ(created.m_ParmProps.GetSize(), 4);
        EXPECT_EQ(meter.GetLogDataQCount(), 4);
        EXPECT_TRUE(meter.GetConfig().IsConfigValid());
        EXPECT_FALSE(meter.GetConfig().IsNotLoggerAttached());
        EXPECT_EQ(meter.GetConfig().GetLogInterval(), 120);
        EXPECT_EQ(meter.GetConfig().m_FlowChannels.GetSize(), 2);
        EXPECT_FALSE(meter.isCommChannelOpen());
        EXPECT_FALSE(device->HasEvent("CMD 4F 2"));
    }
}

TEST_F(PanaSourceTest, FailedDetectionLeavesNoParameters)
{
    const struct {
        const char* what;
        std::string json;
        std::vector<std::string> faults;
        const char* box;
    } cases[] = {
        {"silent meter", PanaMeterJson(kPanaTwoChannelCodes, "", 2), {"silence"}, "FAIL reading device configuration."},
        {"a code the meter lacks", PanaMeterJson(R"("0/1": {"short": "VEL"})", "", 1), {},
         "FAIL reading device configuration."},
        {"an unknown code", PanaMeterJson(R"("0/1": {"short": "VEL"}, "0/2": {"short": "SNDSPD"})", "", 1), {},
         "Unknown parameter description 'SNDSPD'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartMeter(c.json, c.faults);
        shell.boxes.clear();
        CCreateDevContext created;
        CDWordArray nids;
        EXPECT_FALSE(meter.detectDeviceParmList(nids, &created));
        EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
        EXPECT_EQ(meter.GetParmMap().m_DevNIDs.GetSize(), 0);
        EXPECT_EQ(created.m_ParmProps.GetSize(), 0);
        EXPECT_FALSE(meter.isCommChannelOpen());
    }
}

TEST_F(PanaSourceTest, PresenceIsTheMetersIdentity)
{
    StartMeter(PanaMeterJson(kPanaTwoChannelCodes, "", 2));
    EXPECT_TRUE(meter.detectDevicePresent()) << shell.diag;
    EXPECT_STREQ(meter.GetConfig().m_strModel.GetString(), "DF868");
    StartMeter(PanaMeterJson(kPanaTwoChannelCodes, "", 2), {"silence"});
    EXPECT_FALSE(meter.detectDevicePresent());
}

// A value the meter flags with its error byte is stored as no data: a zero
// would read as a real stop of the flow.
TEST_F(PanaSourceTest, PollStoresEachChosenCodeAndFlaggedValuesAsNoData)
{
    StartMeter(PanaMeterJson(kPanaTwoChannelCodes, R"("0/1": 1234, "0/2": [2, 0], "1/1": -200, "1/2": 77)", 2));
    CDWordArray nids;
    ASSERT_TRUE(meter.detectDeviceParmList(nids, nullptr)) << shell.diag;
    // The user keeps three of the four: not the second channel's velocity.
    CDWordArray chosen;
    for (DWORD dwNID : {PanaTestNid(62, 3), PanaTestNid(65, 1), PanaTestNid(156, 1)})
        chosen.Add(dwNID);
    ASSERT_TRUE(meter.buildDeviceParmList(chosen, 8)) << shell.diag;
    ASSERT_TRUE(Poll()) << shell.diag;
    EXPECT_TRUE(device->HasEvent("CMD 50 0/1 0/2 1/1 1/2"));
    ASSERT_EQ(storage.stored.size(), 3U);
    EXPECT_NEAR(StoredValues(0).at(0), 12.34, 1e-5);
    EXPECT_DOUBLE_EQ(StoredValues(1).at(0), kPanaNoReading);
    EXPECT_TRUE(meter.GetParmData(1)->GetLastRec().IsNoData());
    EXPECT_FALSE(meter.GetParmData(0)->GetLastRec().IsNoData());
    EXPECT_DOUBLE_EQ(StoredValues(2).at(0), 77.0);
    EXPECT_EQ(meter.GetParmData(2)->GetLastRec().GetTime().GetTime(), kPanaSampleTime);
}

TEST_F(PanaSourceTest, ABadReplyFailsThePollAndStoresNothing)
{
    StartMeter(PanaMeterJson(kPanaTwoChannelCodes, "", 2));
    CDWordArray nids;
    ASSERT_TRUE(meter.detectDeviceParmList(nids, nullptr)) << shell.diag;
    ASSERT_TRUE(meter.buildDeviceParmList(nids, 8)) << shell.diag;
    for (const char* fault : {"nak", "badcrc", "silence"}) {
        SCOPED_TRACE(fault);
        StartMeter(PanaMeterJson(kPanaTwoChannelCodes, "", 2), {fault});
        shell.diag.clear();
        EXPECT_FALSE(Poll());
        EXPECT_TRUE(shell.DiagHas("::pollNLogDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_TRUE(storage.stored.empty());
    }
}

TEST_F(PanaSourceTest, TheRecordKeepsTheMeterButNotTheLogInterval)
{
    StartMeter(PanaMeterJson(kPanaTwoChannelCodes, "", 2));
    CDWordArray nids;
    ASSERT_TRUE(meter.detectDeviceParmList(nids, nullptr)) << shell.diag;
    ASSERT_TRUE(meter.buildDeviceParmList(nids, 8));
    meter.GetConfig().m_nLogInterval = 60;
    const std::vector<BYTE> bytes = archivebytes::Stored(meter);
    CPanaDF868ParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetConfig().GetLogInterval(), 1800);
    EXPECT_EQ(PanaToVector(loaded.GetParmMap().m_DevNIDs), PanaToVector(nids));
    ASSERT_EQ(loaded.GetConfig().m_CodeLists[1].GetSize(), 2);
    EXPECT_EQ(loaded.GetConfig().m_CodeLists[1].GetAt(0)->m_byScale, 1);
    EXPECT_EQ(loaded.GetLogDataQCount(), 4);
    EXPECT_EQ(archivebytes::Stored(loaded), bytes);
}

} // namespace
