// Test Port of the analog and Modbus sensor sheets pressed as a user would,
// against the simulated logger on a pseudo-terminal: the test dialog of the
// sensor's kind opens on the logger's connection, the logger is asked for
// the input the page names, and the dialog's output shows what the logger
// answered. Refused page settings run no test at all.

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "setup/CKiv2_Setup420maWaveSensorSht.h"
#include "setup/CKiv2_SetupDumbSensorSht.h"
#include "setup/CKiv2_SetupModbusSensorPg.h"
#include "setup/CSwitchedPowerFields.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/setup/SensorSheetTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sensor_test_port_test {

using sensor_sheet_test::kLoggerNID;
using sensor_sheet_test::MakeAnalogEntry;
using sensor_sheet_test::MakeScalingParm;
using sensor_sheet_test::NID;
using sensor_sheet_test::Page;
using sensor_sheet_test::SensorSheetFixture;
using Pg = CKiv2_SetupDumbSensorPg;

// Microvolts of the sixteen single-ended inputs and of the eight input
// pairs, each different, so that a reading names the input it came from.
constexpr const char* kAnalogInputs =
    "analog=100000/200000/300000/400000/500000/1200000/700000/800000/"
    "900000/1000000/1100000/1300000/1400000/1500000/1600000/1700000";
constexpr const char* kDiffInputs = "diff=1000/2000/3000/4000/5000/2500000/7000/8000";

// A parameter with one argument per value, at the precision.
CKiv_DevParm* MakeArgParm(DWORD dwNID, int nConnType, int nDevAddr, const std::vector<float>& values, int nPrec)
{
    auto* pParm = new CKiv_DevParm(dwNID);
    pParm->m_nConnType = nConnType;
    pParm->m_nDevAddr = nDevAddr;
    for (float fValue : values) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_strLabel = "Coef";
        pArg->m_fValue = fValue;
        pArg->m_nPrec = nPrec;
        pArg->m_fMin = -1.0e9f;
        pArg->m_fMax = 1.0e9f;
        pParm->m_ArgList.Add(pArg);
    }
    return pParm;
}

CString UnitOf(DWORD dwNID)
{
    return GetParmDB().GetShortUnitName(dwNID);
}

// One test kind of the analog sheet: the sensor, what the user picks on the
// page, what the logger holds, and what must come of it.
struct KindCase {
    const char* name;
    std::function<void(CKiv_DevLibNode& entry)> make;
    int nChannelItem; // -1: the channel as the entry has it
    const char* resistor; // typed after the channel; nullptr: as it is
    const char* fields;
    const char* caption;
    const char* request; // the logger command the test must send
    std::vector<std::string> lines;
    bool bPasses;
};

class SensorTestPortTest : public SensorSheetFixture {
protected:
    // The simulated logger at address 1 with the device fields, reached
    // through the logger node's own port settings.
    void StartLogger(const std::string& fields)
    {
        std::string error;
        link.reset(); // one simulator owns the COM port at a time
        link = std::make_unique<CSimLink>();
        ASSERT_TRUE(link->Start({"--device", "addr=1," + fields}, error)) << error;
        link->FillPortInfo(logger.GetLibNode().GetCurPortInfo());
    }

    // Runs the analog sheet (or the wave gauge's) for a sensor being added:
    // the action sets up the page, then Test Port is pressed and the sheet
    // cancelled.
    template <class TSheet = CKiv2_SetupDumbSensorSht, class TPage = Pg>
    INT_PTR PressTestPort(CKiv_DevLibNode& work, const CKiv_DevLibNode& ref,
                          const std::function<void(CWnd& page)>& setUp,
                          std::vector<CScriptedResponder::WindowAction> dialogs)
    {
        return RunSheet<TSheet>(work, ref, 1, [&](CWnd& window) {
            // The windows Test Port opens come after the sheet's own.
            for (CScriptedResponder::WindowAction& dialog : dialogs)
                responder.ExpectWindow(std::move(dialog));
            setUp(Page(window));
            CUserInput::Press(Page(window), Pg::IDC_TEST_PORT);
            CUserInput::Press(window, IDCANCEL);
        }, TPage::IDS_TITLE, TPage::IDS_SUBTITLE);
    }

