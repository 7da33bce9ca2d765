// The logger connection test run state by state against the simulated
// logger: over a pseudo-terminal, a TCP socket, a dialled modem and a relay
// logger, each test step with its readings and the ways it fails. Every run
// ends with "Test passed!" or "Test failed!" and the port released.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/DevLibCodes.h"
#include "model/PelkConnectionTest.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = CPelkConnectionTest::EKind;

class CRecordingOutput : public CPelkTestOutput {
public:
    void AddLine(LPCTSTR text) override { history.AddLine(text); }
    void AppendToLine(LPCTSTR text) override { history.AppendToLine(text); }
    void SetTextColor(DWORD rgb) override { colors.push_back(rgb); }

    CRecordingHistory history;
    std::vector<DWORD> colors;
};

struct CHop {
    int type;
    const char* number;
    int portNo = 1;
};

CKiv_DevParm* AddParm(CKiv_DevLibNode& entry, int nConnType, int nDevAddr, std::vector<float> args, int nPrec = 2)
{
    auto* pParm = new CKiv_DevParm(0x30000);
    pParm->m_nConnType = nConnType;
    pParm->m_nDevAddr = nDevAddr;
    for (float value : args) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_fValue = value;
        pArg->m_nPrec = nPrec;
        pParm->m_ArgList.Add(pArg);
    }
    entry.m_DefParmList.Add(pParm);
    return pParm;
}

class PelkConnectionTestTest : public ::testing::Test {
protected:
    // Starts the simulator with the arguments, builds the chain (a direct
    // link unless given) and runs the test of the kind to its end.
    void Run(int nKind, const std::vector<std::string>& simArgs, std::vector<CHop> hops = {{CONN_DIRECT, ""}},
             CKiv_DevLibNode* pEntry = nullptr)
    {
        std::string error;
        ASSERT_TRUE(m_link.Start(simArgs, error)) << error;
        m_link.FillPortInfo(m_info);
        m_info.SetIPAddr("");
        // A new option holds a direct hop of its own.
        while (m_chain.GetConnectionCount() > 0)
            m_chain.RemoveConnection(0);
        for (const CHop& hop : hops) {
            auto* pHop = new CCommConnection(hop.type);
            pHop->SetNumber(hop.number);
            pHop->SetPortNo(hop.portNo);
            if (pHop->IsTcp())
                pHop->SetIPPort(m_link.sim.TcpPort());
            m_chain.AddConnection(pHop);
        }
        m_chain.SetModemType("Hayes Compatible");
        m_chain.SetTimeout(2);
        m_test = std::make_unique<CPelkConnectionTest>(nKind, &m_chain, m_info, pEntry, m_output);
        m_test->Start();
        // Every state moves on or finishes, so a test ends within its states.
        for (int i = 0; i < 8 && !m_test->IsFinished(); ++i)
            m_test->RunState();
        ASSERT_TRUE(m_test->IsFinished()) << Text();
        EXPECT_EQ(CCommBase::GetPortOwner(CSimLink::ComNumber - 1), nullptr);
        EXPECT_FALSE(m_test->GetComm().IsOpen());
    }

    // Back to no simulator, no chain and no output, for the next case.
    void Reset()
    {
        m_test.reset();
        m_link.sim.Stop();
        m_link.comPort.reset();
        m_output = CRecordingOutput();
    }

    bool Passed() const { return m_test->GetResult() == CPelkConnectionTest::RESULT_PASSED; }
    bool Has(const std::string& line) const { return m_output.history.Has(line); }
    std::string Text() const { return m_output.history.Text(); }
    const std::string& LastLine() const { return m_output.history.lines.back(); }

