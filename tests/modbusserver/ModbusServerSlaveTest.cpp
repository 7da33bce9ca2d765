// The laboratory servers' Modbus RTU slave, through pseudo-terminals, to
// masters written by others: libmodbus (tests/sim/modbus_master.c) and
// pymodbus, and raw frames whose CRCs come from python3-crcmod
// (tests/sim/lab_modbus_master.py). Also the receive state machine on a
// clock of the test's own, where the gaps between bytes are exact.

#include "modbusserver/CChromeleonModbusServer.h"
#include "modbusserver/CDorevorModbusServer.h"

#include "comm/CCommPortInfo.h"
#include "model/CParmNID.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSlaveTestToolMs = 60000;
constexpr BYTE kSlaveTestAddr = 200;
constexpr WORD kSlaveTestBase = 1;

// One unit group whose units carry 0 to 3 decimals: NID (0, p) has p.
std::vector<TestGroup> SlaveTestGroups()
{
    return {{"Level", "L", 0x1, 0, {{"m0", "m0", 0}, {"m1", "m1", 1}, {"m2", "m2", 2}, {"m3", "m3", 3}}}};
}

struct SlaveTestReg {
    int nDecimals;
    double dValue;
    DWORD dwStatus;
};

// The served table of the tests: the Part's cases first, then filler up to
// 20 parameters.
std::vector<SlaveTestReg> SlaveTestTable()
{
    std::vector<SlaveTestReg> regs = {
        {2, 12.345, 0}, {1, -1.5, 1}, {0, 70000.0, 2}, {3, 1.0, 0x20}, {1, 3.25, 4},
    };
    for (int i = static_cast<int>(regs.size()); i < 20; ++i)
        regs.push_back({0, 100.0 + i, 0});
    return regs;
}

void LoadSlaveTestTable(CModbusServer& server, const std::vector<SlaveTestReg>& table)
{
    auto lock = server.LockRegisters();
    CModbusRegArray& regs = server.GetRegArray();
    regs.DeleteAll();
    for (size_t i = 0; i < table.size(); ++i) {
        auto* pReg = new CModbusReg(MakeParmNID(0, table[i].nDecimals));
        pReg->m_wPos = static_cast<WORD>(i);
        pReg->m_Value = CTimeStampData(table[i].dwStatus, CTime(1700000000), table[i].dValue);
        regs.Add(pReg);
    }
}

std::vector<std::string> OutputLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Settings, a parameter library and a shell for every test.
class ModbusSlaveTest : public ::testing::Test {
protected:
    ModbusSlaveTest() : services(parmDB)
    {
        shell.logDiagnosticData = TRUE;
        WriteLibrary(home, SlaveTestGroups(), 4);
        EXPECT_TRUE(parmDB.Load());
        CAppProfile& profile = settings.GetAppProfile();
        profile.m_nModbusServer15CharTimeoutMultiplier = 10;
        profile.m_nModbusServer35CharTimeoutMultiplier = 10;
        SetSettingsServices(&settings);
    }
    ~ModbusSlaveTest() override { SetSettingsServices(nullptr); }

    // A pseudo-terminal pair, its end A mapped to COM nCom for the test.
    void MapPort(CPtyPair& pair, int nCom, std::unique_ptr<CScopedComPort>& mapping)
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        mapping = std::make_unique<CScopedComPort>(nCom, pair.EndA());
    }

    static void Configure(CModbusServer& server, int nCom, BYTE byAddr, WORD wBase)
    {
        server.GetPortInfoRef().SetDefaultsConfig(nCom - 1);
        server.SetSlaveAddr(byAddr);
        server.SetBaseReg(wBase);
        LoadSlaveTestTable(server, SlaveTestTable());
    }

    static std::vector<std::string> RunLibmodbus(const std::string& device, int nSlave,
                                                 const std::vector<std::string>& ops)
    {
        std::vector<std::string> argv{QUORIX_MODBUS_MASTER, device, "9600", std::to_string(nSlave)};
        argv.insert(argv.end(), ops.begin(), ops.end());
        const CommandResult result = RunCommand(argv, kSlaveTestToolMs);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
        return OutputLines(result.m_output);
    }

    // lab_modbus_master.py in "pymodbus" or "raw" mode.
    static std::vector<std::string> RunPython(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{testpython::FindPython().value_or("python3"),
                                      std::string(QUORIX_SOURCE_DIR) + "/tests/sim/lab_modbus_master.py"};
        argv.insert(argv.end(), args.begin(), args.end());
        const CommandResult result = RunCommand(argv, kSlaveTestToolMs);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
        return OutputLines(result.m_output);
    }

    CParmTempHome home;
    CParmTestShell shell;
    CParmDB parmDB;
    CParmTestServices services;
    CSettingsSet settings;
};

