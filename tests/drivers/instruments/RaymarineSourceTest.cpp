// The Raymarine L760 source against the sounder of tests/sim/nmea_sim.py on
// a COM port the source opens itself: detection with the wizard's
// configuration, poll-and-log into the storage (units converted, entries
// left out, no-data readings), a log that fails failing the poll, the
// silent sounder that stores nothing and keeps what was stored, the read of
// current values, and the records.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/hydro/CRaymarineParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "protocols/NMEASentence.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr int kRaySourceCom = 63;
constexpr long kRaySampleTime = 1700000000;
constexpr double kRayNoReading = -9999999.0;
constexpr double kRayFeetInMetres = 0.3048;

std::vector<DWORD> RayToVector(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// The library's depth groups: unit 0 metres, unit 1 feet; the water speed
// in four units, unit 3 knots.
std::vector<TestGroup> RaymarineGroups()
{
    std::vector<TestGroup> groups = PolledGroups();
    for (int g : {15, 116, 117}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.attrib = 0x1; // the units carry their conversions
        group.units.clear();
        group.units.push_back({"m", "m", 2, 0, 0, 1, 0, 1, -1e9, 1e9});
        group.units.push_back({"ft", "ft", 2, 0, 0, kRayFeetInMetres, 0, 1 / kRayFeetInMetres, -1e9, 1e9});
    }
    TestGroup& speed = groups[115];
    speed.attrib = 0x1;
    speed.units.clear();
    for (int u = 0; u < 4; ++u)
        speed.units.push_back({"s" + std::to_string(u), "s", 2, 0, 0, 1, 0, 1, -1e9, 1e9});
    return groups;
}

const std::vector<DWORD> kRayCycle = {kNMEASounderDepthNID, kNMEALatitudeNID, kNMEALongitudeNID, kNMEAWaterSpeedNID,
                                      kNMEAHeadingNID,      kNMEAWaterDepthNID, kNMEAIntakeDepthNID};

class RaymarineSourceTest : public PolledSourceTest {
protected:
    RaymarineSourceTest()
    {
        WriteLibrary(home, RaymarineGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        for (int nDevice : {TIMING_DEV_DEFAULT, TIMING_DEV_RAYMARINE}) {
            CCommTiming* pRecord = timing.timing.GetRecord(nDevice, 0);
            pRecord->SetValue(0, 3);
            pRecord->SetValue(5, 300);
            pRecord->SetValue(6, 300);
        }
        wizardConfig.m_nLogInterval = 300;
        wizardConfig.m_dIntakeDepthFt = 3.0;
        wizardConfig.m_dTransducerDepthFt = 2.0;
        created.m_pDevConfig = &wizardConfig;
    }

    // The sounder: depth 10 ft, the GLL of 4916.45 N 12311.12 W, heading
    // 271, speed 4.2 kn, unless the arguments say otherwise.
    void StartSounder(std::vector<std::string> args)
    {
        com.reset();
        device = std::make_unique<CSimProcess>();
        args.insert(args.end(), {"--lat-text", "4916.45,N", "--lon-text", "12311.12,W"});
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/nmea_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kRaySourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kRaySourceCom - 1);
        sonar.CopyPortInfo(info);
        ASSERT_TRUE(sonar.initializeIODevice());
    }

    void DetectAndChoose(const std::vector<DWORD>& chosen)
    {
        CDWordArray nids;
        ASSERT_TRUE(sonar.detectDeviceParmList(nids, &created)) << shell.diag;
        ASSERT_TRUE(Choose(sonar, chosen));
    }

    BOOL Poll(long nTime = kRaySampleTime)
    {
        CInterogateDevContext context;
        LogInto(context, nTime);
        return sonar.PollNLogDevData(&context);
    }

    CRaymarineConfig wizardConfig;
    CCreateDevContext created;
    CRayL760ParmSrc sonar;
};

TEST_F(RaymarineSourceTest, DetectionTakesTheWizardsDepthsAndFindsTheCycle)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    CDWordArray nids;
    ASSERT_TRUE(sonar.detectDeviceParmList(nids, &created)) << shell.diag;
    EXPECT_EQ(RayToVector(nids), kRayCycle);
    ASSERT_EQ(created.m_ParmProps.GetSize(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(created.m_ParmProps.GetAt(i)->m_dwNID, kRayCycle[static_cast<size_t>(i)]);
        EXPECT_EQ(created.m_ParmProps.GetAt(i)->m_nFlag, 1);
        EXPECT_EQ(created.m_ParmProps.GetAt(i)->m_bSelected, 1);
    }
    EXPECT_EQ(RayToVector(sonar.GetParmMap().m_DevNIDs), kRayCycle);
    EXPECT_EQ(sonar.GetParmMap().m_ParmRefs.GetSize(), 0);
    // The wizard's interval reaches the source, which reports it.
    EXPECT_EQ(sonar.GetConfig().GetLogInterval(), 300);
    EXPECT_DOUBLE_EQ(sonar.GetConfig().m_dIntakeDepthFt, 3.0);
    EXPECT_DOUBLE_EQ(sonar.GetConfig().m_dTransducerDepthFt, 2.0);
    EXPECT_FALSE(sonar.isCommChannelOpen());
}

TEST_F(RaymarineSourceTest, DetectionRefusesWithoutTheWizardsConfiguration)
{
    CCreateDevContext bare;
    CDWordArray nids;
    for (CCreateDevContext* pContext : {static_cast<CCreateDevContext*>(nullptr), &bare}) {
        shell.boxes.clear();
        EXPECT_FALSE(sonar.detectDeviceParmList(nids, pContext));
        EXPECT_EQ(shell.boxes, std::vector<std::string>{
                                   "CRaymarineParmSrc::detectDeviceParmList(): NULL argument 'CCreateDevContext'."});
    }
}

TEST_F(RaymarineSourceTest, CycleOfMoreThan32ParametersIsRefused)
{
    // A DBT and sixteen GLLs: 33 NIDs, 35 with the derived depths.
    std::vector<std::string> args = {"--cycle", "DBT"};
    for (int i = 0; i < 16; ++i)
        args.insert(args.end(), {"--raw", "GPGLL,4916.45,N,12311.12,W"});
    ASSERT_NO_FATAL_FAILURE(StartSounder(args));
    CDWordArray nids;
    EXPECT_FALSE(sonar.detectDeviceParmList(nids, &created));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"This version of Quorix does not support more than 32 parameters "
                                                    "for the Raymarine L760.  Please contact Korvane for software "
                                                    "update."});
    EXPECT_EQ(created.m_ParmProps.GetSize(), 0);
    EXPECT_EQ(sonar.GetParmMap().m_DevNIDs.GetSize(), 0);
}