    static std::vector<std::string> ModemArgs(std::vector<std::string> more)
    {
        std::vector<std::string> args{"--modem", "--guard-ms", std::to_string(CKorvaneTestShell::SimGuardMs),
                                      "--connect-ms", "150"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    CKorvaneTestShell m_shell;
    CSimLink m_link;
    CCommOption m_chain;
    CCommPortInfo m_info;
    CRecordingOutput m_output;
    std::unique_ptr<CPelkConnectionTest> m_test;
};

} // namespace

TEST_F(PelkConnectionTestTest, LoggerOnADirectLinkPassesWithItsIdentityClockAndBattery)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, {"--device", "addr=1,id=501,model=612,ver=7/3,batt=12.9"}));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_EQ(m_output.history.lines.front(), "Opening COM57...Done!");
    EXPECT_TRUE(Has("Retrieving Pelk ID...Done!")) << Text();
    EXPECT_TRUE(Has("   Pelk ID=501; Address=1"));
    EXPECT_TRUE(Has("   Pelk Firmware=612.3; Hardware=7")) << Text();
    EXPECT_TRUE(Has("Retrieving Pelk RTC...Done!"));
    EXPECT_TRUE(Has("   Main battery=12.9V; RTC battery=3.0V"));
    EXPECT_EQ(LastLine(), "Test passed!");
    EXPECT_EQ(m_output.colors, std::vector<DWORD>{CPelkConnectionTest::PassedColor});
    // A direct hop needs no action: line 2 is empty and has no mark.
    EXPECT_EQ(m_test->GetLine(0), "COM port opened");
    EXPECT_EQ(m_test->GetLine(1), "");
    EXPECT_EQ(m_test->GetMark(1), CPelkConnectionTest::MARK_NONE);
    EXPECT_EQ(m_test->GetLine(2), "Pelk information retrieved");
    EXPECT_EQ(m_test->GetMark(2), CPelkConnectionTest::MARK_CHECK);
    EXPECT_EQ(m_test->GetLine(3), "Connection closed");
    EXPECT_EQ(m_test->GetMark(3), CPelkConnectionTest::MARK_CHECK);
}

TEST_F(PelkConnectionTestTest, OlderLoggerModelReportsOnlyTheMainBattery)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, {"--device", "addr=1,model=568,batt=12.2"}));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_TRUE(Has("   Main battery=12.2V")) << Text();
}

TEST_F(PelkConnectionTestTest, TcpFirstHopFillsThePortSettingsAndOpensASocket)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, {"--tcp", "--device", "addr=2,id=502"},
                                {{CONN_CELL_TCP, "127.0.0.1", 2}}));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_EQ(m_info.GetIPAddr(), "127.0.0.1");
    EXPECT_EQ(m_info.GetIPPort(), m_link.sim.TcpPort());
    EXPECT_EQ(m_output.history.lines.front(),
              "Opening socket to 127.0.0.1:" + std::to_string(m_link.sim.TcpPort()) + "...Done!");
    EXPECT_EQ(m_test->GetLine(0), "Socket opened");
    EXPECT_EQ(m_test->GetLine(1), "7330-Pelk connection established");
    EXPECT_TRUE(Has("   Pelk ID=502; Address=2")) << Text();
}

TEST_F(PelkConnectionTestTest, RouteHopSendsTheCommandsToTheLoggerBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, {"--device", "addr=3", "--device", "addr=7,behind=3/2,id=707"},
                                {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, "3 2", 7}}));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_TRUE(Has("Opened addr '3' port '2...")) << Text();
    EXPECT_TRUE(Has("   Pelk ID=707; Address=7"));
    EXPECT_EQ(m_test->GetLoggerAddress(), 7);
    EXPECT_TRUE(m_link.sim.HasEvent("ROUTE 3 close"));
}

TEST_F(PelkConnectionTestTest, RouteWithoutIntegersIsReportedAndTriesLoggerOnePortZero)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, {"--device", "addr=5"}, {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, "abc"}}));
    EXPECT_TRUE(Has("Fail to parse Pelk address/port string 'abc'")) << Text();
    EXPECT_TRUE(Has("Opening addr '1' port '0..."));
    EXPECT_FALSE(Passed());
    EXPECT_EQ(m_test->GetMark(1), CPelkConnectionTest::MARK_CROSS);
    EXPECT_EQ(LastLine(), "Test failed!");
}

TEST_F(PelkConnectionTestTest, ModemDialAndRouteAreHungUpAfterTheStep)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER,
                                ModemArgs({"--device", "addr=5", "--device", "addr=7,behind=5/2,id=707"}),
                                {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}, {CONN_PELK_ROUTE, "5 2", 7}}));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_TRUE(Has("Dialing 5551234...CONNECT"));
    EXPECT_TRUE(Has("   Pelk ID=707; Address=7"));
    EXPECT_TRUE(Has("Hanging up modem...Done!"));
    EXPECT_TRUE(m_link.sim.WaitEvent("HANGUP", CSimLink::EventWaitMs));
}

