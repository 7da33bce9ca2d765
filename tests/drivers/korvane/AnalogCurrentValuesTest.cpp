// Current values of the sensors on a Pelk 7400 logger's analog inputs,
// read from tests/sim/analog_sim.py: the generic 4-20 mA sensor's single
// input, the millivolt and multi-channel sources' two banks, their scaling,
// level to flow, poll-and-log into a storage, real-time and the older
// scheduled read.

#include "AnalogSourceTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/CGen420maParmSrc.h"
#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

namespace {

using namespace analogtest;

class AnalogCurrentValues : public AnalogSourceTest {
protected:
    CTestAnalogSource<CGen420maParmSrc> loop;
    CTestAnalogSource<CGenmVParmSrc> millivolt;
    CTestAnalogSource<CMulti420maParmSrc> multi;
    parmsrctest::CTestSampleStorage storage;
    CInterogateDevContext context;

    void PollContext(int nFlags)
    {
        context.m_SampleTime = CTime(static_cast<__time64_t>(1700000000));
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/analog.qpr";
        context.m_nFlags = nFlags;
    }
};

// I = u / R / 1000 mA, value = (I - 4) / (16 / (H - L)) + L; clipped to
// [L, H] by the setting; L = H gives L whatever the reading.
TEST_F(AnalogCurrentValues, LoopSensorScalesItsOneInput)
{
    // 4 mA, 12 mA, 20 mA and 3 mA across 120 ohm.
    ASSERT_NO_FATAL_FAILURE(StartLogger(loop, "analog=480000/1440000/2400000/360000"));
    C420maConfig& channel = loop.AddChannel(kTempC, 0);
    ASSERT_NO_FATAL_FAILURE(loop.BuildParms());
    struct {
        int nInput;
        BOOL bClip;
        double dLow;
        double dHigh;
        float expected;
    } const cases[] = {
        {0, FALSE, 0.0, 100.0, 0.0F},   {1, FALSE, 0.0, 100.0, 50.0F},  {2, FALSE, 0.0, 100.0, 100.0F},
        {3, FALSE, 0.0, 100.0, -6.25F}, {3, TRUE, 0.0, 100.0, 0.0F},    {2, FALSE, 10.0, 30.0, 30.0F},
        {1, FALSE, 50.0, 50.0, 50.0F},  {3, FALSE, 50.0, 50.0, 50.0F},
    };
    ASSERT_TRUE(loop.openCommChannel());
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "input " << c.nInput << " clip " << c.bClip << " [" << c.dLow << ", "
                                          << c.dHigh << "]");
        channel.m_nChannel = c.nInput;
        channel.m_Scaling = C420maScaling{120.0, c.dLow, c.dHigh, 0.0, 100.0};
        settings.Profile().m_bClip420maReading = c.bClip;
        CDWordArray values;
        ASSERT_TRUE(loop.rdDeviceParmValues(values)) << shell.diag;
        ASSERT_EQ(values.GetSize(), 1);
        EXPECT_FLOAT_EQ(ValueOfBits(values[0]), c.expected);
    }
    loop.closeCommChannel();
    // Each read is the single input by its channel code (mode 2).
    const std::vector<std::string> reads = Logger(85);
    ASSERT_EQ(reads.size(), std::size(cases));
    EXPECT_EQ(reads[0], "0200");
    EXPECT_EQ(reads[3], "0203");
}

