// The logger-family source against the simulated logger of
// tests/sim/orra_sim.py on a pseudo-terminal reached as a COM port:
// identification, the reads of intervals, elevation, clock and rain
// settings, the writers, and the detection of a new device. The
// simulator's "OP <command> <arguments>" events show what reached the
// logger.

#include "KorvaneParmSrcTestSupport.h"
#include "tests/drivers/base/TestParmAlarms.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace korvanesrctest;

constexpr int kKorvaneParmSrcDeviceComNumber = 59;

// A status window that keeps its message lines.
class CRecordingProgress : public CTestProgress {
public:
    void SetMsg(int nLine, LPCTSTR text) override { lines.push_back(std::to_string(nLine) + ":" + text); }
    std::vector<std::string> lines;
};

// Application settings registered before the source that reads them is made.
class CKorvaneParmSrcDeviceRegisteredSettings {
public:
    CKorvaneParmSrcDeviceRegisteredSettings() { SetSettingsServices(&set); }
    ~CKorvaneParmSrcDeviceRegisteredSettings() { SetSettingsServices(nullptr); }
    CSettingsSet set;
};

class KorvaneParmDevice : public ::testing::Test {
protected:
    KorvaneParmDevice()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
    }

    // Starts the simulator and gives the source its port and a direct hop.
    void Start(const std::vector<std::string>& simArgs)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/orra_sim.py", simArgs, error)) << error;
        port = std::make_unique<CScopedComPort>(kKorvaneParmSrcDeviceComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kKorvaneParmSrcDeviceComNumber - 1);
        info.SetBaudRate(9600);
        src.CopyPortInfo(info);
        src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    }

    void StartOpen(const std::vector<std::string>& simArgs)
    {
        ASSERT_NO_FATAL_FAILURE(Start(simArgs));
        ASSERT_TRUE(src.openCommChannel()) << shell.diag;
    }

    std::vector<std::string> Ops(int nCmd) const { return OrraOps(sim, nCmd); }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    void SetFirmware(WORD firmware, WORD build)
    {
        src.config.m_wFirmware = firmware;
        src.config.m_wBuild = build;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CKorvaneParmSrcDeviceRegisteredSettings settings;
    CTestParmAlarmFactory alarms;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    CTestKorvaneSource src;
};

TEST_F(KorvaneParmDevice, IdentificationFillsTheConfiguration)
{
    // Model 500 answers its firmware word in the last two bytes: 716.
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,id=4660,model=500,ver=204/2"}));
    WORD deviceID = 0;
    ASSERT_TRUE(src.PollDevIDEx(&deviceID, nullptr)) << shell.diag;
    EXPECT_EQ(deviceID, 4660);
    EXPECT_EQ(src.config.m_wModel, 500);
    EXPECT_EQ(src.config.m_wFirmware, 716);
    EXPECT_EQ(src.config.m_wHardwareRev, 0);
    EXPECT_TRUE(src.config.IsConfigValid());
    EXPECT_EQ(CountDiag("PollDevIDEx..."), 1);
    EXPECT_EQ(CountDiag("Retry..."), 0);
}

TEST_F(KorvaneParmDevice, SilentDeviceGetsThreeAttemptsUnlessCancelled)
{
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500", "--fault", "silence@1"}));
    // A Cancel ends the retries after the first attempt: it shows how many
    // identification requests one attempt sends.
    CRecordingProgress progress;
    progress.cancelled = true;
    EXPECT_FALSE(src.PollDevIDEx(nullptr, &progress));
    const size_t perAttempt = Ops(1).size();
    ASSERT_GT(perAttempt, 0u);
    EXPECT_EQ(CountDiag("Retry..."), 0);

    EXPECT_FALSE(src.PollDevice());
    EXPECT_EQ(Ops(1).size(), 4 * perAttempt) << "three attempts more";
    EXPECT_EQ(CountDiag("Retry..."), 2);
    EXPECT_FALSE(src.config.IsConfigValid());
    EXPECT_EQ(src.config.m_wModel, 0) << "nothing of a failed identification is kept";
}

TEST_F(KorvaneParmDevice, IntervalsAreReadInSecondsAfterFirmware71656)
{
    struct {
        WORD firmware;
        WORD build;
        bool seconds;
    } const cases[] = {{716, 56, false}, {716, 57, true}, {717, 0, true}, {600, 99, false}};
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firmware) + "." + std::to_string(c.build));
        const size_t before140 = Ops(140).size();
        const size_t before37 = Ops(37).size();
        const size_t before44 = Ops(44).size();
        SetFirmware(c.firmware, c.build);
        ASSERT_TRUE(src.rdDevIntervals(nullptr)) << shell.diag;
        // The simulator holds 60 s and 900 s, or 5 and 15 minutes.
        EXPECT_EQ(Ops(140).size() - before140, c.seconds ? 1u : 0u);
        EXPECT_EQ(Ops(37).size() - before37, c.seconds ? 0u : 1u);
        EXPECT_EQ(Ops(44).size() - before44, c.seconds ? 0u : 1u);
        EXPECT_EQ(src.config.m_dwSampleInterval, c.seconds ? 60u : 300u);
        EXPECT_EQ(src.config.m_dwLogInterval, 900u);
    }
}

