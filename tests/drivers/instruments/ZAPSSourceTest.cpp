// The ZAPS station's source: detection from the parameters picked in the
// wizard, its record, and the poll of the station of tests/sim/polled_sim.py
// over a pseudo-terminal, with the replies it refuses and the station that
// stays silent.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/instruments/sondes/CZAPSParmSrc.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "core/CTimeStampData.h"
#include "model/CNonPNPConfig.h"
#include "model/CParmNID.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using polledsourcetest::PolledSourceTest;

constexpr long kZapsSampleTime = 1700000000;
// The station's parameters: groups 10, 3 (temperature in C) and 12.
const DWORD kZapsLevel = MakeParmNID(10, 0);
const DWORD kZapsTempC = MakeParmNID(3, 0);
const DWORD kZapsTempF = MakeParmNID(3, 1);
const DWORD kZapsTurbidity = MakeParmNID(12, 0);

class ZAPSSourceTest : public PolledSourceTest {
protected:
    ZAPSSourceTest()
    {
        picked.m_NIDs.Add(kZapsLevel);
        picked.m_NIDs.Add(kZapsTempC);
        picked.m_NIDs.Add(kZapsTurbidity);
        picked.m_nLogInterval = 900;
        created.m_pDevConfig = &picked;
        // Short tries, so that a silent station fails soon; a station that
        // answers has seconds to do so.
        SetTiming(0, {1, 50, 50, 0, 50, 0, 0, 0});
        SetTiming(TIMING_DEV_ZAPS, {2, 100, 3000, 0, 50, 0, 0, 0});
        src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    }

    void Detect()
    {
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
    }

    // The project keeps the level and the temperature in F.
    void DetectAndUseLevelAndTemperature()
    {
        ASSERT_NO_FATAL_FAILURE(Detect());
        CDWordArray project;
        project.Add(kZapsLevel);
        project.Add(kZapsTempF);
        ASSERT_TRUE(src.buildDeviceParmList(project, 8));
    }

    BOOL PollAt(long nTime)
    {
        CInterogateDevContext context;
        LogInto(context, nTime);
        return src.PollNLogDevData(&context);
    }

    CNonPNPConfig picked;
    CCreateDevContext created;
    CZAPSParmSrc src;
};

TEST_F(ZAPSSourceTest, DetectionTakesThePickedParametersWithoutAskingTheStation)
{
    ASSERT_NO_FATAL_FAILURE(Detect());
    EXPECT_EQ(std::vector<DWORD>(src.GetParmMap().m_DevNIDs.GetData(), src.GetParmMap().m_DevNIDs.GetData() + 3),
              (std::vector<DWORD>{kZapsLevel, kZapsTempC, kZapsTurbidity}));
    ASSERT_EQ(created.m_ParmProps.GetSize(), 3);
    EXPECT_EQ(created.m_ParmProps.GetAt(1)->m_dwNID, kZapsTempC);
    EXPECT_EQ(src.GetConfig().GetLogInterval(), 900);
    EXPECT_EQ(src.GetLogDataQCount(), 3);
    EXPECT_EQ(src.GetParmMap().m_ParmRefs.GetSize(), 0);
    // Nothing is written to the station about its parameters either.
    EXPECT_TRUE(src.wrDeviceParmList());
    EXPECT_TRUE(src.verifyDeviceParmList(picked.m_NIDs));
}

TEST_F(ZAPSSourceTest, DetectionWithoutThePickedListRefuses)
{
    created.m_pDevConfig = nullptr;
    CDWordArray nids;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &created));
    EXPECT_FALSE(src.detectDeviceParmList(nids, nullptr));
    EXPECT_TRUE(shell.Showed("CZAPSParmSrc::detectDeviceParmList(): NULL argument."));
}

TEST_F(ZAPSSourceTest, EmptyPickedListLeavesASourceWithoutParametersThatPollsNothing)
{
    picked.m_NIDs.RemoveAll();
    ASSERT_NO_FATAL_FAILURE(Detect());
    CDWordArray none;
    EXPECT_TRUE(src.buildDeviceParmList(none, 8));
    EXPECT_EQ(src.GetParmDataCount(), 0);
    EXPECT_TRUE(PollAt(kZapsSampleTime));
    EXPECT_TRUE(shell.DiagHas("CZAPSParmSrc::interrogateDevData() - numparm=0"));
    EXPECT_TRUE(src.rdDeviceParmLogData(nullptr, 0, 0, nullptr));
    EXPECT_TRUE(storage.stored.empty());
}

// The entries in use get their values, converted to the project's unit
// and stamped with the context's time; the turbidity is read and left out.
TEST_F(ZAPSSourceTest, PollStoresTheEntriesInUseAsOneSet)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    ASSERT_NO_FATAL_FAILURE(StartDevice("zaps", {"--values", "4.25,20,7.5"}, src));
    ASSERT_TRUE(PollAt(kZapsSampleTime)) << shell.diag;

    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 4.25);
    EXPECT_EQ(storage.stored[1].parmIndex, 1);
    EXPECT_NEAR(storage.stored[1].value, 68.0, 1e-9);
    EXPECT_EQ(storage.stored[1].time, kZapsSampleTime);
    EXPECT_EQ(storage.stored[1].status & CTimeStampData::kNoData, 0u);
    EXPECT_NEAR(src.GetParmData(1)->GetLastRec().GetValue(), 68.0, 1e-9);
    EXPECT_EQ(sim->CountEvents("REQUEST"), 1);
    EXPECT_FALSE(src.isCommChannelOpen());
    EXPECT_FALSE(src.rdDeviceParmLogData(nullptr, 0, 0, nullptr)); // the station has no log
}

