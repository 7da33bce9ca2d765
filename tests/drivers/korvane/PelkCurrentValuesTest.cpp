// The Pelk logger's current values: poll-and-log and the calibration offset
// against a libmodbus slave answering the logger's Modbus read (one value
// per parameter), the per-channel reads of tests/sim/pelk_sim.py (analog
// banks, temperature circuits, real-time acquisition), and the parameter
// list operations of a logger in a project.

#include "PelkSourceTestSupport.h"

#include "drivers/base/CCalDevContext.h"
#include "model/CCreateDevContext.h"

#include <cstring>

namespace {

using namespace pelksrctest;

float FloatOf(DWORD bits)
{
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class PelkCurrentValues : public PelkSourceTest {
protected:
    // Channel A holds two parameters, channel B one: the flat index of B's
    // parameter (2) is not B's list position (1).
    void LayOutTwoChannels()
    {
        C420maConfig& a = src.AddChannel({kTempC, kPressure});
        a.m_dExtraValue = 100.0;
        C420maConfig& b = src.AddChannel({kBattery});
        b.m_dExtraValue = 5.0;
        src.BuildParms();
    }

    double Latest(int nParm) { return src.GetParmData(nParm)->GetSample(-1).GetValue(); }

    CInterogateDevContext context;
};

// Each parameter takes the offset of the channel that measured it.
TEST_F(PelkCurrentValues, PollTakesTheOffsetOfTheChannelThatHoldsEachParameter)
{
    settings.Profile().m_bTestModbus = TRUE;
    ASSERT_NO_FATAL_FAILURE(StartModbusSlave({"1000", "2000", "3000"}));
    ASSERT_NO_FATAL_FAILURE(LayOutTwoChannels());
    context.m_SampleTime = CTime(static_cast<__time64_t>(1700000000));
    ASSERT_TRUE(src.PollNLogDevData(&context)) << shell.diag;
    EXPECT_DOUBLE_EQ(Latest(0), 10.0 + 100.0);
    EXPECT_DOUBLE_EQ(Latest(1), 20.0 + 100.0) << "channel A's second parameter";
    EXPECT_DOUBLE_EQ(Latest(2), 30.0 + 5.0) << "channel B's parameter";
    EXPECT_EQ(src.GetParmData(2)->GetSample(-1).GetTime().GetTime(), 1700000000);
    EXPECT_FALSE(src.isCommChannelOpen());
}

// The offset is computed for, and written to, the channel that holds the
// calibrated parameter; the other channels keep theirs.
TEST_F(PelkCurrentValues, CalibrationOffsetGoesToTheChannelThatHoldsTheParameter)
{
    settings.Profile().m_bTestModbus = TRUE;
    ASSERT_NO_FATAL_FAILURE(StartModbusSlave({"1000", "2000", "3000"}));
    ASSERT_NO_FATAL_FAILURE(LayOutTwoChannels());
    CScriptedValueInput input;
    CTranslatingView view;
    view.a = 1.0; // the data translation comes before the offset
    const CKorvaneConfig& config = src.Config();

    struct {
        int nParm;
        double typed;
        double offsetA;
        double offsetB;
    } const cases[] = {
        {1, 25.0, 25.0 - 21.0, 5.0},   // channel A's second parameter: 20 + 1 now
        {2, 29.0, 25.0 - 21.0, -2.0},  // channel B's parameter: 30 + 1 now
    };
    int dataSrc = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nParm);
        CCalDevContext cal;
        cal.m_pDataSrc = reinterpret_cast<CBaseDataSrc*>(&dataSrc);
        cal.m_nParmIndex = c.nParm;
        input.answer = c.typed;
        ASSERT_TRUE(src.Calibrate(&cal)) << shell.diag;
        EXPECT_DOUBLE_EQ(cal.m_dValue, c.typed);
        EXPECT_DOUBLE_EQ(config.m_Channels.GetAt(0)->m_dExtraValue, c.offsetA);
        EXPECT_DOUBLE_EQ(config.m_Channels.GetAt(1)->m_dExtraValue, c.offsetB);
    }
    ASSERT_EQ(input.asked.size(), 2u);
    EXPECT_EQ(input.asked[0].caption, CString("Calibrate Sensor"));
    EXPECT_EQ(input.asked[0].prompt, CString("Enter sensor reading"));
    EXPECT_DOUBLE_EQ(input.asked[0].dMin, -10000.0);
    EXPECT_DOUBLE_EQ(input.asked[0].dMax, 10000.0);
    EXPECT_TRUE(shell.DiagHas("Cur conv val = 31.00; cal val = 29.00"));

