// Live readings of the Orra smart sensors (tests/sim/orra_sim.py): the
// Orra630's current values and probe calibration with the dialog answered
// by a scripted input, and an Orra230 wired to a logger writing its PI file.
// Wire arguments are held against Python's struct, PI times against GNU
// date and the shared PI file is read back by Python's csv module.

#include "OrraSourceTestSupport.h"
#include "PelkSourceTestSupport.h"

#include "drivers/base/CCalDevContext.h"

#include "model/CKVParm.h"
#include "settings/CPersistProfile.h"
#include "tests/support/SystemPython.h"

#include <cstdio>

namespace {

using namespace orratest;

constexpr long kStamp = 1700000100;

// The standard output of a command, without its last line end.
std::string CommandOutput(const std::string& command)
{
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

class OrraLive : public OrraSourceTest {
protected:
    pelksrctest::CScriptedValueInput input;
};

// ---- current values

TEST_F(OrraLive, LiveValuesGoToProbe1sParametersOfAStandardSensor)
{
    COrra630ParmSrc src;
    Configure(src, 630, 3, DONIDs(2));
    // The temperature is wanted in degrees F.
    src.GetParmRefs().GetAt(0)->SetNID(0x30001);
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630,doprobes=3500:812:905/2000:500:600"));
    ASSERT_TRUE(src.openCommChannel());
    const CTime when(static_cast<__time64_t>(kStamp));
    EXPECT_TRUE(src.AcquireRTData(when, 0)) << shell.diag;
    src.closeCommChannel();
    EXPECT_EQ(OrraOps(sim, 99), std::vector<std::string>{"0000"});
    const double expected[3] = {25.0 * 1.8 + 32, 8.12, 9.05};
    for (int p = 0; p < 3; ++p) {
        const CTimeStampData& current = src.GetParmData(p)->GetLastRec();
        EXPECT_EQ(current.GetTime().GetTime(), kStamp) << p;
        EXPECT_NEAR(current.GetValue(), expected[p], 1e-4) << p;
    }
    // Probe 2 and the battery keep what they had.
    for (int p = 3; p < 7; ++p)
        EXPECT_EQ(src.GetParmData(p)->GetLastRec().GetTime().GetTime(), 0) << p;
}

TEST_F(OrraLive, DiagnosticModeStoresTheRawValues)
{
    settingsSet.GetAppProfile().m_bDiagnosticMode = TRUE;
    COrra630ParmSrc src;
    Configure(src, 630, 3, DONIDs(1));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630"));
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_TRUE(src.AcquireRTData(CTime(static_cast<__time64_t>(kStamp)), 0)) << shell.diag;
    src.closeCommChannel();
    // The simulated sensor's raw words are 40000 and 1234; the second
    // stands for two values.
    EXPECT_EQ(OrraOps(sim, 17).size(), 1u);
    EXPECT_DOUBLE_EQ(src.GetParmData(0)->GetLastRec().GetValue(), 40000.0);
    EXPECT_DOUBLE_EQ(src.GetParmData(1)->GetLastRec().GetValue(), 1234.0);
    EXPECT_DOUBLE_EQ(src.GetParmData(2)->GetLastRec().GetValue(), 1234.0);
}

TEST_F(OrraLive, LiveValuesNeedAnOpenChannel)
{
    COrra630ParmSrc src;
    Configure(src, 630, 3, DONIDs(1));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630"));
    EXPECT_FALSE(src.AcquireRTData(CTime(static_cast<__time64_t>(kStamp)), 0));
    EXPECT_TRUE(shell.DiagHas("AcquireRTData() - communication channel not opened.")) << shell.diag;
    EXPECT_FALSE(sim.HasEvent("RX")) << Events();
}

// ---- calibration

struct CalCase {
    const char* name;
    int nProbes;
    int nParm;
    double dAnswer;
    int nCommand;
    // Python struct expression of the command's arguments.
    const char* pythonArgs;
    const char* prompt;
    double dMin;
    double dMax;
};

TEST_F(OrraLive, CalibrationSendsTheValueAndProbeAndRemembersTheValue)
{
    const CalCase cases[] = {
        {"% saturation of probe 1", 1, 1, 760.9, 18, "struct.pack('<HB', int(760.9), 0)",
         "Enter barometric pressure (mmHg) for probe 1", 352, 1000},
        {"mg/L of probe 1", 1, 2, 8.257, 19, "struct.pack('<HB', int(8.257 * 100), 0)", "Enter DO (mg/L) for probe 1", 2,
         50},
        {"% saturation of probe 3", 3, 7, 700.0, 18, "struct.pack('<HB', 700, 2)",
         "Enter barometric pressure (mmHg) for probe 3", 352, 1000},
        {"mg/L of probe 4", 4, 11, 12.5, 19, "struct.pack('<HB', 1250, 3)", "Enter DO (mg/L) for probe 4", 2, 50},
    };
    for (const CalCase& c : cases) {
        SCOPED_TRACE(c.name);
        input.asked.clear();
        CPersistProfile& persist = settingsSet.GetPersistProfile();
        persist.m_fBarommHg = 760.0f;
        persist.m_fDOmgpL = 8.5f;
        COrra630ParmSrc src;
        Configure(src, 630, 3, DONIDs(c.nProbes));
        ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630"));
        input.answer = c.dAnswer;
        CCalDevContext context;
        context.m_nParmIndex = c.nParm;
        CTestProgress window;
        context.m_pStatusWnd = &window;
        EXPECT_TRUE(src.Calibrate(&context)) << shell.diag;
        ASSERT_FALSE(window.shows.empty());
        EXPECT_TRUE(window.shows.front()) << "shown while the sensor is calibrated";
        EXPECT_FALSE(window.visible) << "and hidden again, as it was found";
        EXPECT_DOUBLE_EQ(context.m_dValue, c.dAnswer);
        const std::string wanted =
            CommandOutput(testpython::Command() + " -c \"import struct; print(" + c.pythonArgs + ".hex())\"");
        ASSERT_FALSE(wanted.empty());
        EXPECT_EQ(OrraOps(sim, c.nCommand), std::vector<std::string>{wanted});
        ASSERT_EQ(input.asked.size(), 1u);
        const CValueRequest& asked = input.asked.front();
        EXPECT_STREQ(asked.caption, "Calibrate DO");
        EXPECT_STREQ(asked.prompt, c.prompt);
        EXPECT_DOUBLE_EQ(asked.dMin, c.dMin);
        EXPECT_DOUBLE_EQ(asked.dMax, c.dMax);
        EXPECT_DOUBLE_EQ(asked.dInitial, c.nCommand == 18 ? 760.0 : 8.5);
        const float remembered = c.nCommand == 18 ? persist.m_fBarommHg : persist.m_fDOmgpL;
        EXPECT_FLOAT_EQ(remembered, static_cast<float>(c.dAnswer));
    }
}

// What stops a calibration: the remembered values stay as they were.
TEST_F(OrraLive, CalibrationThatDoesNotHappenChangesNothing)
{
    struct Case {
        const char* name;
        int nParm;
        bool bCancel;
        std::vector<std::string> simArgs;
        const char* box;
        bool bTraffic;
    };
    const Case cases[] = {
        {"temperature", 0, false, {}, "Unsupported parameter.", false},
        {"battery", 3, false, {}, "Unsupported parameter.", false},
        {"dialog cancelled", 1, true, {}, "", false},
        {"sensor refuses", 1, false, {"--nak", "18=0100"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        CPersistProfile& persist = settingsSet.GetPersistProfile();
        persist.m_fBarommHg = 760.0f;
        COrra630ParmSrc src;
        Configure(src, 630, 3, DONIDs(1));
        ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630", OrraLink::Pty, c.simArgs));
        input.cancel = c.bCancel;
        input.answer = 700.0;
        CCalDevContext context;
        context.m_nParmIndex = c.nParm;
        CTestProgress window;
        context.m_pStatusWnd = &window;
        EXPECT_FALSE(src.Calibrate(&context));
        EXPECT_FALSE(window.visible) << "a hidden window is hidden again";
        if (*c.box != '\0') {
            EXPECT_TRUE(shell.Showed(c.box));
        }
        EXPECT_EQ(sim.HasEvent("RX"), c.bTraffic) << Events();
        EXPECT_FLOAT_EQ(persist.m_fBarommHg, 760.0f);
        input.cancel = false;
    }
}

// ---- an Orra230 wired to a logger

class OrraPIFile : public OrraSourceTest {
protected:
    // The sensor reached through the logger's port, with the device id.
    void SetUpAttached(COrra230ParmSrc& src, WORD wDeviceID)
    {
        Configure(src, 230, 3, {0x30000});
        src.SetDeviceID(wDeviceID);
        src.GetKorvaneConfig()->SetLoggerAttached(TRUE);
        StartSensor(src, "model=230", OrraLink::BehindLogger);
    }

    static std::string GnuDate(long stamp)
    {
        return CommandOutput("TZ=UTC date -d @" + std::to_string(stamp) + " +'%m/%d/%Y %-I:%M %p'");
    }

    static std::string ReadAll(const std::string& path) { return CParmTempHome::ReadFile(path); }
};

TEST_F(OrraPIFile, EachSensorAppendsItsReadingsToItsOwnFile)
{
    COrra230ParmSrc src;
    ASSERT_NO_FATAL_FAILURE(SetUpAttached(src, 12));
    const std::string path = static_cast<LPCTSTR>(src.GetPIFilePath());
    EXPECT_EQ(path, home.Path() + "~tmp/_PIFile12.csv");
    std::string expected;
    for (long stamp : {kStamp, kStamp + 43200 + 300}) {
        CTime times[1] = {CTime(static_cast<__time64_t>(stamp))};
        ASSERT_TRUE(src.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag << Events();
        expected += GnuDate(stamp) + ",24.50\r\n";
        // The reading reached the parameter's data at the caller's time.
        const CTimeStampData newest = src.GetParmData(0)->GetSample(-1);
        EXPECT_EQ(newest.GetTime().GetTime(), stamp);
        EXPECT_DOUBLE_EQ(newest.GetValue(), 24.5);
    }
    EXPECT_EQ(ReadAll(path), expected);
    EXPECT_EQ(OrraOps(sim, 98).size(), 2u);
}

TEST_F(OrraPIFile, SharedFileGetsOneRowPerRoundBegunByDevice1)
{
    CAppProfile& profile = settingsSet.GetAppProfile();
    profile.m_strPIFile = "shared.csv";
    profile.m_bUseOnePIFile = TRUE;
    COrra230ParmSrc first;
    COrra230ParmSrc second;
    ASSERT_NO_FATAL_FAILURE(SetUpAttached(first, 1));
    Configure(second, 230, 3, {0x30000});
    second.SetDeviceID(7);
    second.GetKorvaneConfig()->SetLoggerAttached(TRUE);
    second.CopyPortInfo(first.GetPortInfo());
    second.SetCommOption(first.GetCommOption());
    const std::string path = static_cast<LPCTSTR>(first.GetPIFilePath());
    EXPECT_EQ(path, home.Path() + "~tmp/shared.csv");
    for (long stamp : {kStamp, kStamp + 900}) {
        CTime times[1] = {CTime(static_cast<__time64_t>(stamp))};
        ASSERT_TRUE(first.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
        ASSERT_TRUE(second.rdDeviceParmLogData(times, 0, 0, 0)) << shell.diag;
    }
    const std::string rows = CommandOutput(
        testpython::Command() + " -c \"import csv,sys; [print('|'.join(r)) for r in csv.reader(open(sys.argv[1], newline=''))]\" " +
        path);
    EXPECT_EQ(rows, "\n" + GnuDate(kStamp) + "|24.50|24.50\n" + GnuDate(kStamp + 900) + "|24.50|24.50");
}

TEST_F(OrraPIFile, UnreadableTemperatureWritesNothing)
{
    COrra230ParmSrc src;
    Configure(src, 230, 3, {0x30000});
    src.GetKorvaneConfig()->SetLoggerAttached(TRUE);
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=230", OrraLink::Pty, {"--nak", "98=0100"}));
    CTime times[1] = {CTime(static_cast<__time64_t>(kStamp))};
    EXPECT_FALSE(src.rdDeviceParmLogData(times, 0, 0, 0));
    EXPECT_TRUE(shell.DiagHas("COrra230ParmSrc::rdDeviceParmRTData() -  Error parsing data.")) << shell.diag;
    EXPECT_FALSE(std::filesystem::exists(static_cast<LPCTSTR>(src.GetPIFilePath())));
    EXPECT_EQ(src.GetParmData(0)->GetSample(-1).GetTime().GetTime(), 0);
}

} // namespace
