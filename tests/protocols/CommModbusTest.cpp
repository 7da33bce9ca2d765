// The Modbus ASCII link against tests/sim/modbus_ascii_sim.py on a
// pseudo-terminal: the simulator's lines checked against hand-worked ones,
// the receiver's line hunting and line end, its error codes, counters and
// log line, and register reads and writes through the register objects.

#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"

#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kComNumber = 61;
// A short character wait where the test waits out a silent device.
constexpr int kSilenceCharTimeoutMs = 300;

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class CommModbusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-modbus-XXXXXX").string();
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        m_folder = pattern;
        m_shell.logFile.SetFileName((m_folder / "quorix.log").c_str());
        m_shell.logFile.SetEnabled(TRUE);
    }
    void TearDown() override
    {
        m_link.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Starts the simulator with the arguments, in place of any before, and
    // opens a fresh link to it.
    void Open(const std::vector<std::string>& args)
    {
        m_link.reset();
        m_port.reset();
        m_sim.Stop();
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/modbus_ascii_sim.py", args, error))
            << error;
        m_port = std::make_unique<CScopedComPort>(kComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        m_link = std::make_unique<CCommModbus>();
        m_link->CopyPortInfo(info);
        ASSERT_EQ(1, m_link->Open());
        m_device.SetSlaveAddr(1);
    }

    // Sends the line and receives the answer; the answer's success.
    bool Exchange(const CString& request, CString& reply)
    {
        EXPECT_TRUE(m_link->SendFrame(request));
        return m_link->RecvFrame(reply) == TRUE;
    }

    // What the simulator saw, for a failure's message.
    std::string SimEvents() const
    {
        std::string text;
        for (const std::string& line : m_sim.Events())
            text += line + "\n";
        return text;
    }

    std::string Log() const
    {
        std::ifstream in(m_folder / "quorix.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CKorvaneTestShell m_shell;
    std::filesystem::path m_folder;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<CCommModbus> m_link;
    CModbusASCII m_device;
};

// Each answer of the simulator is the line worked out by hand from the
// frame bytes and their check byte.
TEST_F(CommModbusTest, TheSimulatorAnswersWithHandWorkedLines)
{
    Open({"--reg", "256=0", "--reg", "257=0", "--reg", "258=7", "--reg", "259=0", "--reg", "128=0x1234", "--reg",
          "129=0xABCD"});
    CWordArray list;
    list.Add(0x17);
    list.Add(0x18);
    list.Add(0);
    struct Case {
        const char* what;
        CString request;
        const char* reply;
    } const cases[] = {
        {"status words", m_device.BuildReadParmStatus(4), ":0103080000000000070000ED\r\n"},
        {"two registers", m_device.BuildReadRegs(128, 2), ":0103041234ABCD3A\r\n"},
        {"an unknown register", m_device.BuildReadRegs(500, 1), ":0183027A\r\n"},
        {"function 06", m_device.BuildWriteReg(128, 0x12AB), ":0106008012ABBC\r\n"},
        {"function 16", m_device.BuildWriteRegs(128, list), ":0110008000036C\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString reply;
        ASSERT_TRUE(Exchange(c.request, reply));
        EXPECT_STREQ(c.reply, reply);
    }
    EXPECT_TRUE(m_sim.HasEvent("WRITE 128=23"));
    EXPECT_TRUE(m_sim.HasEvent("WRITE 130=0"));
}

// What the receiver makes of each kind of answer: the text it keeps, its
// result and the link's last result.
TEST_F(CommModbusTest, RecvFrameHuntsForTheLineAndChecksItsEnd)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool ok;
        int code;
        std::string line;
    } const cases[] = {
        {"bytes before the colon", {"--reply", "\\x00AB\\r\\n:0103020007F3\\r\\n"}, true, 0, ":0103020007F3\r\n"},
        {"a colon inside the body", {"--reply", ":01:03\\r\\n"}, true, 0, ":01:03\r\n"},
        {"CR then another byte", {"--bad-line-end"}, false, CCommModbus::RECV_BAD_LINE_END, ":0183027A\r"},
        {"a line cut short", {"--reply", ":0103"}, false, CCommModbus::RECV_NO_CHAR, ":0103"},
        {"silence", {"--silent"}, false, CCommModbus::RECV_NO_CHAR, ""},
        {"noise only", {"--reply", "AB\\r\\n"}, false, CCommModbus::RECV_NO_CHAR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.args);
        m_link->SetCharTimeout(kSilenceCharTimeoutMs);
        CString reply = "stale";
        EXPECT_EQ(c.ok, Exchange(m_device.BuildReadRegs(500, 1), reply));
        EXPECT_EQ(c.code, m_link->GetLastResult());
        EXPECT_EQ(c.line, reply.GetStdString());
        EXPECT_EQ(1, m_link->GetNumRequests());
        EXPECT_EQ(c.ok ? 1 : 0, m_link->GetNumGoodResp());
        EXPECT_EQ(c.ok ? 0 : 1, m_link->GetNumFailResp());
    }
}

// A device that keeps sending, before a colon or inside a line, ends the
// receive once more bytes came than a line could need; the device is not
// left to stop by itself.
TEST_F(CommModbusTest, RecvFrameEndsOnADeviceThatKeepsSending)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
    } const cases[] = {
        {"noise without a colon", {"--reply", "AB", "--babble", "XYZ"}},
        {"a line without its end", {"--reply", ":01", "--babble", "0"}},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++nCase;
        Open(c.args);
        CString reply;
        EXPECT_FALSE(Exchange(m_device.BuildReadRegs(500, 1), reply));
        EXPECT_EQ(CCommModbus::RECV_TOO_LONG, m_link->GetLastResult());
        EXPECT_LE(reply.GetLength(), CCommModbus::MaxRecvBytes);
        EXPECT_EQ(1, m_link->GetNumFailResp());
        EXPECT_FALSE(m_sim.HasEvent("BABBLE LIMIT")) << SimEvents();
        EXPECT_EQ(nCase, Occurrences(Log(), "Error receiving Modbus respond.  ECODE=8\r\n"));
    }
}

