// The nano-Q logger's source against a scripted 1-Wire link: detection (the
// humidity model, a new mission on detection), and the interrogation that
// downloads the mission: the ROM-id check, the samples already stored, a
// mission past the logger's clock, a channel not in use, and the failures
// of the download and the storage.

#include "StandaloneTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/smartsensors/CNanoQParmSrc.h"

#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

namespace {

using namespace standalonetest;

class NanoQSourceTest : public StandaloneTest {
protected:
    NanoQSourceTest() { created.m_pDevConfig = &working; }

    // Detects the logger of the given model and puts the listed NIDs in use.
    void Deploy(int nModel, std::initializer_list<DWORD> project)
    {
        link.model = nModel;
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
        CDWordArray list;
        for (DWORD nid : project)
            list.Add(nid);
        ASSERT_TRUE(src.buildDeviceParmList(list, 8));
        src.GetNanoQConfig().m_RomID = link.romID;
    }

    BOOL Interrogate()
    {
        CInterogateDevContext context;
        LogInto(context, 0);
        return src.interrogateDevData(&context);
    }

    // n readings 20.0, 20.1, ...
    static std::vector<float> Readings(int n, float first = 20.0f)
    {
        std::vector<float> values;
        for (int i = 0; i < n; ++i)
            values.push_back(first + 0.1f * static_cast<float>(i));
        return values;
    }

    long SampleTime(int k) const { return link.missionStart + link.delay + k * link.interval; }

    CRegisteredLink<CScriptedNanoQLink, CNanoQLink> registered{&SetNanoQLinkMaker};
    CNanoQParmSrc src;
    CScriptedNanoQLink& link = *registered.link;
    CNanoQConfig working;
    CCreateDevContext created;
};

TEST_F(NanoQSourceTest, DetectionListsHumidityOnlyForTheHumidityModel)
{
    struct Case {
        int model;
        std::vector<DWORD> nids;
    };
    for (const Case& c : {Case{0, {kStandaloneTempC}}, Case{CNanoQConfig::kHumidityModel, {kStandaloneTempC, kHumidity}}}) {
        SCOPED_TRACE(c.model);
        link.model = c.model;
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
        EXPECT_EQ(std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize()), c.nids);
        ASSERT_EQ(created.m_ParmProps.GetSize(), static_cast<int>(c.nids.size()));
        EXPECT_EQ(created.m_ParmProps.GetAt(0)->m_nFlag, 1);
        EXPECT_EQ(src.GetNanoQConfig().m_nModel, c.model);
        EXPECT_EQ(src.GetNanoQConfig().m_nLogInterval, link.interval);
        EXPECT_EQ(src.GetLogDataQCount(), static_cast<int>(c.nids.size()));
    }
    EXPECT_EQ(link.missionStarts, 0);
    EXPECT_FALSE(link.open);
}

TEST_F(NanoQSourceTest, DetectionThatStartsAMissionAsksFirst)
{
    working.m_bDeployOnDetect = 1;
    shell.answers = {IDNO};
    CDWordArray nids;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &created));
    EXPECT_EQ(link.idReads + link.statusReads + link.missionStarts, 0);
    EXPECT_EQ(src.GetDevNIDList().GetSize(), 0);

    shell.answers = {IDYES};
    link.failMissionStarts = 1;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
    EXPECT_EQ(src.GetNanoQConfig().m_RomID, link.romID);
    EXPECT_EQ(link.missionStarts, 2);
    EXPECT_TRUE(shell.DiagHas("deployDevice(): Retrying..."));
    EXPECT_TRUE(shell.DiagHas("deployDevice(): OK!"));
}

TEST_F(NanoQSourceTest, LoggerWithAnotherRomIDIsNeverRead)
{
    Deploy(0, {kStandaloneTempC});
    link.temperature = Readings(10);
    src.GetNanoQConfig().m_RomID[7] ^= 0x01;
    EXPECT_FALSE(Interrogate());
    EXPECT_TRUE(shell.DiagHas("InterrogateDevData(): mismatched device ID."));
    EXPECT_EQ(link.downloads, 0);
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_FALSE(link.open);

    link.failIDReads = 1;
    EXPECT_FALSE(Interrogate());
    EXPECT_TRUE(shell.DiagHas("InterrogateDevData(): RdDeviceID Failed!"));
}