// A master asks in operations, the expected line of each answer beside it.
struct MasterCase {
    const char* op;
    const char* expected;
};

TEST_F(ModbusSlaveTest, LibmodbusReadsEveryBlockAndMeetsEachException)
{
    CPtyPair pair;
    std::unique_ptr<CScopedComPort> mapping;
    MapPort(pair, 7, mapping);
    CDorevorModbusServer server;
    Configure(server, 7, kSlaveTestAddr, kSlaveTestBase);
    ASSERT_EQ(server.StartServing(), 1);

    const MasterCase cases[] = {
        // Block 0: 12.345 at 2 decimals, -1.5 at 1, 70000 at 0, 1.0 at 3, 3.25 at 1.
        {"read:1:5", "OK 1234 65521 4464 1000 32"},
        {"read:1:20", "OK 1234 65521 4464 1000 32 105 106 107 108 109 110 111 112 113 114 115 116 117 118 119"},
        // Block 1: the decimals.
        {"read:1001:5", "OK 2 1 0 3 1"},
        // Block 2: floats, most significant word first.
        {"float:2001", "FLOAT 12.345"},
        {"float:2003", "FLOAT -1.5"},
        {"float:2005", "FLOAT 70000"},
        // Block 3: the status flags.
        {"long:3001", "LONG 0"},
        {"long:3005", "LONG 2"},
        {"long:3007", "LONG 32"},
        // An odd offset from the base in the float block, an odd count in
        // the status block, a range past block 0 and one that no block
        // holds whole.
        {"read:2002:2", "EXC 2"},
        {"read:3001:3", "EXC 2"},
        {"read:21:1", "EXC 2"},
        {"read:1996:10", "EXC 2"},
        // Only function 03 is served.
        {"write:1:5", "EXC 1"},
        // A broadcast is processed but never answered; the next request is.
        {"slave:0", nullptr},
        {"read:1:1", "NOREPLY"},
        {"slave:200", nullptr},
        {"read:1:1", "OK 1234"},
    };
    std::vector<std::string> ops;
    std::vector<std::string> expected;
    for (const MasterCase& c : cases) {
        ops.push_back(c.op);
        if (c.expected != nullptr)
            expected.push_back(c.expected);
    }
    const std::vector<std::string> lines = RunLibmodbus(pair.EndB(), kSlaveTestAddr, ops);
    server.StopServing();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "answer " << i;
    EXPECT_EQ(server.IsCOMOpen(), 0);
    EXPECT_EQ(server.IsRunning(), 0);
}

struct RawCase {
    const char* op;
    const char* replyStart;  // hex of the reply without its CRC; nullptr: no reply
};

// Frames the libraries would not send: each bad one is dropped without an
// answer and the slave answers the next good frame as ever. The CRCs on
// both sides are crcmod's, so a reply marked CRCOK also checks our CRC.
TEST_F(ModbusSlaveTest, BadFramesGetNoAnswerAndTheNextGoodOneDoes)
{
    CPtyPair pair;
    std::unique_ptr<CScopedComPort> mapping;
    MapPort(pair, 8, mapping);
    CDorevorModbusServer server;
    Configure(server, 8, kSlaveTestAddr, kSlaveTestBase);
    ASSERT_EQ(server.StartServing(), 1);

    const RawCase cases[] = {
        {"frame:c80300010001", "c8030204d2"},
        // A count of 126 or of 0: exception 3, whatever the start.
        {"frame:c8030001007e", "c88303"},
        {"frame:c80300f0007e", "c88303"},
        {"frame:c80300010000", "c88303"},
        // Function 06: the address, 0x86, exception 1.
        {"frame:c80600010005", "c88601"},
        {"badcrc:c80300010001", nullptr},
        // A function 03 request one byte too long.
        {"frame:c8030001000100", nullptr},
        // Fewer than 3 bytes after the address.
        {"bytes:c80301", nullptr},
        // Another slave, and a broadcast.
        {"frame:050300010001", nullptr},
        {"frame:000300010001", nullptr},
        // A gap longer than the character time-out inside the frame.
        {"gap:c80300010001:3:30", nullptr},
        // More than 255 bytes after the address.
        {"repeat:c8:300", nullptr},
        {"frame:c80303e90002", "c8030400020001"},
    };
    std::vector<std::string> ops{"raw", pair.EndB()};
    for (const RawCase& c : cases)
        ops.push_back(c.op);
    const std::vector<std::string> lines = RunPython(ops);
    server.StopServing();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].replyStart == nullptr) {
            EXPECT_EQ(lines[i], "NOREPLY") << cases[i].op;
            continue;
        }
        const std::string expected = std::string("REPLY ") + cases[i].replyStart;
        EXPECT_EQ(lines[i].rfind(expected, 0), 0U) << cases[i].op << ": " << lines[i];
        EXPECT_EQ(lines[i].size(), expected.size() + 4 + 6) << cases[i].op << ": " << lines[i];
        EXPECT_NE(lines[i].find(" CRCOK"), std::string::npos) << cases[i].op << ": " << lines[i];
    }
}