// Bit 8 of the millivolt source's channel number picks the bank (number AND
// 15 in the low bank, number - 8 in the high bank); a thermistor input gets
// no reading. Two-point scaling slope (V2 - V1) / (R2 - R1), 1 for R1 = R2.
TEST_F(AnalogCurrentValues, MillivoltChannelsTakeTheirBankAndTwoPointScaling)
{
    ASSERT_NO_FATAL_FAILURE(
        StartLogger(millivolt, "analog=1000/25000/0/0/0/0/0/0/0/300000/0/0/0/0/0/0"));
    struct {
        int nChannel;
        C420maScaling scaling;
        float expected;
    } const channels[] = {
        {1, {120.0, 0.0, 100.0, 0.0, 100.0}, 25.0F},  // low bank: 25 mV
        {9, {120.0, 0.0, 50.0, 0.0, 100.0}, 150.0F},  // high bank: 300 mV at half slope
        {17, {120.0, 2.0, 9.0, 5.0, 5.0}, 25.0F},     // pair AD2-AD3: low input 1, R1 = R2
        {16, {120.0, 10.0, 20.0, 0.0, 1.0}, 20.0F},   // pair AD0-AD1: 1 mV at 10/mV from 10
        {24, {120.0, 0.0, 100.0, 0.0, 100.0}, 0.0F},  // thermistor T0: no bank
    };
    for (const auto& c : channels)
        millivolt.AddChannel(kVolt, c.nChannel, C420maConfig::TypeMillivolt).m_Scaling = c.scaling;
    ASSERT_NO_FATAL_FAILURE(millivolt.BuildParms());
    ASSERT_TRUE(millivolt.openCommChannel());
    CDWordArray values;
    ASSERT_TRUE(millivolt.rdDeviceParmValues(values)) << shell.diag;
    millivolt.closeCommChannel();
    ASSERT_EQ(values.GetSize(), static_cast<int>(std::size(channels)));
    for (size_t i = 0; i < std::size(channels); ++i)
        EXPECT_FLOAT_EQ(ValueOfBits(values[static_cast<int>(i)]), channels[i].expected) << "channel " << channels[i].nChannel;
    EXPECT_EQ(Logger(85), (std::vector<std::string>{"0501", "0601"}));
}

// The multi-channel source reads inputs 0-7 in the low bank and 8-15 in the
// high bank with the 4-20 mA formula; other channels stay 0, and a bank no
// channel needs is not read.
TEST_F(AnalogCurrentValues, MultiChannelSourceReadsOnlyTheBanksItNeeds)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(multi, "analog=1440000/0/0/0/0/0/0/0/0/2400000"));
    struct {
        std::vector<int> channels;
        std::vector<float> expected;
        std::vector<std::string> reads;
    } const cases[] = {
        {{0, 9, 16}, {50.0F, 100.0F, 0.0F}, {"0501", "0601"}},
        {{9}, {100.0F}, {"0601"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels.size());
        multi.Config().m_Channels.RemoveAll();
        for (int nChannel : c.channels)
            multi.AddChannel(kTempC, nChannel);
        const size_t nBefore = Logger(85).size();
        ASSERT_TRUE(multi.openCommChannel());
        CDWordArray values;
        ASSERT_TRUE(multi.rdDeviceParmValues(values)) << shell.diag;
        multi.closeCommChannel();
        ASSERT_EQ(values.GetSize(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(ValueOfBits(values[static_cast<int>(i)]), c.expected[i]) << i;
        const std::vector<std::string> reads = Logger(85);
        EXPECT_EQ(std::vector<std::string>(reads.begin() + static_cast<long>(nBefore), reads.end()), c.reads);
    }
}

// A set of more than 32 parameters is polled and logged whole, one sample
// per parameter at the poll's time.
TEST_F(AnalogCurrentValues, PollAndLogStoresOneSamplePerParameterOfAnyCount)
{
    ASSERT_NO_FATAL_FAILURE(
        StartLogger(multi, "analog=480000/600000/720000/840000/960000/1080000/1200000/1320000/1440000"
                           "/1560000/1680000/1800000/1920000/2040000/2160000/2280000"));
    constexpr int kParms = 40;
    for (int i = 0; i < kParms; ++i)
        multi.AddChannel(kVolt, i % 16);
    ASSERT_NO_FATAL_FAILURE(multi.BuildParms());
    PollContext(CInterogateDevContext::kLogRequested);
    ASSERT_TRUE(multi.PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), static_cast<size_t>(kParms));
    for (int i = 0; i < kParms; ++i) {
        const parmsrctest::StoredSample& sample = storage.stored[static_cast<size_t>(i)];
        EXPECT_EQ(sample.parmIndex, i);
        EXPECT_EQ(sample.time, 1700000000);
        // Input k carries 4 + k mA: (k / 16) of the 0-100 range.
        EXPECT_NEAR(sample.value, (i % 16) * 100.0 / 16.0, 1e-4) << i;
        EXPECT_DOUBLE_EQ(multi.Current(i), sample.value);
    }
    EXPECT_EQ(storage.opens, 1);
    EXPECT_FALSE(multi.isCommChannelOpen());
}

// A poll-and-log whose set could not be stored fails with the storage's
// error; the polled values are in the caches all the same.
TEST_F(AnalogCurrentValues, PollAndLogThatCannotStoreFailsWithTheStorageError)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(millivolt, "analog=12000/34000"));
    millivolt.AddChannel(kVolt, 0, C420maConfig::TypeMillivolt);
    millivolt.AddChannel(kVolt, 1, C420maConfig::TypeMillivolt);
    ASSERT_NO_FATAL_FAILURE(millivolt.BuildParms());
    struct {
        BOOL bRefuseOpen;
        int nRefuseAppendAt;
        int nError;
        size_t nStored;
    } const cases[] = {{TRUE, -1, PARMSRC_STORAGE_OPEN, 0}, {FALSE, 1, PARMSRC_STORAGE_APPEND, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nError);
        storage = parmsrctest::CTestSampleStorage();
        storage.refuseOpen = c.bRefuseOpen;
        storage.refuseAppendAt = c.nRefuseAppendAt;
        PollContext(CInterogateDevContext::kLogDue);
        EXPECT_FALSE(millivolt.PollNLogDevData(&context));
        EXPECT_EQ(millivolt.GetLastError(), c.nError);
        EXPECT_EQ(storage.stored.size(), c.nStored);
        EXPECT_DOUBLE_EQ(millivolt.Current(1), 34.0);
        EXPECT_FALSE(millivolt.isCommChannelOpen());
    }
    // Without a log request nothing is stored and the poll succeeds.
    storage = parmsrctest::CTestSampleStorage();
    storage.refuseOpen = TRUE;
    PollContext(CInterogateDevContext::kSampleDue);
    EXPECT_TRUE(millivolt.PollNLogDevData(&context));
    EXPECT_EQ(storage.opens, 0);
}