TEST_F(NanoQSourceTest, SamplesStoredBeforeAreSkipped)
{
    Deploy(0, {kStandaloneTempF});
    link.temperature = Readings(100);
    storage.lastTimes[0] = static_cast<LONG>(SampleTime(59));
    ASSERT_TRUE(Interrogate());
    ASSERT_EQ(storage.stored.size(), 40u);
    EXPECT_EQ(storage.stored.front().time, SampleTime(60));
    // 26.0 C in the project's F.
    EXPECT_NEAR(storage.stored.front().value, 78.8, 1e-4);
    EXPECT_NE(storage.stored.front().status & CTimeStampData::kNew, 0u);
    EXPECT_TRUE(shell.DiagHas("Total rec=100; skipped=60; stored=40"));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(src.GetParmData(0)->GetLastRec().GetTime().GetTime(), SampleTime(99));
}

TEST_F(NanoQSourceTest, MissionPastTheLoggersClockStopsAtItsFirstLateSample)
{
    Deploy(0, {kStandaloneTempC});
    link.temperature = Readings(20);
    link.clock = SampleTime(4);
    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(storage.stored.size(), 5u);
    EXPECT_EQ(storage.stored.back().time, SampleTime(4));
    EXPECT_TRUE(shell.DiagHas("***Error: sample timestamp > the device current time."));
}

TEST_F(NanoQSourceTest, HumidityAloneInUseIsTheFirstParameter)
{
    Deploy(CNanoQConfig::kHumidityModel, {kHumidity});
    link.model = CNanoQConfig::kHumidityModel;
    link.temperature = Readings(3);
    link.humidity = Readings(3, 55.0f);
    ASSERT_TRUE(Interrogate());
    ASSERT_EQ(storage.stored.size(), 3u);
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_NEAR(storage.stored[0].value, 55.0, 1e-5);
    EXPECT_TRUE(shell.DiagHas("***Error: temp parameter disabled."));
}

TEST_F(NanoQSourceTest, EmptyMissionIsNoMoreData)
{
    Deploy(0, {kStandaloneTempC});
    EXPECT_FALSE(Interrogate());
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

TEST_F(NanoQSourceTest, FailedOrDamagedDownloadIsTriedOnceMore)
{
    Deploy(0, {kStandaloneTempC});
    link.temperature = Readings(5);
    link.failDownloads = 1;
    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(link.downloads, 2);
    EXPECT_TRUE(shell.DiagHas("CNanoQParmSrc::InterrogateDevData() Retry pollLogData()."));

    // Counts that claim more than the download holds would read past it.
    storage = parmsrctest::CTestSampleStorage();
    link.downloads = 0;
    link.extraTempCount = CNanoQLink::kMaxMissionSamples;
    EXPECT_FALSE(Interrogate());
    EXPECT_EQ(link.downloads, 2);
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(NanoQSourceTest, StorageFailureFailsTheInterrogationWithItsCode)
{
    Deploy(0, {kStandaloneTempC});
    link.temperature = Readings(5);
    struct Case {
        BOOL refuseOpen;
        int refuseAppendAt;
        int lastError;
        size_t stored;
    };
    for (const Case& c : {Case{TRUE, -1, PARMSRC_STORAGE_OPEN, 0}, Case{FALSE, 2, PARMSRC_STORAGE_APPEND, 2}}) {
        SCOPED_TRACE(c.lastError);
        storage = parmsrctest::CTestSampleStorage();
        storage.refuseOpen = c.refuseOpen;
        storage.refuseAppendAt = c.refuseAppendAt;
        EXPECT_FALSE(Interrogate());
        EXPECT_EQ(src.GetLastError(), c.lastError);
        EXPECT_EQ(storage.stored.size(), c.stored);
    }
}

TEST_F(NanoQSourceTest, ParameterAddedToTheSourceGetsItsChannelQueueAndCache)
{
    Deploy(0, {kStandaloneTempC});
    ASSERT_TRUE(src.addParmToExistingDataSrc(kHumidity, 0));
    EXPECT_EQ(src.GetDevNIDList().GetSize(), 2);
    EXPECT_EQ(src.GetChannels().GetSize(), 2);
    EXPECT_EQ(src.GetParmDataCount(), 2);
    EXPECT_EQ(src.GetLogDataQCount(), 2);
    EXPECT_EQ(src.GetParmData(1)->GetRingSize(), 8);
    EXPECT_FALSE(src.addParmToExistingDataSrc(MakeParmNID(4000, 0), 0));
    EXPECT_TRUE(shell.DiagHas("addParmToExistingDataSrc() - Bad parm NID: 0x0fa00000."));
}

} // namespace