// Two servers of different kinds on two ports answer a libmodbus and a
// pymodbus master at the same time, each from its own table.
TEST_F(ModbusSlaveTest, TwoServersAnswerTwoMastersAtOnce)
{
    CPtyPair pairA;
    CPtyPair pairB;
    std::unique_ptr<CScopedComPort> mappingA;
    std::unique_ptr<CScopedComPort> mappingB;
    MapPort(pairA, 9, mappingA);
    MapPort(pairB, 10, mappingB);
    CDorevorModbusServer dorevor;
    CChromeleonModbusServer chromeleon;
    Configure(dorevor, 9, 1, 0);
    Configure(chromeleon, 10, 17, 500);
    std::vector<SlaveTestReg> other = SlaveTestTable();
    other[0].dValue = 9.5;
    LoadSlaveTestTable(chromeleon, other);
    ASSERT_EQ(dorevor.StartServing(), 1);
    ASSERT_EQ(chromeleon.StartServing(), 1);

    std::vector<std::string> libOps;
    std::vector<std::string> pyOps{"pymodbus", pairB.EndB(), "9600", "17"};
    for (int round = 0; round < 6; ++round) {
        libOps.insert(libOps.end(), {"read:0:3", "float:2000"});
        pyOps.insert(pyOps.end(), {"read:500:3", "float:2500"});
    }
    auto libmodbus = std::async(std::launch::async, [&] { return RunLibmodbus(pairA.EndB(), 1, libOps); });
    auto pymodbus = std::async(std::launch::async, [&] { return RunPython(pyOps); });
    const std::vector<std::string> libLines = libmodbus.get();
    const std::vector<std::string> pyLines = pymodbus.get();
    dorevor.StopServing();
    chromeleon.StopServing();

    ASSERT_EQ(libLines.size(), 12U);
    ASSERT_EQ(pyLines.size(), 12U);
    for (size_t i = 0; i < 12; i += 2) {
        EXPECT_EQ(libLines[i], "OK 1234 65521 4464");
        EXPECT_EQ(libLines[i + 1], "FLOAT 12.345");
        EXPECT_EQ(pyLines[i], "OK 950 65521 4464");
        EXPECT_EQ(pyLines[i + 1], "FLOAT 9.5");
    }
}

// Requests of the document reach the running loop: a restart of the port,
// and the "LOG" prompt for the logger, which the far end receives as the
// three bytes alone. A port that goes away is noticed and the loop still
// stops at once.
TEST_F(ModbusSlaveTest, LoopTakesRequestsAndSurvivesALostPort)
{
    CPtyPair pair;
    std::unique_ptr<CScopedComPort> mapping;
    MapPort(pair, 11, mapping);
    CDorevorModbusServer server;
    Configure(server, 11, kSlaveTestAddr, kSlaveTestBase);
    ASSERT_EQ(server.StartServing(), 1);

    server.SetRestartCOMRequest(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.IsRestartCOMRequested() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.IsRestartCOMRequested(), 0);
    EXPECT_EQ(RunLibmodbus(pair.EndB(), kSlaveTestAddr, {"read:1:1"}), std::vector<std::string>{"OK 1234"});

    CPtyPeer peer;
    std::string error;
    ASSERT_TRUE(peer.Open(pair.EndB(), error)) << error;
    server.SetSendLOGRequest(1);
    EXPECT_EQ(peer.Read(3, 10000), "LOG");
    EXPECT_EQ(peer.Read(1, 200), "");

    pair.Stop();
    const auto lost = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.IsCOMOpen() && std::chrono::steady_clock::now() < lost)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.IsCOMOpen(), 0);
    const auto stopStart = std::chrono::steady_clock::now();
    server.StopServing();
    EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::seconds(3));
    server.FlushSlaveDiagnostics();
    EXPECT_TRUE(shell.DiagHas("Sending 'LOG' cmd to Pelk...")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Restarting COM...")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("COM not opened.  Close and reopen.")) << shell.diag;
}

TEST_F(ModbusSlaveTest, APortThatDoesNotOpenIsShownAndNothingRuns)
{
    CScopedComPort mapping(12, "/nonexistent/quorix-tty");
    CDorevorModbusServer server;
    Configure(server, 12, kSlaveTestAddr, kSlaveTestBase);
    EXPECT_EQ(server.StartServing(), 0);
    EXPECT_TRUE(shell.Showed("Fail to open COM12.")) << shell.diag;
    EXPECT_EQ(server.IsRunning(), 0);
    server.Serve();
    EXPECT_EQ(shell.boxes.size(), 2U);
}

