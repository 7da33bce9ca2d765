// The particle counter's source against tests/sim/partcounter_sim.py on a
// pseudo-terminal: the five parameters from the eight counts, a project
// that uses some of them, the interrogation into storage, and the replies
// that are not counts, the silent counter and the port that does not open.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr int kCounterSourceCom = 61;
constexpr long kCounterReadTime = 1700000000;
constexpr LPCTSTR kCounterParseText = "CATIPartCounterParmSrc::RdDeviceParmData() -  Error parsing data.";
// c0 60, c1 100, c2 120, c3 500, c4 110, c5 700, c6 50, c7 98.
const std::string kCounterCounts = "3C,64,78,1F4,6E,2BC,32,62";

std::vector<DWORD> AllCounterNIDs()
{
    return {CATIPartCounterParmSrc::kCounterNIDs.begin(), CATIPartCounterParmSrc::kCounterNIDs.end()};
}

class PartCounterSourceTest : public PolledSourceTest {
protected:
    PartCounterSourceTest()
    {
        // The counter's fourth NID is unit 14 of group 16.
        std::vector<TestGroup> groups = PolledGroups();
        TestGroup& group16 = groups[16];
        for (int u = 1; u <= 14; ++u)
            group16.units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 2, 0, 0, 1, 0, 1, -1e9, 1e9});
        WriteLibrary(home, groups, 6);
        EXPECT_TRUE(parmDB.Load());
        counter.GetLink()->m_nRetryPauseMs = 100;
    }

    void StartCounter(const std::vector<std::string>& args)
    {
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/partcounter_sim.py", args, error))
            << error;
        com = std::make_unique<CScopedComPort>(kCounterSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kCounterSourceCom - 1);
        counter.CopyPortInfo(info);
        ASSERT_TRUE(counter.initializeIODevice());
    }

    void DetectAndChoose(const std::vector<DWORD>& chosen)
    {
        CDWordArray nids;
        ASSERT_TRUE(counter.detectDeviceParmList(nids, nullptr));
        ASSERT_TRUE(Choose(counter, chosen));
    }

    std::vector<double> NewestValues() const
    {
        std::vector<double> values;
        for (int i = 0; i < counter.GetParmDataCount(); ++i)
            values.push_back(counter.GetParmData(i)->GetSample(-1).GetValue());
        return values;
    }

    CATIPartCounterParmSrc counter;
};

TEST_F(PartCounterSourceTest, DetectionNamesTheFiveParametersWithoutAskingTheCounter)
{
    CDWordArray nids;
    ASSERT_TRUE(counter.detectDeviceParmList(nids, nullptr));
    std::vector<DWORD> got;
    for (int i = 0; i < nids.GetSize(); ++i)
        got.push_back(nids[i]);
    EXPECT_EQ(got, AllCounterNIDs());
    EXPECT_EQ(counter.GetParmMap().m_DevNIDs.GetSize(), 5);
    EXPECT_EQ(counter.GetParmMap().m_ParmRefs.GetSize(), 0);
    EXPECT_EQ(counter.wrDeviceParmList(), TRUE);

    // A new counter's creation finds the same five as its detected list.
    CCreateDevContext context;
    ASSERT_TRUE(counter.detectDeviceParmList(nids, &context));
    std::vector<DWORD> detected;
    for (int i = 0; i < context.m_ParmProps.GetSize(); ++i)
        detected.push_back(context.m_ParmProps.GetAt(i)->m_dwNID);
    EXPECT_EQ(detected, AllCounterNIDs());
}

TEST_F(PartCounterSourceTest, EachChosenParameterTakesItsValueFromTheCounts)
{
    const struct {
        std::vector<DWORD> chosen;
        std::vector<double> values;
    } cases[] = {
        // c1 - c2 is negative: the difference is not a wrapped count.
        {AllCounterNIDs(), {-20.0, 390.0, 700.0, 60.0, 98.0}},
        // Records 2 and 4 go to the first and second parameters.
        {{0x00490000, 0x00480000}, {700.0, 98.0}},
    };
    StartCounter({"--counts", kCounterCounts, "--events", "/dev/null"});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.chosen));
        DetectAndChoose(c.chosen);
        CTime when(kCounterReadTime);
        ASSERT_TRUE(counter.rdDeviceParmLogData(&when, 0, 0, nullptr)) << shell.diag;
        EXPECT_EQ(NewestValues(), c.values);
        EXPECT_EQ(counter.GetParmData(0)->GetSample(-1).GetTime().GetTime(), kCounterReadTime);
        EXPECT_FALSE(counter.GetLink()->IsOpen());
    }
}

