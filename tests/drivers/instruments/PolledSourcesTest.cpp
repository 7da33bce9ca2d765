// The Hydrolab, In-Situ and tide-gauge sources against the simulated
// devices of tests/sim/polled_sim.py, each opening its own COM port: the
// device parameter map that pairs the chosen parameters with the device's
// positions, detection without the device, poll-and-log of one reading with
// its flags, the silent and damaged devices, the Hydrolab's own data lines,
// and the project records.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/hydro/CNTWCGaugeParmSrc.h"
#include "drivers/instruments/sondes/CHydrolabParmSrc.h"
#include "drivers/instruments/sondes/CInsituParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CNonPNPConfig.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr long kPolledSampleTime = 1700000000;
constexpr double kPolledNoReading = -9999999.0;

constexpr DWORD PolledNid(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

std::vector<DWORD> PolledToVector(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// ---- The device parameter map

class DeviceParmMapTest : public PolledSourceTest {
protected:
    // A DataSonde whose user listed temperature, conductivity and pH.
    DeviceParmMapTest()
    {
        listed.m_NIDs.Add(PolledNid(3, 0));
        listed.m_NIDs.Add(PolledNid(4, 1));
        listed.m_NIDs.Add(PolledNid(18, 0));
        created.m_pDevConfig = &listed;
        CDWordArray nids;
        EXPECT_TRUE(sonde.detectDeviceParmList(nids, &created));
    }

    CNonPNPConfig listed;
    CDataSondeParmSrc sonde;
    CCreateDevContext created;
};

TEST_F(DeviceParmMapTest, ChosenNIDsArePairedWithTheDevicePositionsInOrder)
{
    const struct {
        std::vector<DWORD> chosen;
        BOOL bBuilt;
        std::vector<WORD> units;      // empty: no pairing is asked for
        std::vector<DWORD> parmNIDs;  // the parameters made
        const char* box;
    } cases[] = {
        {{PolledNid(3, 0), PolledNid(18, 0)}, TRUE, {1, 0, 1}, {PolledNid(3, 0), PolledNid(18, 0)}, nullptr},
        {{PolledNid(18, 1)}, TRUE, {0, 0, 1}, {PolledNid(18, 1)}, nullptr}, // same group, another unit
        {{PolledNid(18, 0), PolledNid(3, 0)}, FALSE, {}, {}, "buildDeviceParmList() - input NID array incorrectly ordered."},
        {{PolledNid(99, 0), PolledNid(3, 0)}, FALSE, {}, {}, "buildDeviceParmList() - ID not found in device."},
        {{}, TRUE, {}, {}, "buildDeviceParmList() - Empty parameter list."},
        {{PolledNid(3, 0), PolledNid(4, 1), PolledNid(18, 0), PolledNid(20, 0)}, TRUE, {}, {}, "buildDeviceParmList() - Empty parameter list."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.chosen));
        shell.boxes.clear();
        EXPECT_EQ(Choose(sonde, c.chosen), c.bBuilt);
        if (!c.units.empty()) {
            CWordArray units;
            EXPECT_EQ(sonde.GetParmMap().getParmUnitList(units), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(units[i], c.units[static_cast<size_t>(i)]) << i;
        }
        ASSERT_EQ(sonde.GetParmDataCount(), static_cast<int>(c.parmNIDs.size()));
        for (int i = 0; i < sonde.GetParmDataCount(); ++i)
            EXPECT_EQ(sonde.GetParmData(i)->GetNID(), c.parmNIDs[static_cast<size_t>(i)]);
        if (c.box != nullptr) {
            EXPECT_TRUE(shell.Showed(c.box)) << c.box;
        }
    }
}

// ---- Hydrolab DataSonde

class DataSondeTest : public DeviceParmMapTest {
protected:
    DataSondeTest() { listed.m_NIDs.Add(PolledNid(20, 0)); }

    void DetectAndChoose(const std::vector<DWORD>& chosen)
    {
        CDWordArray nids;
        ASSERT_TRUE(sonde.detectDeviceParmList(nids, &created));
        ASSERT_TRUE(Choose(sonde, chosen));
    }

    BOOL Poll()
    {
        CInterogateDevContext context;
        LogInto(context, kPolledSampleTime);
        return sonde.PollNLogDevData(&context);
    }

    const std::vector<DWORD> all{PolledNid(3, 0), PolledNid(4, 1), PolledNid(18, 0), PolledNid(20, 0)};
};

TEST_F(DataSondeTest, DetectionTakesTheListedParametersWithoutAskingTheSonde)
{
    CDWordArray nids;
    listed.m_nLogInterval = 900;
    ASSERT_TRUE(sonde.detectDeviceParmList(nids, &created));
    EXPECT_EQ(PolledToVector(nids), all);
    EXPECT_EQ(created.m_ParmProps.GetSize(), 4);
    EXPECT_EQ(PolledToVector(sonde.GetParmMap().m_DevNIDs), all);
    EXPECT_EQ(sonde.GetLogDataQCount(), 4);
    EXPECT_EQ(sonde.GetConfig().GetLogInterval(), 900);

    EXPECT_FALSE(sonde.detectDeviceParmList(nids, nullptr));
    created.m_pDevConfig = nullptr;
    EXPECT_FALSE(sonde.detectDeviceParmList(nids, &created));
    EXPECT_TRUE(shell.Showed("CHydrolabParmSrc::detectDeviceParmList(): NULL argument."));
}

TEST_F(DataSondeTest, PollStoresEachReadingWithItsFlag)
{
    DetectAndChoose(all);
    StartDevice(sonde, {"--device", "hydrolab", "--values", "7.21 12.5G ### 101.2"});
    ASSERT_TRUE(Poll()) << shell.diag;
    const struct {
        double value;
        bool bNoData;
    } expected[] = {{7.21, false}, {12.5, true}, {kPolledNoReading, true}, {101.2, false}};
    ASSERT_EQ(storage.stored.size(), 4U);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CTimeStampData& last = sonde.GetParmData(i)->GetLastRec();
        EXPECT_NEAR(last.GetValue(), expected[i].value, 1e-5);
        EXPECT_EQ(last.IsNoData() != 0, expected[i].bNoData);
        EXPECT_EQ(last.GetTime().GetTime(), kPolledSampleTime);
        EXPECT_NEAR(StoredValues(i).at(0), expected[i].value, 1e-5);
    }
    EXPECT_FALSE(sonde.isCommChannelOpen());
}

// Each reading goes to the parameter chosen for its position; positions
// nobody chose are skipped, not shifted into the next parameter.
TEST_F(DataSondeTest, ReadingOfAnUnchosenPositionGoesNowhere)
{
    DetectAndChoose({PolledNid(3, 0), PolledNid(18, 0)});
    StartDevice(sonde, {"--device", "hydrolab", "--values", "7.21 12.5 8.03 101.2"});
    ASSERT_TRUE(Poll()) << shell.diag;
    ASSERT_EQ(sonde.GetParmDataCount(), 2);
    EXPECT_NEAR(sonde.GetParmData(0)->GetLastRec().GetValue(), 7.21, 1e-5);
    EXPECT_NEAR(sonde.GetParmData(1)->GetLastRec().GetValue(), 8.03, 1e-5);
    EXPECT_EQ(storage.stored.size(), 2U);
}

TEST_F(DataSondeTest, FailedPollKeepsTheStoredValues)
{
    DetectAndChoose(all);
    StartDevice(sonde, {"--device", "hydrolab", "--values", "7.21 12.5 8.03 101.2"});
    ASSERT_TRUE(Poll()) << shell.diag;
    const struct {
        std::vector<std::string> fault;
        int nMeasures; // a reading of the wrong length is not asked again
    } cases[] = {
        {{"--fault", "wrong-count"}, 1},
        {{"--fault", "wrong-count", "--extra"}, 1},
        {{"--fault", "silence"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.fault));
        std::vector<std::string> args{"--device", "hydrolab", "--values", "1 2 3 4"};
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        StartDevice(sonde, args);
        shell.diag.clear();
        EXPECT_FALSE(Poll());
        EXPECT_TRUE(shell.DiagHas("CDataSondeParmSrc::PollNLogDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_EQ(device->CountEvents("MEASURE"), c.nMeasures);
        EXPECT_EQ(storage.stored.size(), 4U);
        EXPECT_NEAR(sonde.GetParmData(0)->GetLastRec().GetValue(), 7.21, 1e-5);
    }
}

// A data line the sonde prints by itself: a field holding text is stored
// as no data, not as a value.
TEST_F(DataSondeTest, DataLineFieldsThatAreNoNumberHoldNoData)
{
    DetectAndChoose(all);
    StartDevice(sonde, {"--device", "hydrolab", "--stream-ms", "60", "--values", "7.21 abc 12.5G 8"});
    CTime time(kPolledSampleTime);
    ASSERT_TRUE(sonde.rdDeviceParmLogData(&time, 0, 0, nullptr)) << shell.diag;
    const struct {
        double value;
        bool bNoData;
    } expected[] = {{7.21, false}, {kPolledNoReading, true}, {12.5, true}, {8.0, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CTimeStampData newest = sonde.GetParmData(i)->GetSample(-1);
        EXPECT_NEAR(newest.GetValue(), expected[i].value, 1e-5);
        EXPECT_EQ(newest.IsNoData() != 0, expected[i].bNoData);
        EXPECT_EQ(newest.GetTime().GetTime(), kPolledSampleTime);
    }

    StartDevice(sonde, {"--device", "hydrolab", "--stream-ms", "60", "--values", "7.21 8"});
    EXPECT_FALSE(sonde.rdDeviceParmLogData(&time, 0, 0, nullptr));
    EXPECT_TRUE(shell.Showed("CHydrolabParmSrc::RdDeviceParmData() -  Error parsing data."));
}

TEST_F(DataSondeTest, RecordKeepsTheMapAndTheConfiguration)
{
    listed.m_nLogInterval = 600;
    DetectAndChoose({PolledNid(3, 0), PolledNid(18, 1)});
    const std::vector<BYTE> bytes = archivebytes::Stored(sonde);
    CDataSondeParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(PolledToVector(loaded.GetParmMap().m_DevNIDs), all);
    CDWordArray nids;
    loaded.GetParmMap().getParmNIDList(nids);
    EXPECT_EQ(PolledToVector(nids), (std::vector<DWORD>{PolledNid(3, 0), PolledNid(4, 1), PolledNid(18, 1), PolledNid(20, 0)}));
    EXPECT_EQ(loaded.GetConfig().GetLogInterval(), 600);
    EXPECT_FALSE(loaded.GetConfig().IsNotLoggerAttached());
    EXPECT_EQ(archivebytes::Stored(loaded), bytes);
}

// ---- In-Situ

TEST(InsituConfigTest, SensorsGiveTheDeviceNIDsInDeviceOrder)
{
    const struct {
        std::array<int, 4> ports;
        std::array<int, 4> fixed; // temperature, pressure, barometer, turbidity
        std::vector<DWORD> nids;
    } cases[] = {
        {{6, 6, 0, 7}, {1, 0, 0, 1}, {PolledNid(3, 0), PolledNid(28, 0), PolledNid(18, 0), PolledNid(20, 0), PolledNid(10, 0), PolledNid(4, 1)}},
        {{6, 6, 3, 7}, {1, 0, 0, 1}, {PolledNid(3, 0), PolledNid(28, 0), PolledNid(18, 0), PolledNid(20, 0), PolledNid(10, 0), PolledNid(21, 0), PolledNid(4, 1)}},
        {{5, 4, 2, 6}, {0, 1, 1, 0}, {PolledNid(104, 0), PolledNid(41, 4), PolledNid(26, 0), PolledNid(24, 0), PolledNid(20, 0), PolledNid(18, 0), PolledNid(20, 0)}},
        {{0, 0, 6, 8}, {0, 0, 0, 0}, {}}, // selections a port does not offer add nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ports));
        CInsituConfig config;
        config.m_Ports = c.ports;
        config.m_bTemperature = c.fixed[0];
        config.m_bPressure = c.fixed[1];
        config.m_bBarometer = c.fixed[2];
        config.m_bTurbidity = c.fixed[3];
        CDWordArray nids;
        config.GetDeviceNIDs(nids);
        EXPECT_EQ(PolledToVector(nids), c.nids);
    }
}

class InsituSourceTest : public PolledSourceTest {
protected:
    void DetectAllChosen()
    {
        created.m_pDevConfig = &chosen;
        CDWordArray nids;
        ASSERT_TRUE(troll.detectDeviceParmList(nids, &created));
        ASSERT_TRUE(troll.buildDeviceParmList(nids, 8));
    }

    BOOL Poll()
    {
        CInterogateDevContext context;
        LogInto(context, kPolledSampleTime);
        return troll.interrogateDevData(&context);
    }

    CInsituConfig chosen;
    CCreateDevContext created;
    CTroll9000ParmSrc troll;
};

TEST_F(InsituSourceTest, DetectionTakesTheConfigurationOfTheContext)
{
    CDWordArray nids;
    EXPECT_FALSE(troll.detectDeviceParmList(nids, &created));
    EXPECT_TRUE(shell.Showed("CInsituParmSrc::detectDeviceParmList(): NULL argument."));

    chosen.m_Ports = {1, 0, 0, 0};
    chosen.m_nLogInterval = 60;
    created.m_pDevConfig = &chosen;
    ASSERT_TRUE(troll.detectDeviceParmList(nids, &created));
    EXPECT_EQ(PolledToVector(nids), (std::vector<DWORD>{PolledNid(3, 0), PolledNid(28, 0), PolledNid(18, 0)}));
    EXPECT_EQ(created.m_ParmProps.GetSize(), 3);
    EXPECT_EQ(troll.GetConfig().m_Ports, chosen.m_Ports);
    EXPECT_EQ(troll.GetConfig().GetLogInterval(), 60);
    EXPECT_EQ(troll.GetLogDataQCount(), 3);
}

// The eleven readings come in the sonde's order and go to the positions of
// their NIDs.
TEST_F(InsituSourceTest, PollPutsTheReadingsIntoDeviceOrder)
{
    DetectAllChosen();
    StartDevice(troll, {"--device", "insitu"});
    ASSERT_TRUE(Poll()) << shell.diag;
    EXPECT_TRUE(device->HasEvent("REQUEST codes=100,1,151,150,11,12,25,146,147,148"));
    // temperature, turbidity, pH, ORP, DO, conductivity
    const double expected[] = {21.5, 4.5, 7.1, 220.0, 8.4, 512.0};
    ASSERT_EQ(troll.GetParmDataCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(troll.GetParmData(i)->GetLastRec().GetValue(), expected[i], 1e-4) << i;
        EXPECT_FALSE(troll.GetParmData(i)->GetLastRec().IsNoData()) << i;
    }
    EXPECT_EQ(storage.stored.size(), 6U);
}

TEST_F(InsituSourceTest, ReplyWithoutElevenReadingsFailsThePoll)
{
    DetectAllChosen();
    for (const std::vector<std::string>& fault : std::vector<std::vector<std::string>>{
             {"--fault", "wrong-count"}, {"--fault", "wrong-count", "--extra"}, {"--fault", "text-field"}}) {
        SCOPED_TRACE(::testing::PrintToString(fault));
        std::vector<std::string> args{"--device", "insitu"};
        args.insert(args.end(), fault.begin(), fault.end());
        StartDevice(troll, args);
        shell.boxes.clear();
        EXPECT_FALSE(Poll());
        EXPECT_TRUE(shell.Showed("Total number of parsed parm is NOT 11"));
        EXPECT_TRUE(shell.DiagHas("CInsituParmSrc::PollNLogDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_TRUE(storage.stored.empty());
    }
    StartDevice(troll, {"--device", "insitu", "--fault", "silence"});
    EXPECT_FALSE(Poll());
    EXPECT_TRUE(shell.DiagHas("Failed getting In-Situ data.")) << shell.diag;
}

TEST_F(InsituSourceTest, TrollRecordLoadsThroughTheInsituBase)
{
    chosen.m_Ports = {1, 2, 3, 4};
    chosen.m_bPressure = 1;
    chosen.SetLoggerAttached(TRUE);
    chosen.m_nSetting = 5;
    chosen.m_nLogInterval = 120;
    DetectAllChosen();
    const std::vector<BYTE> bytes = archivebytes::Stored(troll);
    CTroll9000ParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    const CInsituConfig& config = loaded.GetConfig();
    EXPECT_EQ(config.m_Ports, chosen.m_Ports);
    EXPECT_EQ(config.m_bPressure, 1);
    EXPECT_FALSE(config.IsNotLoggerAttached());
    EXPECT_EQ(config.m_nSetting, 5);
    EXPECT_EQ(config.m_nLogInterval, 120);
    EXPECT_EQ(PolledToVector(loaded.GetParmMap().m_DevNIDs), PolledToVector(troll.GetParmMap().m_DevNIDs));
    EXPECT_EQ(loaded.GetLogDataQCount(), loaded.GetParmDataCount());
    EXPECT_EQ(archivebytes::Stored(loaded), bytes);
}

// ---- Tide gauge

class GaugeSourceTest : public PolledSourceTest {
protected:
    void DetectAndChoose()
    {
        CDWordArray nids;
        ASSERT_TRUE(gauge.detectDeviceParmList(nids, nullptr));
        ASSERT_TRUE(gauge.buildDeviceParmList(nids, 8));
    }

    BOOL Poll()
    {
        CInterogateDevContext context;
        LogInto(context, kPolledSampleTime);
        return gauge.PollNLogDevData(&context);
    }

    CNTWCGaugeParmSrc gauge;
};

TEST_F(GaugeSourceTest, DetectionGivesTheOneGaugeParameter)
{
    for (bool bWithContext : {false, true}) {
        SCOPED_TRACE(bWithContext);
        CNTWCGaugeParmSrc source;
        CCreateDevContext created;
        CDWordArray nids;
        ASSERT_TRUE(source.detectDeviceParmList(nids, bWithContext ? &created : nullptr));
        EXPECT_EQ(PolledToVector(nids), std::vector<DWORD>{PolledNid(60, 1)});
        EXPECT_TRUE(source.GetConfig().IsConfigValid());
        EXPECT_EQ(created.m_ParmProps.GetSize(), bWithContext ? 1 : 0);
        EXPECT_EQ(source.GetLogDataQCount(), 1);
    }
}

TEST_F(GaugeSourceTest, PollStoresTheMeanOfOnePeriod)
{
    DetectAndChoose();
    StartDevice(gauge, {"--device", "tide", "--values", "1.0 2.0", "--period-ms", "20"});
    timing.timing.GetRecord(TIMING_DEV_PANA_DF868, 0)->SetValue(6, 100);
    ASSERT_TRUE(Poll()) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 1U);
    EXPECT_NEAR(storage.stored[0].value, 1.5, 1e-6);
    EXPECT_EQ(gauge.GetParmData(0)->GetLastRec().GetTime().GetTime(), kPolledSampleTime);
}

TEST_F(GaugeSourceTest, PeriodWithoutAReadingFailsThePoll)
{
    DetectAndChoose();
    for (const char* fault : {"no-dollar", "silence"}) {
        SCOPED_TRACE(fault);
        StartDevice(gauge, {"--device", "tide", "--period-ms", "20", "--fault", fault});
        shell.diag.clear();
        EXPECT_FALSE(Poll());
        EXPECT_TRUE(shell.DiagHas("::pollNLogDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_TRUE(storage.stored.empty());
    }
}

TEST_F(GaugeSourceTest, LoadedConfigurationIsAttached)
{
    DetectAndChoose();
    gauge.GetConfig().SetLoggerAttached(FALSE);
    gauge.GetConfig().m_nLogInterval = 30;
    const std::vector<BYTE> bytes = archivebytes::Stored(gauge);
    CNTWCGaugeParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_FALSE(loaded.GetConfig().IsNotLoggerAttached());
    EXPECT_EQ(loaded.GetConfig().GetLogInterval(), 30);
    EXPECT_TRUE(loaded.GetConfig().IsConfigValid());
    EXPECT_EQ(archivebytes::Stored(loaded), bytes);
}

} // namespace