// A hop that fails after an earlier one dialled: the modem is hung up, not
// left connected behind the closed port.
TEST_F(PelkConnectionTestTest, FailingRouteBehindADialledModemHangsItUp)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, ModemArgs({"--device", "addr=1"}),
                                {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}, {CONN_PELK_ROUTE, "6 2"}}));
    EXPECT_FALSE(Passed());
    EXPECT_TRUE(m_link.sim.WaitEvent("HANGUP", CSimLink::EventWaitMs)) << Text();
    EXPECT_TRUE(Has("Hanging up modem...Done!"));
    EXPECT_EQ(m_test->GetMark(1), CPelkConnectionTest::MARK_CROSS);
    EXPECT_EQ(LastLine(), "Test failed!");
}

TEST_F(PelkConnectionTestTest, FailingHopsEndTheTestWithTheirLine)
{
    struct Case {
        std::vector<std::string> simArgs;
        std::vector<CHop> hops;
        std::string line;
    };
    const std::vector<Case> cases = {
        {ModemArgs({"--dial", "777=BUSY"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "777"}}, "Dialing 777...LINE BUSY"},
        {ModemArgs({"--modem-dead"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "555"}},
         "Reinitializing MODEM...Failed!"},
        {{"--device", "addr=1"}, {{CONN_DIRECT, ""}, {CONN_RADIO_7340, ""}}, "Unknown connection type '8'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, c.simArgs, c.hops));
        EXPECT_TRUE(Has(c.line)) << Text();
        EXPECT_FALSE(Passed());
        EXPECT_EQ(m_test->GetMark(1), CPelkConnectionTest::MARK_CROSS);
        EXPECT_EQ(m_test->GetLine(2), "");
        EXPECT_EQ(LastLine(), "Test failed!");
    }
}

TEST_F(PelkConnectionTestTest, PortThatCannotOpenFailsWithTheHint)
{
    m_info.SetPortIndex(39); // COM40, which nothing maps
    m_test = std::make_unique<CPelkConnectionTest>(Kind::KIND_LOGGER, &m_chain, m_info, nullptr, m_output);
    m_test->Start();
    m_test->RunState();
    ASSERT_TRUE(m_test->IsFinished());
    EXPECT_TRUE(Has("Opening COM40...Failed!")) << Text();
    EXPECT_TRUE(Has("Make sure COM40 is available in your "));
    EXPECT_EQ(m_test->GetMark(0), CPelkConnectionTest::MARK_CROSS);
    EXPECT_EQ(m_output.colors, std::vector<DWORD>{CPelkConnectionTest::FailedColor});
    EXPECT_EQ(LastLine(), "Test failed!");
}

TEST_F(PelkConnectionTestTest, LoggerThatStopsAnsweringFailsWithTheBatteryHint)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_LOGGER, {"--device", "addr=1", "--fault", "silence@1"}));
    EXPECT_FALSE(Passed());
    EXPECT_TRUE(Has("Retrieving Pelk ID...Failed!")) << Text();
    EXPECT_TRUE(Has("Make sure the Pelk battery is connected "));
    EXPECT_EQ(m_test->GetMark(2), CPelkConnectionTest::MARK_CROSS);
    EXPECT_EQ(m_test->GetLine(3), "");
    EXPECT_EQ(m_test->GetMark(3), CPelkConnectionTest::MARK_NONE);
}

TEST_F(PelkConnectionTestTest, SerialSensorFailureHasNoBatteryHint)
{
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_SERIAL, {"--device", "addr=1", "--fault", "silence@52"}));
    EXPECT_FALSE(Passed());
    EXPECT_TRUE(Has("Retrieving Pelk RTC...Failed!")) << Text();
    EXPECT_FALSE(Has("Make sure the Pelk battery is connected "));
}

TEST_F(PelkConnectionTestTest, KindsWithoutAStepPassOnAGoodConnection)
{
    for (int nKind : {8, 11, 42}) {
        SCOPED_TRACE(nKind);
        Reset();
        ASSERT_NO_FATAL_FAILURE(Run(nKind, {"--device", "addr=1"}));
        EXPECT_TRUE(Passed()) << Text();
        EXPECT_EQ(m_test->GetLine(2), "");
        EXPECT_EQ(m_test->GetLine(3), "Connection closed");
    }
    EXPECT_EQ(CPelkConnectionTest::KindCaption(42), "Unknown Test");
    EXPECT_EQ(CPelkConnectionTest::KindCaption(8), "Test Modbus Sensor");
}

