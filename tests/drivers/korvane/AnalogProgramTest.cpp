// Detection, parameter lists, programming, identification and the
// configuration write of the sources on a Pelk 7400 logger's analog inputs,
// against tests/sim/analog_sim.py.

#include "AnalogSourceTestSupport.h"

#include "drivers/korvane/loggers/CGen420maParmSrc.h"
#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

#include "model/CWrDevConfigContext.h"

#include <algorithm>

namespace {

using namespace analogtest;

C420maConfig* NewChannel(DWORD nid, int nChannel)
{
    auto* pChannel = new C420maConfig;
    pChannel->m_nChannel = nChannel;
    pChannel->m_ParmNIDs.RemoveAll();
    pChannel->m_ParmNIDs.Add(nid);
    return pChannel;
}

class AnalogProgram : public AnalogSourceTest {
protected:
    // The commands the logger received, in order.
    std::vector<int> Commands() const
    {
        std::vector<int> commands;
        for (const std::string& text : Events("RX 1 cmd="))
            commands.push_back(std::stoi(text));
        return commands;
    }
    bool Received(int nCmd) const
    {
        const std::vector<int> commands = Commands();
        return std::find(commands.begin(), commands.end(), nCmd) != commands.end();
    }

    CTestAnalogSource<CGen420maParmSrc> loop;
    CTestAnalogSource<CGenmVParmSrc> millivolt;
    CTestAnalogSource<CMulti420maParmSrc> multi;
    CTestAnalogSource<CKalestoParmSrc> kalesto;
};

// Detecting a generic 4-20 mA sensor lists its one parameter, writes the
// channel list's log interval to the logger and succeeds; the parameter is
// offered once, with the sensor's flag.
TEST_F(AnalogProgram, LoopSensorDetectionWritesTheLogIntervalAndSucceeds)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(loop, "ver=3/7"));
    C420maConfigPtrArray channels;
    channels.Add(NewChannel(kLevel, 3));
    channels.SetLogInterval(900);
    CCreateDevContext context;
    context.m_pDevConfig = &channels;
    CDWordArray nids;
    ASSERT_TRUE(loop.detectDeviceParmList(nids, &context)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 1);
    EXPECT_EQ(nids[0], kLevel);
    ASSERT_EQ(context.m_ParmProps.GetSize(), 1);
    EXPECT_EQ(context.m_ParmProps.GetAt(0)->m_dwNID, kLevel);
    EXPECT_EQ(context.m_ParmProps.GetAt(0)->m_nFlag, CGen420maParmSrc::kSensorParmFlag);
    EXPECT_EQ(Logger(36), (std::vector<std::string>{"0f"})) << "15 minutes";
    EXPECT_EQ(loop.Config().GetLogInterval(), 900);
    EXPECT_EQ(loop.Config().m_Channels.GetAt(0)->GetChannel(), 3);
    EXPECT_EQ(loop.GetLogDataQCount(), 1);
    EXPECT_NE(loop.GetLogDataQ(0), nullptr);
    EXPECT_FALSE(shell.DiagHas("Fail setting log interval."));
    EXPECT_FALSE(loop.isCommChannelOpen());
}