    // A Cancel changes nothing and reads nothing.
    input.cancel = true;
    CCalDevContext cal;
    cal.m_pDataSrc = reinterpret_cast<CBaseDataSrc*>(&dataSrc);
    cal.m_nParmIndex = 0;
    EXPECT_FALSE(src.Calibrate(&cal));
    EXPECT_DOUBLE_EQ(config.m_Channels.GetAt(0)->m_dExtraValue, 4.0);
}

// A poll-and-log whose sample set cannot be stored is a failed one; the
// polled values stay in the caches.
TEST_F(PelkCurrentValues, PollAndLogThatCannotStoreFails)
{
    settings.Profile().m_bTestModbus = TRUE;
    ASSERT_NO_FATAL_FAILURE(StartModbusSlave({"1000", "2000", "3000"}));
    ASSERT_NO_FATAL_FAILURE(LayOutTwoChannels());
    context.m_SampleTime = CTime(static_cast<__time64_t>(1700000000));
    context.m_nFlags = CInterogateDevContext::kLogRequested; // and no data storage
    EXPECT_FALSE(src.PollNLogDevData(&context));
    EXPECT_EQ(src.GetLastError(), 16);
    EXPECT_DOUBLE_EQ(Latest(2), 35.0);
    EXPECT_FALSE(src.isCommChannelOpen());
}

// The Modbus read gives whole numbers; as float bits they would read as
// tiny denormals.
TEST_F(PelkCurrentValues, ModbusValuesArriveAsFloats)
{
    settings.Profile().m_bTestModbus = TRUE;
    ASSERT_NO_FATAL_FAILURE(StartModbusSlave({"1234", "65535"}));
    src.AddChannel({kTempC, kPressure});
    ASSERT_NO_FATAL_FAILURE(src.BuildParms());
    ASSERT_TRUE(src.openCommChannel());
    CDWordArray values;
    ASSERT_TRUE(src.rdDeviceParmValues(values));
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 12.0F);
    EXPECT_FLOAT_EQ(FloatOf(values[1]), 655.0F);
    src.closeCommChannel();
}

// A count that differs from the parameters stores nothing.
TEST_F(PelkCurrentValues, PollRefusesAValueCountThatDiffersFromTheParameters)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612,analog=1440000/1440000"}));
    ASSERT_NO_FATAL_FAILURE(LayOutTwoChannels());
    context.m_SampleTime = CTime(static_cast<__time64_t>(1700000000));
    // The per-channel read gives two values for three parameters.
    EXPECT_FALSE(src.PollNLogDevData(&context));
    EXPECT_TRUE(shell.DiagHas("::PollNLogDevData() -  Error parsing data."));
    EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime().GetTime(), 0);
    EXPECT_FALSE(src.isCommChannelOpen());
}

TEST_F(PelkCurrentValues, SourceWithoutParametersAnswersWithoutTraffic)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612"}));
    EXPECT_TRUE(src.PollNLogDevData(&context));
    CTime times[1];
    EXPECT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0));
    EXPECT_TRUE(src.AcquireRTData(CTime::GetCurrentTime(), 0));
    EXPECT_TRUE(shell.DiagHas("::PollNLogDevData() - numparm=0"));
    EXPECT_TRUE(sim.Events().empty());
}