TEST_F(KorvaneParmDevice, ElevationClockAndRainReadIntoTheConfiguration)
{
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500"}));
    SetFirmware(559, 0);
    EXPECT_FALSE(src.rdDevElevation(nullptr));
    EXPECT_TRUE(Ops(110).empty()) << "the elevation record came with firmware 560";
    SetFirmware(560, 0);
    ASSERT_TRUE(src.rdDevElevation(nullptr));
    EXPECT_EQ(src.config.m_nElevation, 1);
    EXPECT_FLOAT_EQ(src.config.m_fElevation, 12.5F);

    const time_t now = std::time(nullptr);
    ASSERT_TRUE(src.rdDevRTC(nullptr));
    EXPECT_LE(std::labs(static_cast<long>(src.config.m_DeviceTime.GetTime() - now)), 5L);

    // Ten tips of 0.2 mm: 2 mm, kept in inches.
    ASSERT_TRUE(src.rdRainParms());
    EXPECT_DOUBLE_EQ(src.config.m_dRainPerTip, 0.2);
    EXPECT_EQ(src.config.m_nRainUnit, CKorvaneConfig::RainUnitMillimetre);
    EXPECT_NEAR(src.config.m_dLastReading, 2.0 / 25.4, 1e-6);
    EXPECT_EQ(CountDiag("ReadElevation..."), 2);
    EXPECT_EQ(CountDiag("ReadRTC..."), 1);
}

TEST_F(KorvaneParmDevice, IntervalWritesCarryWholeMinutesInOneByte)
{
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500"}));
    CRecordingProgress progress;
    src.SetStatusWnd(&progress);
    ASSERT_TRUE(src.wrLogInterval(600));
    ASSERT_TRUE(src.wrSampleInterval(60));
    ASSERT_TRUE(src.wrLogInterval(255 * 60));
    EXPECT_EQ(Ops(36), (std::vector<std::string>{"0a", "ff"}));
    EXPECT_EQ(Ops(43), std::vector<std::string>{"01"});
    EXPECT_EQ(src.config.m_dwLogInterval, 255u * 60);
    EXPECT_EQ(src.config.m_dwSampleInterval, 60u);
    EXPECT_EQ(progress.lines.front(), "2:Write log interval...");
    src.SetStatusWnd(nullptr);
}

// A day is 1440 minutes; its low byte, 160, would set the logger to 160
// minutes. Such an interval is refused before anything is sent.
TEST_F(KorvaneParmDevice, IntervalsPastOneByteAreRefusedBeforeAnythingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500"}));
    src.config.m_dwLogInterval = 1800;
    src.config.m_dwSampleInterval = 600;
    EXPECT_FALSE(src.wrLogInterval(1440 * 60));
    EXPECT_FALSE(src.wrSampleInterval(256 * 60));
    EXPECT_FALSE(src.wrLogInterval(-60));
    ASSERT_TRUE(src.wrSampLogInterval(60, 600)) << "a sign the link works";
    EXPECT_TRUE(Ops(36).empty());
    EXPECT_TRUE(Ops(43).empty());
    EXPECT_EQ(src.config.m_dwLogInterval, 600u);
    EXPECT_EQ(src.config.m_dwSampleInterval, 60u);
    ASSERT_EQ(shell.boxes.size(), 3u);
    EXPECT_EQ(shell.boxes[0], "The log interval of 1440 minutes cannot be written to this device: it takes at most "
                              "255 minutes.");
    EXPECT_EQ(shell.boxes[1], "The sample interval of 256 minutes cannot be written to this device: it takes at "
                              "most 255 minutes.");
}