// Only complete lines count as good; every failed receive counts and is
// logged with its code, whatever the code.
TEST_F(CommModbusTest, CountersAndLogFollowEveryReceive)
{
    Open({"--reg", "0=5"});
    m_link->SetCharTimeout(kSilenceCharTimeoutMs);
    CString reply;
    ASSERT_TRUE(Exchange(m_device.BuildReadRegs(0, 1), reply));
    ASSERT_FALSE(m_link->RecvFrame(reply)); // nothing more comes
    m_device.SetSlaveAddr(9);               // another device: no answer
    ASSERT_FALSE(Exchange(m_device.BuildReadRegs(0, 1), reply));
    m_device.SetSlaveAddr(1);
    ASSERT_TRUE(Exchange(m_device.BuildReadRegs(0, 1), reply));
    EXPECT_EQ(3, m_link->GetNumRequests());
    EXPECT_EQ(2, m_link->GetNumGoodResp());
    EXPECT_EQ(2, m_link->GetNumFailResp());
    const std::string log = Log();
    EXPECT_EQ(2, Occurrences(log, "Error receiving Modbus respond.  ECODE=4\r\n"));

    Open({"--bad-line-end"});
    ASSERT_FALSE(Exchange(m_device.BuildReadRegs(0, 1), reply));
    EXPECT_NE(std::string::npos, Log().find("Error receiving Modbus respond.  ECODE=6\r\n"));
}

// The data registers hold each value low word first; read through the link
// they come back as the floats the device holds.
TEST_F(CommModbusTest, DataRegistersReadBackAsFloats)
{
    Open({"--float", "384=12.5", "--float", "386=-3.25", "--float", "388=1013.25"});
    C6500Modbus sonde;
    sonde.SetSlaveAddr(1);
    CString reply;
    const CString request = sonde.BuildReadData(3);
    ASSERT_TRUE(Exchange(request, reply)) << SimEvents();
    CByteArray requestFrame;
    ASSERT_EQ(1, CModbusObj::ParseFrame(requestFrame, request));
    EXPECT_EQ(1, C6500Modbus::IsDataRegRead(requestFrame));
    CDWordArray values;
    ASSERT_EQ(1, C6500Modbus::ParseDWordReplyText(values, reply));
    ASSERT_EQ(3, values.GetSize());
    EXPECT_EQ(12.5f, std::bit_cast<float>(static_cast<uint32_t>(values[0])));
    EXPECT_EQ(-3.25f, std::bit_cast<float>(static_cast<uint32_t>(values[1])));
    EXPECT_EQ(1013.25f, std::bit_cast<float>(static_cast<uint32_t>(values[2])));
}

// A bad check byte from the device arrives as a complete line; the register
// object is what refuses it.
TEST_F(CommModbusTest, AReplyWithABadCheckByteIsRefusedByTheRegisterObject)
{
    Open({"--reg", "256=0", "--reg", "257=0", "--bad-lrc"});
    CString reply;
    ASSERT_TRUE(Exchange(m_device.BuildReadParmStatus(2), reply));
    EXPECT_STREQ(":01030400000000F9\r\n", reply);
    EXPECT_EQ(-1, CModbus6500Map::CountGoodParms(reply));
}

// A request that cannot be written counts as sent but is no failed
// response: no response was awaited.
TEST(CommModbusWrite, AFailedWriteIsNotAFailedResponse)
{
    CKorvaneTestShell shell;
    CCommax485 link;
    EXPECT_EQ(CCommModbus::DefaultCharTimeoutMs, link.GetCharTimeout());
    EXPECT_EQ(CCommModbus::DefaultRespTimeoutMs, link.GetRespTimeout());
    EXPECT_FALSE(link.SendFrame(":0103000000017B\r\n"));
    EXPECT_EQ(1, link.GetNumRequests());
    EXPECT_EQ(0, link.GetNumGoodResp());
    EXPECT_EQ(0, link.GetNumFailResp());
}

} // namespace