// The parameter lists and their refusals, class by class.
TEST_F(AnalogProgram, ParameterListsOfEachClass)
{
    enum class Arg { None, NoList, Empty, One, Two };
    struct {
        CLoggerAnalogParmSrc* pSource;
        WORD wModel;
        Arg arg;
        BOOL bResult;
        std::vector<DWORD> nids;
        const char* text;
    } const cases[] = {
        {&loop, 612, Arg::One, FALSE, {}, "The device '612' does not support 4-20 ma sensor."},
        {&loop, 7400, Arg::None, TRUE, {kGeneric}, nullptr},
        {&loop, 7400, Arg::Two, FALSE, {}, "420ma configuration array size is not 1."},
        {&loop, 7400, Arg::One, TRUE, {kLevel}, nullptr},
        {&millivolt, 612, Arg::Two, FALSE, {}, "The device '612' does not support multi 4-20 ma sensor."},
        {&millivolt, 7400, Arg::None, FALSE, {}, "No argument specified."},
        {&millivolt, 7400, Arg::NoList, FALSE, {}, "NULL mV config array arg."},
        {&millivolt, 7400, Arg::Empty, FALSE, {}, "No mV parm."},
        {&millivolt, 7400, Arg::Two, TRUE, {kLevel, kTurbidity}, nullptr},
        {&multi, 612, Arg::Two, FALSE, {}, "The device '612' does not support multi 4-20 ma sensor."},
        {&multi, 7400, Arg::NoList, FALSE, {}, "NULL 4-20ma config array arg."},
        {&multi, 7400, Arg::Empty, FALSE, {}, "No 4-20ma parm."},
        {&multi, 7400, Arg::Two, TRUE, {kLevel, kTurbidity}, nullptr},
        {&kalesto, 7400, Arg::Empty, FALSE, {}, "No 4-20ma parm."},
        {&kalesto, 7400, Arg::One, TRUE, {kLevel}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pSource->GetRuntimeClass()->m_lpszClassName << " "
                                          << static_cast<int>(c.arg) << " " << (c.text ? c.text : ""));
        shell.diag.clear();
        CKorvaneConfig& config = *c.pSource->GetKorvaneConfig();
        config.m_wModel = c.wModel;
        config.m_Channels.RemoveAll();
        C420maConfigPtrArray channels;
        if (c.arg == Arg::One || c.arg == Arg::Two)
            channels.Add(NewChannel(kLevel, 1));
        if (c.arg == Arg::Two)
            channels.Add(NewChannel(kTurbidity, 2));
        CCreateDevContext context;
        context.m_pDevConfig = c.arg == Arg::NoList ? nullptr : &channels;
        CDWordArray nids;
        EXPECT_EQ(c.pSource->listDeviceParms(nids, c.arg == Arg::None ? nullptr : &context), c.bResult);
        EXPECT_EQ(std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize()), c.nids);
        if (c.text != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
        }
        if (c.bResult && c.arg != Arg::None) {
            EXPECT_EQ(config.m_Channels.GetSize(), channels.GetSize());
        }
    }
}

// Programming a logger for millivolt or multi-channel sensors sets the
// clock (the multi-channel source only when AutoSyncPelkClock is on), the
// intervals (0 for a logger that works for another device) and the channel
// program.
TEST_F(AnalogProgram, ProgrammingWritesClockIntervalsAndChannelProgram)
{
    struct {
        bool bMulti;
        BOOL bAutoSync;
        DWORD dwAttached;
        bool bClockWritten;
        const char* logMinutes;
        const char* sampleMinutes;
    } const cases[] = {
        {false, FALSE, 0, true, "1e", "05"},
        {true, TRUE, 0, true, "1e", "05"},
        {true, FALSE, 0, false, "1e", "05"},
        {true, TRUE, 1, true, "00", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "multi " << c.bMulti << " autosync " << c.bAutoSync << " attached "
                                          << c.dwAttached);
        CTestAnalogSource<CGenmVParmSrc> mvSource;
        CTestAnalogSource<CMulti420maParmSrc> multiSource;
        CLoggerAnalogParmSrc& src = c.bMulti ? static_cast<CLoggerAnalogParmSrc&>(multiSource)
                                             : static_cast<CLoggerAnalogParmSrc&>(mvSource);
        ASSERT_NO_FATAL_FAILURE(StartLogger(src, "ver=3/7"));
        shell.diag.clear();
        settings.Profile().m_bAutoSyncPelkClock = c.bAutoSync;
        C420maConfigPtrArray channels;
        channels.Add(NewChannel(kLevel, 1));
        channels.Add(NewChannel(kTempC, 9));
        channels.SetLogInterval(1800);
        channels.SetSampleInterval(300);
        channels.m_dwLoggerAttached = c.dwAttached;
        CCreateDevContext context;
        context.m_pDevConfig = &channels;
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &context)) << shell.diag;
        EXPECT_EQ(nids.GetSize(), 2);
        EXPECT_EQ(Received(53), c.bClockWritten);
        EXPECT_TRUE(shell.DiagHas(c.bClockWritten ? "Successfully sync. clock." : "Skip sync. clock."));
        EXPECT_EQ(Logger(36), (std::vector<std::string>{c.logMinutes}));
        EXPECT_EQ(Logger(43), (std::vector<std::string>{c.sampleMinutes}));
        EXPECT_FALSE(Ops(114).empty()) << "the channel program";
        EXPECT_EQ(src.GetKorvaneConfig()->m_dwLoggerAttached, c.dwAttached);
        EXPECT_EQ(src.GetLogDataQCount(), 2);
        sim.Stop();
    }
}