    // One kind case: the sensor on a new sheet, its input picked, Test
    // Port pressed; the dialog's caption, result and lines, and the
    // logger's request.
    void RunKindCase(const KindCase& c)
    {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode ref;
        CKiv_DevLibNode work;
        responder.ClearMessageBoxes();
        c.make(ref);
        work.CopyFrom(ref);
        ASSERT_NO_FATAL_FAILURE(StartLogger(c.fields));

        ConnectionTestSeen seen;
        const std::string picture = std::string("SensorTestPort-") + c.name + ".png";
        const INT_PTR nResult = PressTestPort(work, ref, [&](CWnd& page) {
            if (c.nChannelItem >= 0)
                CUserInput::Choose(page, Pg::IDC_CHANNEL, c.nChannelItem);
            if (c.resistor != nullptr)
                CUserInput::Type(page, Pg::IDC_RESISTOR, c.resistor);
        }, {ConnectionTestDialog(seen, picture.c_str())});

        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{});
        ASSERT_TRUE(seen.bOpened);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.result, c.bPasses ? "Test passed!" : "Test failed!") << seen.output << shell.diag;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(seen.HasLine(line)) << line << "\n" << seen.output;
        EXPECT_TRUE(link->sim.HasEvent(c.request)) << c.request;
    }

    std::unique_ptr<CSimLink> link;
};

const DWORD kLevelNID = NID(60, 0);
const DWORD kRainNID = NID(45, 0);
const DWORD kTempNID = NID(3, 0);

// The analog inputs, single-ended and differential, in both banks.
std::vector<KindCase> AnalogInputCases()
{
    return {
        {"se", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_4_20MA, DEVCONN_SE, 0, {MakeScalingParm(kLevelNID, DEVCONN_SE, 0)});
         },
         5, nullptr, kAnalogInputs, "Test Analog Sensor", "LOGGER 85 0501",
         {"Reading AD5...Done!", "   AD5 = 10.00 mA"}, true},
        {"se-high", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_SE, 0, {MakeScalingParm(kLevelNID, DEVCONN_SE, 0)});
         },
         11, nullptr, kAnalogInputs, "Test Analog Sensor", "LOGGER 85 0601",
         {"Reading AD11...Done!", "   AD11 = 1300.00 mV"}, true},
        {"de-low", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_DE, 0, {MakeScalingParm(kLevelNID, DEVCONN_DE, 0)});
         },
         3, nullptr, kDiffInputs, "Test Analog Sensor", "LOGGER 85 0580",
         {"Reading AD6-AD7...Done!", "   AD6-AD7 = 4.00 mV"}, true},
        {"de-high", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_DE, 0, {MakeScalingParm(kLevelNID, DEVCONN_DE, 0)});
         },
         5, nullptr, kDiffInputs, "Test Analog Sensor", "LOGGER 85 0680",
         {"Reading AD10-AD11...Done!", "   AD10-AD11 = 2500.00 mV"}, true},
        {"analog-pair", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_ANALOG, 0, {MakeScalingParm(kLevelNID, DEVCONN_ANALOG, 0)});
         },
         17, nullptr, kDiffInputs, "Test Analog Sensor", "LOGGER 85 0580",
         {"Reading AD2-AD3...Done!", "   AD2-AD3 = 2.00 mV"}, true},
        {"two-inputs", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_SE, 0,
                             {MakeScalingParm(kLevelNID, DEVCONN_SE, 9), MakeScalingParm(kTempNID, DEVCONN_SE, 2)});
         },
         -1, nullptr, kAnalogInputs, "Test Analog Sensor", "LOGGER 85 0601",
         {"Reading AD9...Done!", "   AD9 = 1000.00 mV", "Reading AD2...Done!", "   AD2 = 300.00 mV"}, true},
        // A new paired-channel sensor: the second channel reads the input
        // after the first channel's.
        {"paired", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_SE, 0,
                             {MakeScalingParm(NID(47, 0), DEVCONN_SE, 4), MakeScalingParm(NID(48, 0), DEVCONN_SE, 0)});
             e.m_nSubType = 3;
         },
         -1, nullptr, kAnalogInputs, "Test Analog Sensor", "LOGGER 85 0501",
         {"Reading AD4...Done!", "   AD4 = 500.00 mV", "Reading AD5...Done!", "   AD5 = 1200.00 mV"}, true},
    };
}