TEST_F(PelkConnectionTestTest, BatteryVoltageAgainstItsThresholds)
{
    struct Case {
        const char* volts;
        bool passes;
        const char* remark; // "" for none
    };
    const Case cases[] = {
        {"10.4", false, "Bad battery voltage."},
        {"10.5", true, "Battery voltage is below critial level."},
        {"11.3", true, "Battery voltage is below critial level."},
        {"11.4", true, "Battery may not be fully charged"},
        {"12.7", true, "Battery may not be fully charged"},
        {"12.8", true, ""},
    };
    CKiv_DevLibNode entry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volts);
        Reset();
        ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_BATTERY, {"--device", std::string("addr=1,batt=") + c.volts},
                                    {{CONN_DIRECT, ""}}, &entry));
        EXPECT_EQ(Passed(), c.passes) << Text();
        EXPECT_TRUE(Has(std::string("Pelk battery voltage = ") + c.volts + " V")) << Text();
        for (const char* remark : {"Bad battery voltage.", "Battery voltage is below critial level.",
                                   "Battery may not be fully charged"})
            EXPECT_EQ(Has(remark), std::string(remark) == c.remark) << remark;
    }
}

TEST_F(PelkConnectionTestTest, StepsThatNeedAnEntryFailWithoutOne)
{
    for (int nKind : {3, 4, 5, 6, 7, 10}) {
        SCOPED_TRACE(nKind);
        Reset();
        ASSERT_NO_FATAL_FAILURE(Run(nKind, {"--device", "addr=1"}));
        EXPECT_FALSE(Passed());
        EXPECT_TRUE(Has("Fatal function call error!")) << Text();
    }
}

// ---------------------------------------------------------------- SDI-12

TEST_F(PelkConnectionTestTest, Sdi12SensorAtTheQueryAddressIsAskedItsAddressFirst)
{
    CKiv_DevLibNode entry;
    entry.SetDevAddr(15);
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_SDI12, {"--device", "addr=1,sdi=3,sdicount=4"}, {{CONN_DIRECT, ""}}, &entry));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_EQ(entry.GetDevAddr(), 3);
    EXPECT_EQ(m_test->GetSdi12ParmCount(), 4);
    const std::vector<std::string> sent = {"SDI12 ?!", "SDI12 3I!", "SDI12 3M!"};
    std::vector<std::string> seen;
    for (const std::string& event : m_link.sim.Events())
        if (event.rfind("SDI12 ", 0) == 0)
            seen.push_back(event);
    EXPECT_EQ(seen, sent);
    EXPECT_TRUE(Has("Executing SDI-12 command: '3I!'...Done!"));
    EXPECT_TRUE(Has("   SDI-12 Address: 3"));
    EXPECT_TRUE(Has("   SDI-12 Version: 13"));
    EXPECT_TRUE(Has("   Sensor Vendor : QUORIXSM"));
    EXPECT_TRUE(Has("   Sensor Model  : LEVEL1"));
    EXPECT_TRUE(Has("   Sensor Version: 100"));
    EXPECT_TRUE(Has("   Sensor Option : SN42"));
    EXPECT_TRUE(Has("   Sample Duration: 005"));
    EXPECT_TRUE(Has("   Num Parameters : 4"));
    EXPECT_EQ(m_test->GetLine(2), "SDI-12 sensor information retrieved");
}

TEST_F(PelkConnectionTestTest, Sdi12RepliesThatCannotBeParsed)
{
    struct Case {
        const char* device;
        bool passes;
        int count;
        const char* line;
        bool measured;
    };
    const Case cases[] = {
        // 1 + 18 + CR LF: one short of the shortest identification.
        {"addr=1,sdi=0,sdiident=13QUORIXSMLEVEL110", false, -1, "Fail parsing SDI-12 result.", false},
        // The shortest complete identification: no optional characters.
        {"addr=1,sdi=0,sdiident=13QUORIXSMLEVEL1100", true, 3, "   Sensor Option : ", true},
        {"addr=1,sdi=0,sdicount=x", true, -1, "   Num Parameters : x", true},
        {"addr=1", false, -1, "SDI-12 Sensor did not respond.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Reset();
        CKiv_DevLibNode entry;
        entry.SetDevAddr(0);
        entry.m_nPwrChannel = 2;
        entry.m_nPwrDuration = 1;
        ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_SDI12, {"--device", c.device}, {{CONN_DIRECT, ""}}, &entry));
        EXPECT_EQ(Passed(), c.passes) << Text();
        EXPECT_EQ(m_test->GetSdi12ParmCount(), c.count);
        EXPECT_TRUE(Has(c.line)) << Text();
        EXPECT_EQ(m_link.sim.HasEvent("SDI12 0M!"), c.measured);
        // The excitation goes on (output 1 of the logger) and off again.
        EXPECT_TRUE(m_link.sim.HasEvent("SWITCHPWR 1 010101")) << Text();
        EXPECT_TRUE(m_link.sim.HasEvent("SWITCHPWR 1 010001"));
        EXPECT_TRUE(Has("Turn OFF exitation voltage...Done!"));
    }
}