// The configuration write sends only what changed, in the order clock,
// rain counter, erase, intervals, and reads the device again after a
// change; a failed step leaves its request and fails the write while the
// others still run.
TEST_F(AnalogProgram, ConfigurationWriteSendsWhatChanged)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(multi, "ver=3/7", {"--fault", "nak@40"}));
    multi.Config().m_dLastReading = 12.5;
    CKorvaneConfig wanted;
    wanted.CopyFrom(multi.Config());
    CWrDevConfigContext context;
    context.m_pDevConfig = &wanted;

    // Nothing to do: no exchange at all.
    ASSERT_TRUE(multi.wrDevConfig(&context));
    EXPECT_TRUE(sim.Events().empty());

    // The rain counter alone.
    wanted.SetResetRain(TRUE);
    ASSERT_TRUE(multi.wrDevConfig(&context)) << shell.diag;
    EXPECT_EQ(Ops(33).size(), 1u);
    EXPECT_FALSE(wanted.IsResetRain());
    EXPECT_DOUBLE_EQ(multi.Config().m_dLastReading, 0.0);
    std::vector<int> commands = Commands();
    const auto rain = std::find(commands.begin(), commands.end(), 33);
    ASSERT_NE(rain, commands.end());
    EXPECT_NE(std::find(rain, commands.end(), 1), commands.end()) << "identified again after the change";

    // An erase the logger refuses, beside an interval change that it takes.
    wanted.SetEraseMemory(TRUE);
    wanted.SetLogInterval(3600);
    EXPECT_FALSE(multi.wrDevConfig(&context));
    EXPECT_TRUE(wanted.IsEraseMemory()) << "the request stays";
    EXPECT_EQ(Logger(36), (std::vector<std::string>{"3c"}));
    EXPECT_EQ(multi.Config().GetLogInterval(), 3600);
}

// The millivolt source takes a rain reset for a change but sends nothing
// for it; the generic 4-20 mA sensor does not look at it nor at the sample
// interval.
TEST_F(AnalogProgram, RainResetIsTheMultiChannelSourcesAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(millivolt, "ver=3/7"));
    loop.CopyPortInfo(millivolt.GetPortInfo());
    loop.SetCommOption(millivolt.GetCommOption());
    for (CLoggerAnalogParmSrc* pSource : {static_cast<CLoggerAnalogParmSrc*>(&millivolt),
                                         static_cast<CLoggerAnalogParmSrc*>(&loop)}) {
        SCOPED_TRACE(pSource->GetRuntimeClass()->m_lpszClassName);
        CKorvaneConfig wanted;
        wanted.CopyFrom(*pSource->GetKorvaneConfig());
        wanted.SetResetRain(TRUE);
        wanted.SetSampleInterval(60);
        CWrDevConfigContext context;
        context.m_pDevConfig = &wanted;
        ASSERT_TRUE(pSource->wrDevConfig(&context));
        EXPECT_TRUE(wanted.IsResetRain());
    }
    EXPECT_TRUE(Ops(33).empty());
    EXPECT_EQ(Logger(43), (std::vector<std::string>{"01"})) << "the millivolt source's sample interval only";
}

// Identification reads the rain settings of a rain channel; when they
// cannot be read the device counts as not answering and the clock is not
// read.
TEST_F(AnalogProgram, IdentificationReadsTheRainSettingsOfARainChannel)
{
    struct {
        std::vector<std::string> faults;
        BOOL bResult;
    } const cases[] = {{{}, TRUE}, {{"--fault", "nak@32"}, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bResult);
        CTestAnalogSource<CMulti420maParmSrc> src;
        ASSERT_NO_FATAL_FAILURE(StartLogger(src, "ver=3/7,raintips=25", c.faults));
        src.Config().m_Channels.m_dwRainRecord = 1;
        shell.diag.clear();
        ASSERT_TRUE(src.openCommChannel());
        EXPECT_EQ(src.PollDevice(), c.bResult) << shell.diag;
        src.closeCommChannel();
        EXPECT_TRUE(Received(32));
        EXPECT_EQ(shell.DiagHas("ReadRTC..."), c.bResult == TRUE);
        sim.Stop();
    }
}

} // namespace