// 4-20 mA scaling: value = L + (r / s / 1000 - 4) / (16 / (H - L)), r the
// microvolts across the sense resistor s; clipped to [L, H] when the
// setting asks.
TEST_F(PelkCurrentValues, FourToTwentyReadingsAreScaledAndClippedByTheSetting)
{
    // Inputs 0 and 1 of the low bank, input 9 of the high bank: 2 mA,
    // 12 mA and 20 mA across 120 ohm.
    ASSERT_NO_FATAL_FAILURE(
        StartSim({"--device", "addr=1,model=612,analog=240000/1440000/0/0/0/0/0/0/0/2400000"}));
    for (int nInput : {0, 1, 9}) {
        C420maConfig& channel = src.AddChannel({kTempC}, C420maConfig::Type420ma, nInput);
        channel.m_Scaling = C420maScaling{120.0, 0.0, 100.0, 0.0, 100.0};
    }
    ASSERT_NO_FATAL_FAILURE(src.BuildParms());
    ASSERT_TRUE(src.openCommChannel());
    struct {
        BOOL clip;
        float expected[3];
    } const cases[] = {{FALSE, {-12.5F, 50.0F, 100.0F}}, {TRUE, {0.0F, 50.0F, 100.0F}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        settings.Profile().m_bClip420maReading = c.clip;
        CDWordArray values;
        ASSERT_TRUE(src.rdDeviceParmValues(values)) << shell.diag;
        ASSERT_EQ(values.GetSize(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(FloatOf(values[i]), c.expected[i]) << i;
    }
    src.closeCommChannel();
    // Low bank single-ended (set 5) and high bank (set 6).
    const std::vector<std::string> reads = Logger(85);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0], "0501");
    EXPECT_EQ(reads[1], "0601");
}

TEST_F(PelkCurrentValues, TemperatureChannelsReadTheirCircuitOrThermistor)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612,extckt=21.5,tempc=215"}));
    // Channel-table index 0 is a low-bank input; 24 is a thermistor.
    C420maConfig& circuit = src.AddChannel({kTempC}, C420maConfig::TypeThermistorTemp, 0);
    circuit.m_Scaling.dWorking = 10005.0;
    src.AddChannel({kTempC}, C420maConfig::TypeThermistorTemp, 24);
    ASSERT_NO_FATAL_FAILURE(src.BuildParms());
    ASSERT_TRUE(src.openCommChannel());
    CDWordArray values;
    const BOOL bRead = src.rdDeviceParmValues(values);
    src.closeCommChannel();
    ASSERT_TRUE(bRead) << shell.diag;
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 21.5F);
    // The resistor in tens of ohms, rounded half up, then 2000.
    EXPECT_EQ(Logger(146), std::vector<std::string>{"00e903d007"});
    EXPECT_EQ(Logger(98), std::vector<std::string>{"0000"});
}

TEST_F(PelkCurrentValues, RealTimeAcquisitionRunsTheProgramAndStoresOneValuePerParameter)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612,rtwait=1,rt=1.5/100000/7.25"}));
    src.AddChannel({kTempC, kPressure});
    src.AddChannel({kBattery});
    ASSERT_NO_FATAL_FAILURE(src.BuildParms());
    const CTime when(static_cast<__time64_t>(1700000100));
    EXPECT_FALSE(src.AcquireRTData(when, 0));
    EXPECT_TRUE(shell.DiagHas("AcquireRTData() - communication channel not opened."));

    ASSERT_TRUE(src.openCommChannel());
    ASSERT_TRUE(src.AcquireRTData(when, 0)) << shell.diag;
    src.closeCommChannel();
    EXPECT_EQ(Logger(106).size(), 1u);
    EXPECT_EQ(Logger(107).size(), 1u);
    const CTimeStampData first = src.GetParmData(0)->GetSample(-1);
    EXPECT_EQ(first.GetTime().GetTime(), 1700000100);
    EXPECT_DOUBLE_EQ(first.GetValue(), 1.5);
    EXPECT_DOUBLE_EQ(src.GetParmData(2)->GetSample(-1).GetValue(), 7.25);
}