// A parameter that is not asked for is stored as no data at the poll's
// time, never with another parameter's value or time.
TEST_F(AnalogCurrentValues, ParameterNotAskedForIsNoDataAtThePollTime)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(millivolt, "analog=12000/34000"));
    millivolt.AddChannel(kVolt, 0, C420maConfig::TypeMillivolt);
    millivolt.AddChannel(kVolt, 1, C420maConfig::TypeMillivolt);
    ASSERT_NO_FATAL_FAILURE(millivolt.BuildParms());
    millivolt.SetUnitID(0, 0);
    PollContext(CInterogateDevContext::kLogRequested);
    ASSERT_TRUE(millivolt.PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(storage.openTime, 1700000000) << "the set's time is the poll's";
    EXPECT_EQ(storage.stored[0].time, 1700000000);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, CLoggerAnalogParmSrc::kNoReading);
    EXPECT_NE(storage.stored[0].status & CTimeStampData::kNoData, 0u);
    EXPECT_DOUBLE_EQ(storage.stored[1].value, 34.0);
    EXPECT_EQ(storage.stored[1].status & CTimeStampData::kNoData, 0u);
}

// A level channel's value becomes a flow for the millivolt and the
// multi-channel sources; the generic 4-20 mA sensor keeps the level.
TEST_F(AnalogCurrentValues, LevelChannelsGiveFlowExceptOnTheLoopSensor)
{
    // 10 mV, and 10.4 mA across 100 ohm (a level of 4 in 0-10).
    ASSERT_NO_FATAL_FAILURE(StartLogger(millivolt, "analog=4000/1040000"));
    CLevel2FlowObj weir;
    weir.m_nKind = CLevel2FlowObj::KindTriangularWeir;
    weir.m_dK = 2.0; // 2 h^2.5: a head of 4 gives 64
    auto lay = [&](auto& src, int nChannel, int nType, C420maScaling scaling) {
        C420maConfig& channel = src.AddChannel(kLevel, nChannel, nType);
        channel.m_Scaling = scaling;
        channel.m_Level2Flow.CopyFrom(weir);
        src.BuildParms();
        if (static_cast<CBaseParmSrc*>(&src) != &millivolt) {
            src.CopyPortInfo(millivolt.GetPortInfo());
            src.SetCommOption(millivolt.GetCommOption());
        }
    };
    lay(millivolt, 0, C420maConfig::TypeMillivolt, C420maScaling{120.0, 0.0, 1.0, 0.0, 1.0});
    lay(multi, 1, C420maConfig::Type420ma, C420maScaling{100.0, 0.0, 10.0, 0.0, 100.0});
    lay(loop, 1, C420maConfig::Type420ma, C420maScaling{100.0, 0.0, 10.0, 0.0, 100.0});
    PollContext(CInterogateDevContext::kSampleDue);
    struct {
        CLoggerAnalogParmSrc* pSource;
        double expected;
    } const cases[] = {{&millivolt, 64.0}, {&multi, 64.0}, {&loop, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pSource->GetRuntimeClass()->m_lpszClassName);
        ASSERT_TRUE(c.pSource->PollNLogDevData(&context)) << shell.diag;
        EXPECT_NEAR(c.pSource->GetParmData(0)->GetLastRec().GetValue(), c.expected, 1e-4);
        ASSERT_TRUE(c.pSource->openCommChannel());
        ASSERT_TRUE(c.pSource->AcquireRTData(CTime(static_cast<__time64_t>(1700000600)), 0));
        c.pSource->closeCommChannel();
        EXPECT_NEAR(c.pSource->GetParmData(0)->GetLastRec().GetValue(), c.expected, 1e-4);
        EXPECT_EQ(c.pSource->GetParmData(0)->GetLastRec().GetTime().GetTime(), 1700000600);
    }
}