// The battery, the counters and the thermistors.
std::vector<KindCase> OtherKindCases()
{
    return {
        {"battery", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENMV, DEVCONN_VBAT, 0, {new CKiv_DevParm(kLevelNID)});
             e.m_DefParmList.GetAt(0)->m_nConnType = DEVCONN_VBAT;
         },
         -1, nullptr, "batt=12.1", "Test Pelk Battery", "LOGGER 97",
         {"Pelk battery voltage = 12.1 V", "Battery may not be fully charged"}, true},
        {"rain", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_RAIN, DEVCONN_RAINCOUNTER, 0,
                             {MakeArgParm(kRainNID, DEVCONN_RAINCOUNTER, 0, {0.01f}, 2)});
         },
         -1, nullptr, "tips=25", "Test Rain Gauge", "LOGGER 32",
         {"Number of tips = 25", "Total rain = 0.25 " + std::string(UnitOf(kRainNID).GetString())}, true},
        // An amount per tip without a precision, as the shipped rain gauge
        // has it: shown with two decimals, as the page shows the amount.
        {"rain-no-precision", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_RAIN, DEVCONN_RAINCOUNTER, 0,
                             {MakeArgParm(kRainNID, DEVCONN_RAINCOUNTER, 0, {0.01f}, 0)});
         },
         -1, nullptr, "tips=25", "Test Rain Gauge", "LOGGER 32",
         {"Number of tips = 25", "Total rain = 0.25 " + std::string(UnitOf(kRainNID).GetString())}, true},
        {"pulse", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_PULSECOUNT, DEVCONN_RAINCOUNTER, 0,
                             {MakeArgParm(kRainNID, DEVCONN_RAINCOUNTER, 0, {2.5f}, 1)});
         },
         -1, nullptr, "tips=40", "Test Pulse Count Sensor", "LOGGER 32",
         {"Number of pulse = 40", "Value = 100.0 " + std::string(UnitOf(kRainNID).GetString())}, true},
        {"thermistor", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_THERMISTER, DEVCONN_THERMISTER, 0,
                             {MakeArgParm(kTempNID, DEVCONN_THERMISTER, 24, {}, 0)});
         },
         1, nullptr, "tempc=3150", "Test 10K Thermister", "LOGGER 98 0019",
         {"Reading thermister temperature...Done!", "Temperature = 21.50 C"}, true},
        // On an analog input the logger's external circuit is read, with the
        // typed resistor (in tens of ohms) and the second value of 2000.
        {"thermistor-on-ad", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_THERMISTER, DEVCONN_THERMISTER, 0,
                             {MakeArgParm(kTempNID, DEVCONN_THERMISTER, 24, {}, 0)});
             e.m_Conn[2].m_nConnType = DEVCONN_SE;
         },
         7, "10000", "extckt=19.25", "Test 10K Thermister", "LOGGER 146 03e803d007",
         {"Reading thermister temperature...Done!", "Temperature = 19.25 C"}, true},
        {"thermistor-refused", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_THERMISTER, DEVCONN_THERMISTER, 0,
                             {MakeArgParm(kTempNID, DEVCONN_THERMISTER, 24, {}, 0)});
         },
         -1, nullptr, "batt=12.9", "Test 10K Thermister", "LOGGER 98 0018",
         {"Reading thermister temperature...Retrying...Failed!", "Test failed!"}, false},
        {"generic-thermistor", [](CKiv_DevLibNode& e) {
             MakeAnalogEntry(e, DEVTYPE_GENTHERMISTER, DEVCONN_THERMISTER, 0,
                             {MakeArgParm(kTempNID, DEVCONN_THERMISTER, 2, {1.0e-3f, 2.0e-4f, 3.0e-7f}, 3)});
         },
         -1, nullptr, "genthermc=18.5", "Test Generic Thermister", "LOGGER 157 02",
         {"Reading thermister temperature...Done!", "Temperature = 18.50 C"}, true},
    };
}

TEST_F(SensorTestPortTest, AnalogTestReadsTheChosenInput)
{
    for (const KindCase& c : AnalogInputCases())
        RunKindCase(c);
}

TEST_F(SensorTestPortTest, BatteryCounterAndThermistorTestsShowTheLoggersReading)
{
    for (const KindCase& c : OtherKindCases())
        RunKindCase(c);
}