TEST_F(KorvaneParmDevice, WritersChangeTheConfigurationOnlyWhenTheLoggerConfirms)
{
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500", "--nak", "36=2e00", "--reply", "142=00"}));
    CRecordingProgress progress;
    src.SetStatusWnd(&progress);
    src.config.m_dwLogInterval = 1800;

    // A refused write is tried once more, then left.
    EXPECT_FALSE(src.wrLogInterval(600));
    EXPECT_EQ(Ops(36).size(), 2u);
    EXPECT_EQ(src.config.m_dwLogInterval, 1800u);
    EXPECT_EQ(progress.lines, (std::vector<std::string>{"2:Write log interval...", "2:Retry write log interval..."}));

    ASSERT_TRUE(src.wrSampLogInterval(120, 1200));
    EXPECT_TRUE(sim.HasEvent("SAMPLOGINTV 120 1200"));
    EXPECT_EQ(src.config.m_dwSampleInterval, 120u);
    EXPECT_EQ(src.config.m_dwLogInterval, 1200u);
    ASSERT_TRUE(src.clearSampLogInterval());
    EXPECT_EQ(Ops(140).back(), std::string(32, '0'));
    EXPECT_EQ(src.config.m_dwSampleInterval, 0u);
    EXPECT_EQ(src.config.m_dwLogInterval, 0u);

    ASSERT_TRUE(src.wrLogMemMode(1));
    EXPECT_EQ(Ops(142).back(), "01");
    EXPECT_EQ(src.config.m_dwLogMemoryMode, 1u);
    ASSERT_TRUE(src.wrLogMode(1, "T\\r"));
    EXPECT_EQ(src.config.m_dwLogMode, 1u);
    EXPECT_EQ(src.config.m_strLogModeText, CString("T\\r"));
    src.SetStatusWnd(nullptr);
}

TEST_F(KorvaneParmDevice, GOESOutputNeedsFirmware71670)
{
    ASSERT_NO_FATAL_FAILURE(StartOpen({"--device", "addr=1,model=500"}));
    SetFirmware(716, 69);
    EXPECT_FALSE(src.wrGOESConfig(TRUE, FALSE, 1, 2, 3, 60, 30));
    EXPECT_TRUE(shell.Showed("GOES sattelite output is only available in firmware 7.16.70 or later."));
    EXPECT_TRUE(src.wrGOESConfig(FALSE, FALSE, 1, 2, 3, 60, 30));
    EXPECT_TRUE(shell.DiagHas("Old firmware, skip setting GOES output."));
    EXPECT_TRUE(Ops(186).empty());
    EXPECT_EQ(src.config.m_Channels.m_dwGOESInterval, 60u) << "the default stays";

    SetFirmware(716, 70);
    ASSERT_TRUE(src.wrGOESConfig(TRUE, TRUE, 1, 2, 3, 15, 30));
    // Enable and omit-ID bits with format 1; decimals; port 2 with 0x18.
    EXPECT_EQ(Ops(186), std::vector<std::string>{"07031a"});
    EXPECT_EQ(Ops(193), std::vector<std::string>{"840300001e000000"});
    const C420maConfigPtrArray& sensors = src.config.m_Channels;
    EXPECT_EQ(sensors.m_dwGOESEnable, 1u);
    EXPECT_EQ(sensors.m_dwGOESOmitFormatID, 1u);
    EXPECT_EQ(sensors.m_dwGOESFormat, 1u);
    EXPECT_EQ(sensors.m_dwGOESPort, 2u);
    EXPECT_EQ(sensors.m_dwGOESDecimals, 3u);
    EXPECT_EQ(sensors.m_dwGOESInterval, 15u);
    EXPECT_EQ(sensors.m_dwGOESOffset, 30u);
}

TEST_F(KorvaneParmDevice, DetectionListsTheDeviceAndItsDerivedParameters)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=500,ver=204/2"}));
    const DWORD kRatioInput = MakeParmNID(37, 0);
    const DWORD kRatioBase = MakeParmNID(41, 3);
    src.offered = {kRatioInput, kRatioBase};
    CCreateDevContext context;
    context.m_ParmProps.Add(new CParmProp); // replaced
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &context)) << shell.diag;
    EXPECT_EQ(Values(nids), src.offered);
    EXPECT_EQ(Values(src.GetDevNIDList()), (std::vector<DWORD>{kRatioInput, kRatioBase, 0x1E00000}));
    std::vector<DWORD> props;
    for (int i = 0; i < context.m_ParmProps.GetSize(); ++i) {
        props.push_back(context.m_ParmProps.GetAt(i)->m_dwNID);
        EXPECT_EQ(context.m_ParmProps.GetAt(i)->m_nFlag, 0);
    }
    EXPECT_EQ(props, (std::vector<DWORD>{kRatioInput, kRatioBase, 0x1E00000}));
    EXPECT_EQ(src.GetParmRefs().GetSize(), 0) << "the references come with the parameter list";
    EXPECT_EQ(src.config.m_wFirmware, 716);
    EXPECT_EQ(src.programCalls, 1);
    EXPECT_FALSE(src.isCommChannelOpen());
    // The wait cursor shows while the logger is asked, and not after.
    EXPECT_EQ(src.waitHoldsAtProgram, 1);
    EXPECT_EQ(shell.waitBegins, 1);
    EXPECT_EQ(shell.waitHolds, 0);

    // A logger that will not take its program leaves no device NIDs.
    src.programResult = FALSE;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &context));
    EXPECT_TRUE(shell.DiagHas("CKorvaneParmSrc::detectDeviceParmList() - Fail setting log interval."));
    EXPECT_EQ(src.GetDevNIDList().GetSize(), 0);
    EXPECT_FALSE(src.isCommChannelOpen());
    EXPECT_EQ(shell.waitBegins, 2);
    EXPECT_EQ(shell.waitHolds, 0);

    EXPECT_FALSE(src.detectDeviceParmList(nids, nullptr));
    EXPECT_TRUE(shell.DiagHas("CKorvaneParmSrc::detectDeviceParmList() - NULL CreateDevContext arg."));
    EXPECT_EQ(shell.waitHolds, 0);
    EXPECT_TRUE(src.detectDevicePresent());
    EXPECT_TRUE(src.RdDevIDAndConfig());
    EXPECT_FALSE(src.isCommChannelOpen());
}