// ---------------------------------------------------------------------------
// The receive state machine on the test's clock (microseconds).

LONGLONG g_slaveTestClockUs = 0;

bool ReadSlaveTestClock(LONGLONG& value)
{
    value = g_slaveTestClockUs;
    return true;
}

// A byte, or silence (-1) after the given microseconds.
struct TimedByte {
    int nByte;
    LONGLONG usAfter;
};

struct StepCase {
    const char* name;
    std::vector<TimedByte> input;
    bool answered;  // a reply was built ("Modbus server sending Resp")
    const char* diag;
    int nBaud = 9600;
};

TEST_F(ModbusSlaveTest, ReceiveStatesFollowTheGapsBetweenBytes)
{
    // Character time-out 17710 us, frame time-out 41320 us at 9600 baud;
    // 8850 us and 20660 us at 19200.
    const auto frame = [](std::vector<int> bytes, LONGLONG gap) {
        std::vector<TimedByte> out;
        for (int b : bytes)
            out.push_back({b, gap});
        return out;
    };
    // A read request and its CRC-16/MODBUS, bit by bit.
    const std::vector<int> request = {0xC8, 0x03, 0x00, 0x01, 0x00, 0x01};
    WORD crc = 0xFFFF;
    for (int b : request) {
        crc ^= static_cast<WORD>(b);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) != 0 ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    }
    std::vector<int> good = request;
    good.push_back(crc & 0xFF);
    good.push_back(crc >> 8);

    std::vector<StepCase> cases;
    cases.push_back({"a whole frame, then silence", frame(good, 1000), true, "Modbus server sending Resp"});
    {
        auto input = frame(good, 1000);
        input[3].usAfter = 20000;  // longer than a character time-out
        cases.push_back({"a gap inside the frame", input, false, "ModbusProcessFrameError() from MBST_CTRL_AND_WAITING"});
    }
    {
        // A byte of another frame, then the address before the line was
        // silent for a frame time.
        auto input = frame(good, 1000);
        input[0].usAfter = 30000;
        input.insert(input.begin(), TimedByte{0x05, 1000});
        cases.push_back({"no frame gap before the address", input, false, nullptr});
    }
    {
        // 10 ms between two bytes: within the character time-out at 9600
        // baud (17.71 ms), past it at 19200 (8.85 ms).
        auto input = frame(good, 1000);
        input[4].usAfter = 10000;
        cases.push_back({"a 10 ms gap at 9600 baud", input, true, "Modbus server sending Resp", 9600});
        cases.push_back({"a 10 ms gap at 19200 baud", input, false,
                         "ModbusProcessFrameError() from MBST_CTRL_AND_WAITING", 19200});
    }
    cases.push_back({"two bytes only", frame({0xC8, 0x03, 0x00}, 1000), false,
                     "Calling ModbusProcessFrameError() from MBST_RECEPTION "});
    cases.push_back({"another slave", frame({0x05, 0x03, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00}, 1000), false, nullptr});
    {
        std::vector<int> longFrame(300, 0xC8);
        cases.push_back({"over 255 bytes", frame(longFrame, 100), false, nullptr});
    }

    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDorevorModbusServer server;
        Configure(server, 1, kSlaveTestAddr, kSlaveTestBase);
        server.GetPortInfoRef().SetBaudRate(c.nBaud);
        const LONGLONG frameTimeoutUs = c.nBaud == 19200 ? 20660 : 41320;
        g_slaveTestClockUs = 1000000;
        server.SetTimerCounter(&ReadSlaveTestClock, 1000000);
        server.StartFrameTimer();
        g_slaveTestClockUs += 50000;
        shell.diag.clear();
        for (const TimedByte& step : c.input) {
            g_slaveTestClockUs += step.usAfter;
            EXPECT_EQ(server.ReceiveByte(step.nByte), 1);
        }
        // Silence: nothing happens before the frame time-out, then the
        // frame ends.
        g_slaveTestClockUs += frameTimeoutUs - 1000;
        EXPECT_EQ(server.ReceiveByte(-1), 0);
        const bool bEarly = shell.DiagHas("Modbus server begins process command.");
        EXPECT_FALSE(bEarly);
        g_slaveTestClockUs += 2000;
        EXPECT_EQ(server.ReceiveByte(-1), 0);
        EXPECT_EQ(server.GetReceiveState(), CModbusServer::MBST_IDLE);
        EXPECT_EQ(shell.DiagHas("Modbus server sending Resp"), c.answered) << shell.diag;
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
    }
}

} // namespace