// The reading is shown with what the page holds when Test Port is
// pressed, not with the entry as the sheet opened: the typed sense
// resistor of 240 ohm makes the 1200 mV of AD5 5 mA, and the typed 4 mA = 0,
// 20 mA = 200 scaling makes that 12.50. The switched power is on around
// the reading.
TEST_F(SensorTestPortTest, AnalogReadingUsesThePagesResistorAndScaling)
{
    CKiv_DevLibNode ref;
    CKiv_DevLibNode work;
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 0, {MakeScalingParm(kLevelNID, DEVCONN_SE, 5)});
    ref.m_nPwrChannel = 1;
    ref.m_nPwrDuration = 1;
    work.CopyFrom(ref);
    ASSERT_NO_FATAL_FAILURE(StartLogger(kAnalogInputs));

    ConnectionTestSeen seen;
    PressTestPort(work, ref, [](CWnd& page) {
        CUserInput::Press(page, Pg::IDC_DETAIL);
        CUserInput::Type(page, Pg::IDC_RESISTOR, "240");
        CUserInput::Type(page, Pg::IDC_ENG2, "200");
    }, {ConnectionTestDialog(seen, "SensorTestPort-scaled.png")});
    ASSERT_TRUE(seen.bOpened);
    EXPECT_EQ(seen.result, "Test passed!") << seen.output;
    const CString name = GetParmDB().GetNIDGroupName(kLevelNID);
    const CString unit = GetParmDB().GetNIDItemName(kLevelNID);
    const std::string scaled = "   " + std::string(name.GetString()) + " = 12.50 " + unit.GetString();
    EXPECT_TRUE(seen.HasLine("   AD5 = 5.00 mA")) << seen.output;
    EXPECT_TRUE(seen.HasLine(scaled)) << scaled << "\n" << seen.output;
    EXPECT_TRUE(seen.HasLine("Turn ON exitation voltage...Done!")) << seen.output;
    EXPECT_TRUE(seen.HasLine("Turn OFF exitation voltage...Done!")) << seen.output;
    EXPECT_TRUE(link->sim.HasEvent("SWITCHPWR 1 000101"));
    EXPECT_TRUE(link->sim.HasEvent("SWITCHPWR 1 000001"));
}

// A wave gauge's parameters are all read from the input chosen for the
// first: the gauge on AD7 reads AD7 for each of them, whatever input the
// entry gave the later ones.
TEST_F(SensorTestPortTest, WaveGaugeReadsEveryParameterFromTheFirstsInput)
{
    CKiv_DevLibNode ref;
    CKiv_DevLibNode work;
    MakeAnalogEntry(ref, DEVTYPE_420MAWAVE, DEVCONN_SE, 0,
                    {MakeScalingParm(kLevelNID, DEVCONN_SE, 0), MakeScalingParm(kTempNID, DEVCONN_SE, 0)});
    work.CopyFrom(ref);
    ASSERT_NO_FATAL_FAILURE(StartLogger(kAnalogInputs));

    ConnectionTestSeen seen;
    PressTestPort<CKiv2_Setup420maWaveSensorSht, CKiv2_Setup420maWaveSensorPg>(work, ref, [](CWnd& page) {
        CUserInput::Choose(page, Pg::IDC_CHANNEL, 7);
    }, {ConnectionTestDialog(seen, "SensorTestPort-wave-gauge.png")});
    ASSERT_TRUE(seen.bOpened);
    EXPECT_EQ(seen.caption, "Test Analog Sensor");
    EXPECT_EQ(seen.result, "Test passed!") << seen.output;
    EXPECT_EQ(seen.output.find("Reading AD0"), std::string::npos) << seen.output;
    const std::string reading = "Reading AD7...Done!\n   AD7 = 6.67 mA\n";
    const size_t first = seen.output.find(reading);
    ASSERT_NE(first, std::string::npos) << seen.output;
    EXPECT_NE(seen.output.find(reading, first + 1), std::string::npos) << seen.output;
}