// An SDI-12 weather sensor that is not the one the channel expects stops
// the detection before the logger is asked anything else.
TEST_F(KorvaneParmDevice, DetectionStopsWhenAnSDI12SensorCannotBeSetUp)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=500"}));
    C420maConfigPtrArray sensors;
    auto* pPlain = new C420maConfig;
    pPlain->m_nType = C420maConfig::TypeSDI12;
    sensors.Add(pPlain);
    auto* pWeather = new C420maConfig;
    pWeather->m_nType = C420maConfig::TypeSDI12;
    pWeather->m_dwSDI12Kind = 9;
    sensors.Add(pWeather);
    CCreateDevContext context;
    context.m_pDevConfig = &sensors;
    CDWordArray nids;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &context));
    EXPECT_FALSE(Ops(240).empty());
    EXPECT_TRUE(Ops(1).empty());
    EXPECT_EQ(src.listCalls, 0);
    EXPECT_TRUE(shell.Showed("Sensor is not WXT510/520/530 or WMT50."));
    EXPECT_FALSE(src.isCommChannelOpen());

    // Set up once already: nothing is asked again.
    pWeather->m_dwSetupDone = 1;
    const size_t asked = Ops(240).size();
    EXPECT_TRUE(src.detectDeviceParmList(nids, &context)) << shell.diag;
    EXPECT_EQ(Ops(240).size(), asked);
}

// A source whose protocol object is gone, as a subclass may leave it.
class CPortlessSource : public CTestKorvaneSource {
public:
    CPortlessSource() { m_pComm.reset(); }
};

TEST_F(KorvaneParmDevice, WithoutAProtocolObjectEveryChannelOperationRefusesAndSaysWhich)
{
    CPortlessSource portless;
    CCreateDevContext context;
    CDWordArray nids;
    const struct {
        const char* operation;
        std::function<BOOL()> call;
    } cases[] = {
        {"initializeIODevice", [&] { return portless.initializeIODevice(); }},
        {"detectDevicePresent", [&] { return portless.detectDevicePresent(); }},
        {"RdDevIDAndConfig", [&] { return portless.RdDevIDAndConfig(); }},
        {"detectDeviceParmList", [&] { return portless.detectDeviceParmList(nids, &context); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.operation;
        EXPECT_EQ(CountDiag(std::string("CKorvaneParmSrc::") + c.operation + "() - NULL PORT."), 1) << c.operation;
    }
    EXPECT_EQ(portless.listCalls, 0);
}

} // namespace

namespace {

// The protocol object is made when first used: the port settings handed
// over before then reach it as they were handed over, later ones at once.
TEST_F(KorvaneParmDevice, PortSettingsHandedOverBeforeTheProtocolObjectIsMadeReachIt)
{
    CTestKorvaneSource source;
    source.GetPortInfo().SetPortIndex(5);
    source.GetPortInfo().SetBaudRate(19200);
    ASSERT_TRUE(source.initializeIODevice());
    // Changed on the source, not handed over: the object keeps what was.
    source.GetPortInfo().SetBaudRate(9600);
    CCommOrra* pLink = source.GetOrraComm();
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->GetPortInfo().GetPortIndex(), 5);
    EXPECT_EQ(pLink->GetPortInfo().GetBaudRate(), 19200);
    ASSERT_TRUE(source.initializeIODevice());
    EXPECT_EQ(source.GetOrraComm(), pLink);
    EXPECT_EQ(pLink->GetPortInfo().GetBaudRate(), 9600);
}

} // namespace