// A storage that will not open: the station was read, so the poll stands;
// the logging says why nothing was stored.
TEST_F(ZAPSSourceTest, PollThatCannotStoreStillSucceedsAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    ASSERT_NO_FATAL_FAILURE(StartDevice("zaps", {"--values", "4.25,20,7.5"}, src));
    storage.refuseOpen = TRUE;
    EXPECT_TRUE(PollAt(kZapsSampleTime)) << shell.diag;
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_TRUE(shell.DiagHas("CBaseParmSrc::openStorage() - ")) << shell.diag;
    // The readings still reach the live values, and the channel is shut.
    EXPECT_DOUBLE_EQ(src.GetParmData(0)->GetLastRec().GetValue(), 4.25);
    EXPECT_FALSE(src.isCommChannelOpen());
}

TEST_F(ZAPSSourceTest, NoReadingIsStoredAsNoData)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    ASSERT_NO_FATAL_FAILURE(StartDevice("zaps", {"--values=-9999999,20,7.5"}, src));
    ASSERT_TRUE(PollAt(kZapsSampleTime)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, -9999999.0);
    EXPECT_NE(storage.stored[0].status & CTimeStampData::kNoData, 0u);
    EXPECT_EQ(storage.stored[1].status & CTimeStampData::kNoData, 0u);
}

// A reply that is no whole record, a bad date and a silent station fail
// the poll: nothing is stored or invented, the samples of the poll before
// stay, and the channel is closed.
TEST_F(ZAPSSourceTest, BadRecordsAndSilenceFailThePollAndStoreNothing)
{
    struct Case {
        std::vector<std::string> args;
        const char* linkText;
    } const cases[] = {
        {{"--values", "4.25,20"}, "Got ZPAS data."},     // one value fewer than the device list
        {{"--values", "4.25,,7.5"}, "Got ZPAS data."},   // an empty field
        {{"--values", "4.25,--,7.5"}, "Got ZPAS data."}, // a value that is none
        {{"--stamp", "16/12/2026"}, "Got ZPAS data."},   // a date without its time
        {{"--stamp", "12-16-2026 10:00:00"}, "Got ZPAS data."},
        {{"--silent-count", "-1"}, "Failed getting ZAPS data."},
        {{"--cut"}, "Failed getting ZAPS data."},
    };
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    ASSERT_NO_FATAL_FAILURE(StartDevice("zaps", {"--values", "1,2,3"}, src));
    ASSERT_TRUE(PollAt(kZapsSampleTime)) << shell.diag;
    const std::vector<parmsrctest::StoredSample> before = storage.stored;
    ASSERT_EQ(before.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(StartDevice("zaps", c.args, src));
        EXPECT_FALSE(PollAt(kZapsSampleTime + 60));
        EXPECT_TRUE(shell.DiagHas(c.linkText)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("CZAPSParmSrc::interrogateDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_EQ(storage.stored.size(), before.size());
        EXPECT_DOUBLE_EQ(src.GetParmData(0)->GetLastRec().GetValue(), 1.0);
        EXPECT_FALSE(src.isCommChannelOpen());
    }
}

TEST_F(ZAPSSourceTest, PairingsThatDoNotCoverTheDeviceListStopThePoll)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    src.GetParmMap().m_ParmRefs.DeleteAll();
    EXPECT_FALSE(PollAt(kZapsSampleTime));
    EXPECT_TRUE(shell.DiagHas("CZAPSParmSrc::interrogateDevData() - Parm list not initialized."));
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(ZAPSSourceTest, ChannelThatWillNotOpenIsTriedTwice)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1); // no simulator behind it
    src.CopyPortInfo(info);
    EXPECT_FALSE(PollAt(kZapsSampleTime));
    EXPECT_EQ(CountDiag("CZAPSParmSrc::interrogateDevData() - Fail to open communication channel."), 1);
    EXPECT_TRUE(storage.stored.empty());
}

// The record keeps the configuration, the device list and the pairings;
// the loaded source polls as the stored one did.
TEST_F(ZAPSSourceTest, RecordKeepsTheListsAndTheLoadedSourcePolls)
{
    ASSERT_NO_FATAL_FAILURE(DetectAndUseLevelAndTemperature());
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        src.Serialize(out);
    }
    file.SeekToBegin();
    CZAPSParmSrc loaded;
    {
        CArchive in(&file, CArchive::load);
        loaded.Serialize(in);
    }
    EXPECT_EQ(loaded.GetConfig().GetLogInterval(), 900);
    ASSERT_EQ(loaded.GetParmMap().m_DevNIDs.GetSize(), 3);
    ASSERT_EQ(loaded.GetParmMap().m_ParmRefs.GetSize(), 3);
    EXPECT_EQ(static_cast<DWORD>(loaded.GetParmMap().m_ParmRefs.GetAt(1)->GetNID()), kZapsTempF);
    EXPECT_EQ(loaded.GetParmMap().m_ParmRefs.GetAt(2)->GetUnitID(), 0);
    EXPECT_EQ(loaded.GetLogDataQCount(), loaded.GetParmDataCount());
    EXPECT_EQ(loaded.GetParmDataCount(), 2);

    loaded.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    ASSERT_NO_FATAL_FAILURE(StartDevice("zaps", {"--values", "1,100,3"}, loaded));
    CInterogateDevContext context;
    LogInto(context, kZapsSampleTime);
    ASSERT_TRUE(loaded.PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_NEAR(storage.stored[1].value, 212.0, 1e-9);
}

} // namespace