// Page settings that do not pass show the page's message, and no test
// dialog opens: the logger hears nothing.
TEST_F(SensorTestPortTest, RefusedPageSettingsRunNoTest)
{
    struct Case {
        int nField;
        const char* text;
        int nPowerType; // -1: as the entry has it
        const char* message;
    };
    const Case cases[] = {
        {Pg::IDC_RESISTOR, "abc", -1, "Bad resistor value."},
        {Pg::IDC_RESISTOR, "0.5", -1, "Bad resistor value."},
        {CSwitchedPowerFields::IDC_POWER_DURATION, "0", 1, "Zero SW Pwr duration."},
        // The data exchange's own range check comes first.
        {CSwitchedPowerFields::IDC_POWER_DURATION, "256", -1, "Please enter an integer between 0 and 255."},
    };
    ASSERT_NO_FATAL_FAILURE(StartLogger(kAnalogInputs));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CKiv_DevLibNode ref;
        CKiv_DevLibNode work;
        responder.ClearMessageBoxes();
        MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 0, {MakeScalingParm(kLevelNID, DEVCONN_SE, 0)});
        work.CopyFrom(ref);
        const INT_PTR nResult = PressTestPort(work, ref, [&](CWnd& page) {
            CUserInput::Press(page, Pg::IDC_DETAIL);
            CUserInput::Type(page, c.nField, c.text);
            if (c.nPowerType >= 0)
                CUserInput::Choose(page, CSwitchedPowerFields::IDC_POWER_TYPE, c.nPowerType);
        }, {});
        EXPECT_EQ(nResult, IDCANCEL);
        ASSERT_EQ(responder.MessageTexts().size(), 1u);
        EXPECT_EQ(responder.MessageTexts().front(), c.message);
    }
    EXPECT_TRUE(link->sim.Events().empty()) << link->sim.Events().front();
}

// A Modbus sensor entry on the logger's RS-485 port with its seven
// Modbus settings.
void MakeModbusEntry(CKiv_DevLibNode& entry)
{
    entry.m_dwNID = 0x001D0099;
    entry.m_nType = DEVTYPE_MODBUS;
    entry.m_strModel = "Modbus";
    entry.m_nParmListType = 1;
    entry.GetDefParmList().Add(new CKiv_DevParm(kLevelNID));
    entry.m_Conn[1].m_nConnType = DEVCONN_RS485;
    entry.GetCurConn().CopyFrom(entry.m_Conn[1]);
    entry.GetCurConn().m_nDevAddr = 6; // RS-485
    const char* labels[] = {"Baud", "Frame", "Modbus address", "Base register", "Read command", "Time-out (ms)",
                            "Data type"};
    const float values[] = {0, 1, 1, 0, 0, 1000, 2};
    for (size_t i = 0; i < std::size(labels); ++i) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_strLabel = labels[i];
        pArg->m_fValue = values[i];
        pArg->m_fMax = 65535;
        pArg->m_nType = i == 2 || i == 3 || i == 5 ? ARG_NUMERIC : ARG_LIST;
        entry.GetArgList().Add(pArg);
    }
}

// The Modbus sheet of a sensor already on a port: Test Port opens the
// logger's connection and ends there. The sensor itself is not asked, so
// a direct link passes once its port opens, and fails when it cannot.
TEST_F(SensorTestPortTest, ModbusTestEndsOnceTheLoggerIsReached)
{
    using ModbusPg = CKiv2_SetupModbusBasePg;
    for (bool bLoggerThere : {true, false}) {
        SCOPED_TRACE(bLoggerThere ? "logger there" : "no logger");
        CKiv_DevLibNode ref;
        CKiv_DevLibNode work;
        MakeModbusEntry(work);
        ref.CopyFrom(work);
        responder.ClearMessageBoxes();
        link.reset();
        if (bLoggerThere)
            ASSERT_NO_FATAL_FAILURE(StartLogger("batt=12.9"));
        else
            CSimLink().FillPortInfo(logger.GetLibNode().GetCurPortInfo()); // a COM port nobody serves

        ConnectionTestSeen seen;
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Press(Page(window), ModbusPg::IDC_TEST_PORT);
            CUserInput::Press(window, IDCANCEL);
        });
        responder.ExpectWindow(ConnectionTestDialog(seen, bLoggerThere ? "SensorTestPort-modbus.png"
                                                                       : "SensorTestPort-modbus-no-logger.png"));
        SetupShtArgs args;
        args.pLoggerNode = &logger;
        args.pWorkLibNode = &work;
        args.pRefLibNode = &ref;
        EXPECT_EQ(RunSensorSetupSheet(SensorSheetKind::kModbus, args, 0), IDCANCEL);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{});
        ASSERT_TRUE(seen.bOpened);
        EXPECT_EQ(seen.caption, "Test Modbus Sensor");
        EXPECT_EQ(seen.result, bLoggerThere ? "Test passed!" : "Test failed!") << seen.output;
    }
}

} // namespace sensor_test_port_test