// The older scheduled read takes parameter 0's one value into its ring; a
// source of two channels gives two values and fails with the class's text.
TEST_F(AnalogCurrentValues, ScheduledReadTakesExactlyOneValue)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(millivolt, "analog=12000/34000"));
    millivolt.AddChannel(kVolt, 1, C420maConfig::TypeMillivolt);
    ASSERT_NO_FATAL_FAILURE(millivolt.BuildParms());
    CTime due[1] = {CTime(static_cast<__time64_t>(1700000900))};
    ASSERT_TRUE(millivolt.rdDeviceParmLogData(due, 0, 0, 0)) << shell.diag;
    const CTimeStampData newest = millivolt.GetParmData(0)->GetSample(-1);
    EXPECT_EQ(newest.GetTime().GetTime(), 1700000900);
    EXPECT_DOUBLE_EQ(newest.GetValue(), 34.0);

    millivolt.AddChannel(kVolt, 0, C420maConfig::TypeMillivolt);
    ASSERT_NO_FATAL_FAILURE(millivolt.BuildParms());
    EXPECT_FALSE(millivolt.rdDeviceParmLogData(due, 0, 0, 0));
    EXPECT_TRUE(shell.DiagHas("CGenmVParmSrc::rdDeviceParmData() -  Error parsing data."));
    EXPECT_FALSE(millivolt.isCommChannelOpen());
}

// The operations' refusals, with each class's own texts.
TEST_F(AnalogCurrentValues, RefusalsNameTheirClass)
{
    // Without parameters: success and no traffic.
    for (CLoggerAnalogParmSrc* pSource : {static_cast<CLoggerAnalogParmSrc*>(&loop),
                                         static_cast<CLoggerAnalogParmSrc*>(&millivolt),
                                         static_cast<CLoggerAnalogParmSrc*>(&multi)}) {
        EXPECT_TRUE(pSource->PollNLogDevData(&context));
        EXPECT_TRUE(pSource->AcquireRTData(CTime(static_cast<__time64_t>(1)), 0));
    }
    EXPECT_TRUE(shell.DiagHas("CGen420maParmSrc::PollNLogDevData() - numparm=0"));
    EXPECT_TRUE(shell.DiagHas("CGenmVParmSrc::PollNLogDevData() - numparm=0"));
    // The multi-channel source's text has no class name before the colons.
    int nLines = 0;
    for (size_t at = shell.diag.find("::PollNLogDevData() - numparm=0"); at != std::string::npos;
         at = shell.diag.find("::PollNLogDevData() - numparm=0", at + 1))
        ++nLines;
    EXPECT_EQ(nLines, 3);

    // A channel list that does not fit the parameters.
    multi.AddChannel(kVolt, 0);
    ASSERT_NO_FATAL_FAILURE(multi.BuildParms());
    multi.GetDevNIDList().Add(kVolt);
    EXPECT_FALSE(multi.PollNLogDevData(&context));
    EXPECT_TRUE(shell.DiagHas("::PollNLogDevData() - Parm list not initialized."));
    CTime due[1];
    EXPECT_FALSE(multi.rdDeviceParmLogData(due, 0, 0, 0));
    EXPECT_TRUE(shell.DiagHas("CMulti420maParmSrc::rdDeviceParmData() - Parm list not initialized."));

    // Real-time acquisition needs the caller's open channel.
    loop.AddChannel(kTempC, 0);
    ASSERT_NO_FATAL_FAILURE(loop.BuildParms());
    EXPECT_FALSE(loop.AcquireRTData(CTime(static_cast<__time64_t>(1)), 0));
    EXPECT_TRUE(shell.DiagHas("AcquireRTData() - communication channel not opened."));
    EXPECT_TRUE(sim.Events().empty());
}

} // namespace