TEST_F(PelkConnectionTestTest, Sdi12ReplyWithABadChecksumIsReported)
{
    CKiv_DevLibNode entry;
    ASSERT_NO_FATAL_FAILURE(
        Run(Kind::KIND_SDI12, {"--device", "addr=1,sdi=0", "--fault", "checksum@240"}, {{CONN_DIRECT, ""}}, &entry));
    EXPECT_FALSE(Passed());
    EXPECT_TRUE(Has("Fail Checksum")) << Text();
    EXPECT_FALSE(m_link.sim.HasEvent("SWITCHPWR")); // no excitation channel
}

// ---------------------------------------------------------------- analog

TEST_F(PelkConnectionTestTest, AnalogInputsTakeTheirValueOfTheirSet)
{
    struct Case {
        int connType;
        int devAddr;
        const char* device;
        const char* request; // LOGGER 85 <set code><mode>
        const char* reading;
    };
    const Case cases[] = {
        // Differential input at channel 6: value 3 of set 5.
        {DEVCONN_DE, 3, "addr=1,diff=0/0/0/1500000", "LOGGER 85 0580", "   AD6-AD7 = 1500.00 mV"},
        // Single-ended input at channel 11: value 3 of set 6.
        {DEVCONN_SE, 11, "addr=1,analog=0/0/0/0/0/0/0/0/0/0/0/2500000", "LOGGER 85 0601", "   AD11 = 2500.00 mV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        Reset();
        CKiv_DevLibNode entry;
        entry.m_nType = 4; // mV
        entry.m_nSubType = 0;
        AddParm(entry, c.connType, c.devAddr, {0.0F, 0.0F, 5000.0F, 100.0F});
        ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_ANALOG, {"--device", c.device}, {{CONN_DIRECT, ""}}, &entry));
        EXPECT_TRUE(Passed()) << Text();
        EXPECT_TRUE(m_link.sim.HasEvent(c.request)) << Text();
        EXPECT_TRUE(Has(c.reading)) << Text();
        EXPECT_TRUE(m_test->IsVerifyReadings());
    }
    EXPECT_TRUE(Has("    = 50.00 ")) << Text(); // 2500 mV of 0-5000 on 0-100
}

TEST_F(PelkConnectionTestTest, AnalogReadingsThatFail)
{
    struct Case {
        int type;
        int subType;
        std::vector<float> args;
        const char* analog; // microvolts at AD0
        bool passes;
        const char* line;
    };
    const Case cases[] = {
        {1, 0, {0.0F, 0.0F, 20.0F, 100.0F}, "28000", false, "Bad reading! Sensor may not be connected."}, // 0.5 mA
        {4, 0, {0.0F, 0.0F, 20.0F, 100.0F}, "500", true, "   AD0 = 0.50 mV"},
        {4, 0, {4.0F, 0.0F, 4.0F, 100.0F}, "500", false, "Bad coefficients."},   // no input span
        {4, 0, {4.0F, 0.0F}, "500", false, "Bad coefficients."},                 // too few
        {4, 1, {1.0F, 2.0F, 0.0F}, "500", true, "    = 2.00 "},                  // 1 + 2 x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        CKiv_DevLibNode entry;
        entry.m_nType = c.type;
        entry.m_nSubType = c.subType;
        AddParm(entry, DEVCONN_SE, 0, c.args);
        ASSERT_NO_FATAL_FAILURE(
            Run(Kind::KIND_ANALOG, {"--device", std::string("addr=1,analog=") + c.analog}, {{CONN_DIRECT, ""}}, &entry));
        EXPECT_EQ(Passed(), c.passes) << Text();
        EXPECT_TRUE(Has(c.line)) << Text();
        EXPECT_EQ(m_test->IsVerifyReadings(), c.passes ? TRUE : FALSE);
    }
}

// ---------------------------------------------------------------- counters, thermistors