TEST_F(RaymarineSourceTest, PollStoresOneConvertedSamplePerParameter)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    // The sounder depth kept in metres, the rest in the sounder's units.
    std::vector<DWORD> chosen = kRayCycle;
    chosen[0] = MakeNMEANID(116, 0);
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose(chosen));
    ASSERT_TRUE(Poll()) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 7U);
    const std::vector<double> expected = {10 * kRayFeetInMetres, 49.274167, -123.185333, 4.2, 271.0, 12.0, 9.0};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(storage.stored[i].parmIndex, static_cast<int>(i));
        EXPECT_NEAR(storage.stored[i].value, expected[i], 1e-4);
        EXPECT_EQ(storage.stored[i].time, kRaySampleTime);
        EXPECT_EQ(sonar.GetParmData(static_cast<int>(i))->GetLastRec().GetTime().GetTime(), kRaySampleTime);
    }
}

// Entries nobody chose are left out: each chosen value is logged under its
// own parameter.
TEST_F(RaymarineSourceTest, PollLogsEachValueUnderItsOwnParameter)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose({kNMEASounderDepthNID, kNMEAHeadingNID, kNMEAIntakeDepthNID}));
    ASSERT_TRUE(Poll()) << shell.diag;
    EXPECT_EQ(StoredValues(0), std::vector<double>{10.0});
    EXPECT_EQ(StoredValues(1), std::vector<double>{271.0});
    EXPECT_EQ(StoredValues(2), std::vector<double>{9.0});
    EXPECT_EQ(storage.stored.size(), 3U);
}

TEST_F(RaymarineSourceTest, ReadingOfTheNoDataMarkIsStoredAsNoData)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--cycle", "DBT", "--depth-ft", "-9999999"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose({kNMEASounderDepthNID}));
    ASSERT_TRUE(Poll()) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 1U);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, kRayNoReading);
    EXPECT_TRUE((storage.stored[0].status & 2U) != 0) << storage.stored[0].status;
}

TEST_F(RaymarineSourceTest, LogThatFailsFailsThePoll)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose(kRayCycle));
    storage.refuseAppendAt = 2;
    EXPECT_FALSE(Poll());
    EXPECT_EQ(sonar.GetLastError(), 17);
    storage.refuseAppendAt = -1;
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(Poll(kRaySampleTime + 60));
    EXPECT_EQ(sonar.GetLastError(), 16);
    // A poll that only samples logs nothing and succeeds.
    CInterogateDevContext sampleOnly;
    sampleOnly.m_SampleTime = CTime(kRaySampleTime + 120);
    EXPECT_TRUE(sonar.PollNLogDevData(&sampleOnly)) << shell.diag;
    EXPECT_EQ(sonar.GetParmData(0)->GetLastRec().GetTime().GetTime(), kRaySampleTime + 120);
}