TEST_F(PelkCurrentValues, RealTimeValueCountMustMatchTheParameters)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612,rt=1.5/2.5"}));
    src.AddChannel({kTempC, kPressure});
    src.AddChannel({kBattery});
    ASSERT_NO_FATAL_FAILURE(src.BuildParms());
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_FALSE(src.AcquireRTData(CTime::GetCurrentTime(), 0));
    src.closeCommChannel();
    EXPECT_TRUE(shell.DiagHas("AcquireRTData() -  Mismatch number of parameter."));
    EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime().GetTime(), 0);
}

// ---- the parameter list

TEST_F(PelkCurrentValues, ParametersAndChannelsAreInsertedAtTheirFlatPositions)
{
    src.AddChannel({kTempC, kPressure});
    src.AddChannel({kBattery});
    ASSERT_NO_FATAL_FAILURE(src.BuildParms());

    EXPECT_FALSE(src.addParmToExistingDataSrc(0x7770000, 0));
    EXPECT_TRUE(shell.DiagHas("addParmToExistingDataSrc() - Bad parm NID: 0x07770000."));
    ASSERT_TRUE(src.addParmToExistingDataSrc(kTempF, -1));
    ASSERT_TRUE(src.addParmToExistingDataSrc(kTempF, 1));
    ASSERT_EQ(src.GetDevNIDList().GetSize(), 5);
    EXPECT_EQ(src.GetDevNIDList()[1], kTempF);
    EXPECT_EQ(src.GetDevNIDList()[4], kTempF);
    EXPECT_EQ(src.GetParmData(4)->GetNID(), kTempF);
    EXPECT_EQ(src.GetParmRefs().GetAt(4)->GetUnitID(), 1);
    EXPECT_EQ(src.GetLogDataQCount(), 5);

    // Flat position 2 starts channel 1; position 1 is inside channel 0.
    auto* pInside = new C420maConfig;
    EXPECT_FALSE(src.insertSensorConfig(pInside, 1));
    delete pInside;
    auto* pNew = new C420maConfig;
    ASSERT_TRUE(src.insertSensorConfig(pNew, 2));
    EXPECT_EQ(src.Config().m_Channels.GetAt(1), pNew);

    C420maConfig& first = *src.Config().m_Channels.GetAt(0);
    ASSERT_TRUE(src.insertSensorParmNID(&first, 1, kTempF));
    EXPECT_EQ(first.GetParmNIDAt(1), kTempF);
    ASSERT_TRUE(src.insertSensorParmNID(&first, 9, kBattery));
    EXPECT_EQ(first.GetParmNIDAt(3), kBattery);
    C420maConfig stranger;
    EXPECT_FALSE(src.insertSensorParmNID(&stranger, 0, kBattery));
}

TEST_F(PelkCurrentValues, NewLoggerTakesItsChannelListFromTheContext)
{
    C420maConfigPtrArray channels;
    for (DWORD nid : {kTempC, kBattery}) {
        auto* pChannel = new C420maConfig;
        pChannel->m_ParmNIDs.RemoveAll();
        pChannel->m_ParmNIDs.Add(nid);
        channels.Add(pChannel);
    }
    channels.m_dwLoggerAttached = 1;
    CCreateDevContext context;
    context.m_bCtxParmList = 1;
    context.m_pDevConfig = &channels;
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &context)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 2);
    EXPECT_EQ(nids[1], kBattery);
    EXPECT_EQ(context.m_ParmProps.GetSize(), 2);
    EXPECT_EQ(src.Config().m_Channels.GetSize(), 2);
    EXPECT_EQ(src.Config().m_dwLoggerAttached, 1u);
    EXPECT_EQ(src.GetDevNIDList().GetSize(), 2);
    EXPECT_EQ(src.GetParmRefs().GetSize(), 0);
    EXPECT_EQ(src.GetLogDataQCount(), 2);

    C420maConfigPtrArray empty;
    context.m_pDevConfig = &empty;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &context));
    EXPECT_TRUE(shell.DiagHas("Empty sensor list."));
    EXPECT_EQ(src.GetDevNIDList().GetSize(), 0);
}

} // namespace