TEST_F(PelkConnectionTestTest, CountersScaleTheirCountByTheFirstArgument)
{
    for (int nKind : {5, 10}) {
        SCOPED_TRACE(nKind);
        Reset();
        CKiv_DevLibNode entry;
        AddParm(entry, DEVCONN_SE, 0, {0.01F}, 2);
        ASSERT_NO_FATAL_FAILURE(Run(nKind, {"--device", "addr=1,tips=25"}, {{CONN_DIRECT, ""}}, &entry));
        EXPECT_TRUE(Passed()) << Text();
        if (nKind == 5) {
            EXPECT_TRUE(Has("Number of tips = 25")) << Text();
            EXPECT_TRUE(Has("Total rain = 0.25 ")) << Text();
            EXPECT_EQ(m_test->GetLine(2), "Rain counter read");
        } else {
            EXPECT_TRUE(Has("Number of pulse = 25")) << Text();
            EXPECT_TRUE(Has("Value = 0.25 ")) << Text();
            EXPECT_EQ(m_test->GetLine(2), "Pulse counter read");
        }
    }
}

TEST_F(PelkConnectionTestTest, ThermistorsReadThroughTheirCommand)
{
    struct Case {
        int kind;
        int devAddr;
        std::vector<float> args;
        const char* device;
        const char* command; // "" when none may be sent
        bool passes;
        const char* line;
    };
    const Case cases[] = {
        {6, 16, {}, "addr=1,tempc=3150", "LOGGER 98", true, "Temperature = 21.50 C"},
        {6, 3, {}, "addr=1,extckt=-10.0", "LOGGER 146", false, "Thermister may not be connected."},
        {7, 2, {1.0F, 2.0F, 3.0F}, "addr=1,genthermc=18.5", "LOGGER 157", true, "Temperature = 18.50 C"},
        {7, 2, {1.0F, 2.0F}, "addr=1", "", false, "Bad coefficients."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        CKiv_DevLibNode entry;
        AddParm(entry, DEVCONN_SE, c.devAddr, c.args);
        ASSERT_NO_FATAL_FAILURE(Run(c.kind, {"--device", c.device}, {{CONN_DIRECT, ""}}, &entry));
        EXPECT_EQ(Passed(), c.passes) << Text();
        EXPECT_TRUE(Has(c.line)) << Text();
        if (*c.command != '\0')
            EXPECT_TRUE(m_link.sim.HasEvent(c.command));
        else
            EXPECT_FALSE(m_link.sim.HasEvent("LOGGER 157"));
    }
}

TEST_F(PelkConnectionTestTest, NmeaSensorRunsTheIdentificationAndMeasurementExchange)
{
    CKiv_DevLibNode entry;
    entry.SetDevAddr(2);
    ASSERT_NO_FATAL_FAILURE(Run(Kind::KIND_NMEA183, {"--device", "addr=1,sdi=2,sdicount=5"}, {{CONN_DIRECT, ""}}, &entry));
    EXPECT_TRUE(Passed()) << Text();
    EXPECT_EQ(m_test->GetSdi12ParmCount(), 5);
    EXPECT_EQ(m_test->GetLine(2), "NMEA183 device message retrieved");
}

// A logger that stops answering in the middle of a step: the read is tried
// once more, then the step fails and the port is released.
TEST_F(PelkConnectionTestTest, ReadingsRetryOnceWhenTheLoggerStopsAnswering)
{
    struct Case {
        int kind;
        const char* fault;
        const char* line;
    };
    const Case cases[] = {
        {Kind::KIND_BATTERY, "silence@97", "Reading battery voltage...Retrying...Failed!"},
        {Kind::KIND_RAIN, "silence@32", "Reading rain counter...Retrying...Failed!"},
        {Kind::KIND_THERMISTOR_10K, "silence@146", "Reading thermister temperature...Retrying...Failed!"},
    };
    // The long reply time-outs of these commands shortened as the others
    // are, so the silence is waited out quickly.
    for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
            CCommTiming* pRecord = m_shell.timing.GetRecord(d, t);
            for (int n : {CCommTiming::LONG_TIMEOUT_1, CCommTiming::LONG_TIMEOUT_3})
                pRecord->SetValue(n, std::min(pRecord->GetValue(n), CKorvaneTestShell::ReplyTimeoutMs));
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Reset();
        CKiv_DevLibNode entry;
        AddParm(entry, DEVCONN_SE, 3, {0.01F});
        ASSERT_NO_FATAL_FAILURE(Run(c.kind, {"--device", "addr=1,batt=13.0", "--fault", c.fault}, {{CONN_DIRECT, ""}}, &entry));
        EXPECT_TRUE(Has(c.line)) << Text();
        EXPECT_FALSE(Passed());
        EXPECT_EQ(LastLine(), "Test failed!");
    }
}