TEST_F(RaymarineSourceTest, SilentOrDamagedSounderStoresNothingAndKeepsWhatWasStored)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose(kRayCycle));
    ASSERT_TRUE(Poll());
    const size_t nStored = storage.stored.size();
    for (const char* fault : {"silence", "bad-checksum"}) {
        SCOPED_TRACE(fault);
        ASSERT_NO_FATAL_FAILURE(StartSounder({"--fault", fault, "--cycle-gap-ms", "20"}));
        shell.diag.clear();
        EXPECT_FALSE(Poll(kRaySampleTime + 60));
        EXPECT_TRUE(shell.DiagHas("CRaymarineParmSrc::RdDevData() -  Fail polling data.  Retrying...")) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("CRaymarineParmSrc::PollNLogDevData() -  Fail polling data."));
        EXPECT_EQ(storage.stored.size(), nStored);
        EXPECT_EQ(sonar.GetParmData(0)->GetLastRec().GetTime().GetTime(), kRaySampleTime);
        EXPECT_FALSE(sonar.isCommChannelOpen());
    }
}

TEST_F(RaymarineSourceTest, PollWithoutParametersOrPairingsSaysSo)
{
    EXPECT_TRUE(Poll());
    EXPECT_TRUE(shell.DiagHas("CRaymarineParmSrc::PollNLogDevData() - numparm=0"));
    ASSERT_NO_FATAL_FAILURE(StartSounder({}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose(kRayCycle));
    // A new detection drops the pairings the parameters were built with.
    CDWordArray nids;
    ASSERT_TRUE(sonar.detectDeviceParmList(nids, &created));
    EXPECT_FALSE(Poll());
    EXPECT_TRUE(shell.DiagHas("CRaymarineParmSrc::PollNLogDevData() - Parm list not initialized."));
    CTime now(kRaySampleTime);
    EXPECT_FALSE(sonar.rdDeviceParmLogData(&now, 0, 0, nullptr));
    EXPECT_TRUE(shell.DiagHas("CRaymarineParmSrc::RdDeviceParmData() -  Parm list not initialized."));
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(RaymarineSourceTest, CurrentValuesGoToTheCachesAtTheGivenTime)
{
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose({kNMEASounderDepthNID, kNMEAWaterDepthNID}));
    CTime at(kRaySampleTime + 30);
    ASSERT_TRUE(sonar.rdDeviceParmLogData(&at, 0, 0, nullptr)) << shell.diag;
    EXPECT_DOUBLE_EQ(sonar.GetParmData(0)->GetSample(-1).GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(sonar.GetParmData(1)->GetSample(-1).GetValue(), 12.0);
    EXPECT_EQ(sonar.GetParmData(1)->GetSample(-1).GetTime().GetTime(), kRaySampleTime + 30);
    EXPECT_TRUE(storage.stored.empty());

    ASSERT_NO_FATAL_FAILURE(StartSounder({"--fault", "silence"}));
    EXPECT_FALSE(sonar.rdDeviceParmLogData(&at, 0, 0, nullptr));
    EXPECT_TRUE(shell.DiagHas("CRaymarineParmSrc::RdDeviceParmData() -  Fail polling data.  Giveup!")) << shell.diag;
}

TEST_F(RaymarineSourceTest, RecordKeepsDepthsAndListsButNoLogInterval)
{
    EXPECT_EQ(CRaymarineConfig().GetLogInterval(), 0);
    ASSERT_NO_FATAL_FAILURE(StartSounder({"--depth-ft", "10"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndChoose({kNMEASounderDepthNID, kNMEAIntakeDepthNID}));
    const std::vector<BYTE> bytes = archivebytes::Stored(sonar);
    CRayL760ParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(RayToVector(loaded.GetParmMap().m_DevNIDs), kRayCycle);
    EXPECT_EQ(loaded.GetParmMap().m_ParmRefs.GetSize(), 7);
    EXPECT_DOUBLE_EQ(loaded.GetConfig().m_dIntakeDepthFt, 3.0);
    EXPECT_DOUBLE_EQ(loaded.GetConfig().m_dTransducerDepthFt, 2.0);
    EXPECT_FALSE(loaded.GetConfig().IsNotLoggerAttached());
    // The interval is the wizard's alone: a loaded project asks for none.
    EXPECT_EQ(loaded.GetConfig().GetLogInterval(), 0);
    EXPECT_EQ(archivebytes::Stored(loaded), bytes);
}

} // namespace