TEST_F(PartCounterSourceTest, TheStationAtTheDeviceAddressIsPolled)
{
    StartCounter({"--counts", kCounterCounts});
    DetectAndChoose(AllCounterNIDs());
    counter.SetDeviceAddress(12);
    CTime when(kCounterReadTime);
    ASSERT_TRUE(counter.rdDeviceParmLogData(&when, 0, 0, nullptr)) << shell.diag;
    EXPECT_TRUE(device->HasEvent("CMD S12"));
}

TEST_F(PartCounterSourceTest, InterrogationsStoreOneSetEachIntoTheStorage)
{
    StartCounter({"--counts", kCounterCounts});
    DetectAndChoose(AllCounterNIDs());
    for (long t : {kCounterReadTime, kCounterReadTime + 60}) {
        CInterogateDevContext context;
        LogInto(context, t);
        ASSERT_TRUE(counter.interrogateDevData(&context)) << shell.diag;
    }
    ASSERT_EQ(storage.stored.size(), 10u);
    EXPECT_EQ(StoredValues(0), (std::vector<double>{-20.0, -20.0}));
    EXPECT_EQ(StoredValues(3), (std::vector<double>{60.0, 60.0}));
    EXPECT_EQ(storage.stored.back().time, kCounterReadTime + 60);
    // The current values are the last read's.
    EXPECT_EQ(counter.GetParmData(4)->GetLastRec().GetValue(), 98.0);
}

TEST_F(PartCounterSourceTest, AReplyThatIsNoCountSetStoresNothing)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        int commands; // what the counter is sent: one poll with its retry at most
    } cases[] = {
        {"seven counts", {"--counts", "3C,64,78,1F4,6E,2BC,32"}, 1},
        {"not a count line", {"--garbage"}, 1},
        {"silent counter", {"--silent", "100"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCounter(c.args);
        DetectAndChoose(AllCounterNIDs());
        shell.diag.clear();
        CInterogateDevContext context;
        LogInto(context, kCounterReadTime);
        storage.stored.clear();
        EXPECT_FALSE(counter.interrogateDevData(&context));
        EXPECT_TRUE(shell.DiagHas(kCounterParseText)) << shell.diag;
        EXPECT_TRUE(storage.stored.empty());
        EXPECT_EQ(counter.GetParmData(0)->GetSample(-1).GetTime().GetTime(), 0);
        EXPECT_EQ(device->CountEvents("CMD S01"), c.commands);
        EXPECT_FALSE(counter.GetLink()->IsOpen());
    }
}

TEST_F(PartCounterSourceTest, PresenceIsTheAnswerOfStationZero)
{
    StartCounter({"--counts", kCounterCounts});
    EXPECT_TRUE(counter.detectDevicePresent());
    EXPECT_TRUE(device->HasEvent("CMD S00"));
    StartCounter({"--silent", "100"});
    EXPECT_FALSE(counter.detectDevicePresent());
    EXPECT_FALSE(counter.GetLink()->IsOpen());
}

TEST_F(PartCounterSourceTest, APortThatDoesNotOpenFailsTheRead)
{
    DetectAndChoose(AllCounterNIDs());
    CCommPortInfo info;
    info.SetDefaultsDataSrc(kCounterSourceCom - 1); // no pseudo-terminal behind it
    counter.CopyPortInfo(info);
    CTime when(kCounterReadTime);
    EXPECT_FALSE(counter.rdDeviceParmLogData(&when, 0, 0, nullptr));
    EXPECT_FALSE(counter.detectDevicePresent());
    EXPECT_EQ(counter.GetParmData(0)->GetSample(-1).GetTime().GetTime(), 0);
}

TEST_F(PartCounterSourceTest, AListOutOfStepRefusesTheRead)
{
    DetectAndChoose(AllCounterNIDs());
    CDWordArray nids;
    ASSERT_TRUE(counter.detectDeviceParmList(nids, nullptr)); // the pairings go, the caches stay
    CTime when(kCounterReadTime);
    EXPECT_FALSE(counter.rdDeviceParmLogData(&when, 0, 0, nullptr));
}

TEST_F(PartCounterSourceTest, TheRecordKeepsTheListAndThePairings)
{
    DetectAndChoose({0x00490000, 0x00480000});
    const std::vector<BYTE> bytes = archivebytes::Stored(counter);
    CATIPartCounterParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetParmMap().m_DevNIDs.GetSize(), 5);
    CWordArray units;
    ASSERT_EQ(loaded.getParmUnitList(units), 5);
    EXPECT_EQ(units[2], 1);
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(loaded.GetLogDataQCount(), 2);
}

} // namespace
