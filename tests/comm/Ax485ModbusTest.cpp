// The adapter register object on the computer's own port: replies played
// by hand for what libmodbus never sends (foreign slaves, damaged, short
// and long frames, write replies that echo something else), and the
// register map against the libmodbus slave (tests/sim/modbus_slave.c),
// which checks every request's CRC and shows what each write changed.

#include "comm/CAx485Modbus.h"
#include "core/Crc16.h"
#include "tests/comm/AdapterTestRig.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kAx485Slave = CAdapterRig::Slave;
// Each part of a reply is awaited this long: the silent cases take it.
constexpr int kAx485ReplyWaitMs = 400;

std::string Ax485Frame(std::vector<BYTE> bytes, bool goodCrc = true)
{
    const WORD crc = CalcModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
    bytes.push_back(static_cast<BYTE>(crc ^ (goodCrc ? 0 : 0x5A)));
    bytes.push_back(static_cast<BYTE>(crc >> 8));
    return std::string(bytes.begin(), bytes.end());
}

class Ax485ModbusTest : public CAdapterRig {
protected:
    // The object on one end of a pty pair, a hand-played slave on the other.
    void StartPeer()
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        OpenDirect();
        m_reg.SetViaLogger(FALSE);
        m_reg.SetLink(&m_comm, LoggerAddress, kAx485Slave);
        m_reg.SetRespTimeout(kAx485ReplyWaitMs);
    }

    // Runs a transaction while the peer answers its request (of
    // requestLength bytes) with reply; the request as the peer saw it.
    std::string Play(int requestLength, const std::string& reply, const std::function<void()>& transaction)
    {
        std::string request;
        // The receive buffer is emptied before the request goes out, so the
        // reply is written only once the request has arrived.
        std::thread player([&] {
            request = m_peer.Read(static_cast<size_t>(requestLength), 3000);
            if (!reply.empty())
                m_peer.Write(reply);
        });
        transaction();
        player.join();
        return request;
    }

    CPtyPeer m_peer;
    CAx485Modbus m_reg;
};

TEST_F(Ax485ModbusTest, ReadRepliesAreCheckedBeforeTheirDataIsTaken)
{
    StartPeer();
    struct Case {
        const char* name;
        int count;
        std::string reply;
        int result;
        int exception;
    } const cases[] = {
        {"good", 1, Ax485Frame({kAx485Slave, 4, 2, 0x12, 0x34}), 0, 0},
        {"from another slave", 1, Ax485Frame({kAx485Slave + 1, 4, 2, 0x12, 0x34}), -8, 0},
        {"bad CRC", 1, Ax485Frame({kAx485Slave, 4, 2, 0x12, 0x34}, false), -5, 0},
        {"byte count not twice the registers", 1, Ax485Frame({kAx485Slave, 4, 3, 0x12, 0x34}), -6, 0},
        {"exception", 1, Ax485Frame({kAx485Slave, 0x84, 2}), -9, 2},
        {"exception with a bad CRC", 1, Ax485Frame({kAx485Slave, 0x84, 2}, false), -5, 0},
        {"exception from another slave", 1, Ax485Frame({kAx485Slave + 3, 0x84, 2}), -8, 0},
        {"cut after five bytes: read as an exception", 2, Ax485Frame({kAx485Slave, 4, 4}), -9, 4},
        {"cut after seven of nine bytes", 2, Ax485Frame({kAx485Slave, 4, 4, 0, 1}), -4, 0},
        {"longer than asked: the rest is not taken", 1,
         Ax485Frame({kAx485Slave, 4, 4, 0x12, 0x34, 0x56, 0x78}), -5, 0},
        {"one byte", 1, std::string(1, static_cast<char>(kAx485Slave)), -6, 0},
        {"silent", 1, "", -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        int result = 1;
        const std::string request =
            Play(8, c.reply, [&] { result = m_reg.ReadRegs(out, 0x1009, c.count, kAx485Slave); });
        EXPECT_EQ(Ax485Frame({kAx485Slave, 4, 0x10, 0x09, 0, static_cast<BYTE>(c.count)}), request);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.exception, m_reg.GetExceptionCode());
        if (c.result == 0) {
            EXPECT_EQ((std::vector<int>{0x12, 0x34, 0xEE}), (std::vector<int>{out[0], out[1], out[2]}));
        } else {
            EXPECT_EQ(0xEE, out[0]);
        }
        // The kept reply is what arrived, as far as it was read.
        const size_t kept = std::min<size_t>(c.reply.size(), 2 * static_cast<size_t>(c.count) + 5);
        EXPECT_EQ(c.reply.substr(0, kept), std::string(reinterpret_cast<const char*>(m_reg.GetLastResponse() + 1),
                                                        m_reg.GetLastResponse()[0]));
        (void)m_peer.Read(64, 50); // what a long reply left on the line
    }
}

TEST_F(Ax485ModbusTest, WriteRepliesMustEchoTheRequest)
{
    StartPeer();
    struct Case {
        const char* name;
        std::string reply;
        int result;
    } const cases[] = {
        {"good", Ax485Frame({kAx485Slave, 16, 0x10, 0x01, 0, 2}), 0},
        {"from another slave", Ax485Frame({kAx485Slave + 1, 16, 0x10, 0x01, 0, 2}), -8},
        {"function 3", Ax485Frame({kAx485Slave, 3, 0x10, 0x01, 0, 2}), -8},
        {"another register", Ax485Frame({kAx485Slave, 16, 0x10, 0x02, 0, 2}), -6},
        {"another count", Ax485Frame({kAx485Slave, 16, 0x10, 0x01, 0, 1}), -6},
        {"bad CRC", Ax485Frame({kAx485Slave, 16, 0x10, 0x01, 0, 2}, false), -5},
        {"exception", Ax485Frame({kAx485Slave, 0x90, 4}), -9},
        {"cut short", Ax485Frame({kAx485Slave, 16, 0x10, 0x01, 0, 2}).substr(0, 6), -4},
        {"silent", "", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 1;
        const std::string request = Play(13, c.reply, [&] { result = m_reg.WrSensorID(0x0021000F); });
        EXPECT_EQ(Ax485Frame({kAx485Slave, 16, 0x10, 0x01, 0, 2, 4, 0x00, 0x21, 0x00, 0x0F}), request);
        EXPECT_EQ(c.result, result);
        if (c.result == -9) {
            EXPECT_EQ(4, m_reg.GetExceptionCode());
        }
    }
}

TEST_F(Ax485ModbusTest, TheAnyAdapterAddressTakesTheReplyOfWhoeverAnswers)
{
    StartPeer();
    m_reg.SetModbusAddr(CAx485Modbus::AnyAdapterAddress);
    int address = 0;
    int result = 1;
    const std::string request =
        Play(8, Ax485Frame({kAx485Slave, 4, 2, 0x00, kAx485Slave}), [&] { result = m_reg.RdModbusAddr(address); });
    EXPECT_EQ(Ax485Frame({CAx485Modbus::AnyAdapterAddress, 4, 0x10, 0x00, 0, 1}), request);
    ASSERT_EQ(0, result);
    EXPECT_EQ(kAx485Slave, address);

    // A node being given its address answers on its own.
    m_reg.SetModbusAddr(CAx485Modbus::NodeAddressingAddress);
    Play(11, Ax485Frame({9, 16, 0x50, 0x04, 0, 1}), [&] { result = m_reg.WrNodeAddr(9); });
    EXPECT_EQ(0, result);
}

// The map against libmodbus: the slave holds the adapter's registers and
// prints every write, so the register each named operation reaches shows.
TEST_F(Ax485ModbusTest, NamedOperationsReachTheirRegisters)
{
    std::vector<std::string> registers{"--start", "0x0000", "0x0800", "0x0000"};
    for (const std::string& word : FloatWords(12.5f))
        registers.push_back(word);
    registers.insert(registers.end(), {"--start", "0x1000", "17", "0x0021", "0x000F", "0", "0", "0", "5", "0x0010",
                                       "0x010F", "0", "515", "0", "0", "0"});
    registers.insert(registers.end(), {"--start", "0x3000", "2", "--start", "0x4000"});
    for (int i = 0; i < 0x28; ++i)
        registers.push_back("0");
    registers.insert(registers.end(), {"--start", "0x5004", "0"});
    StartSlave(registers);
    OpenDirect();
    CAx485Modbus reg(&m_comm, LoggerAddress, Slave);
    reg.SetViaLogger(FALSE);
    reg.SetRespTimeout(500);

    DWORD value = 0;
    ASSERT_EQ(0, reg.RdADCnt(value));
    EXPECT_EQ(0x08000000u, value);
    float real = 0;
    ASSERT_EQ(0, reg.RdRTmV(real));
    EXPECT_FLOAT_EQ(12.5f, real);
    ASSERT_EQ(0, reg.RdDevID(value));
    EXPECT_EQ(1048847u, value);
    ASSERT_EQ(0, reg.RdFirmwareVer(value));
    EXPECT_EQ(515u, value);
    ASSERT_EQ(0, reg.RdSensorID(value));
    EXPECT_EQ(2162703u, value);
    WORD word = 0;
    ASSERT_EQ(0, reg.RdSampFreq(word));
    EXPECT_EQ(2, word);

    // A gain register holding 5 is no gain: the output stays as it was.
    int code = 7;
    EXPECT_EQ(-15, reg.RdGain(code));
    EXPECT_EQ(7, code);
    (void)CountSlaveRequests(16);
    EXPECT_EQ(-14, reg.WrGain(3));
    EXPECT_EQ(-13, reg.RdPolyCoef(real, 3));
    EXPECT_EQ(-13, reg.WrPolyCoef(1.0f, -1));
    EXPECT_EQ(0, CountSlaveRequests(16));

    using Write = std::function<int()>;
    struct Case {
        const char* name;
        Write write;
        std::string regs;
    } const cases[] = {
        {"gain x100", [&] { return reg.WrGain(2); }, "REGS 4102 0064"},
        {"address", [&] { return reg.WrModbusAddr(0x1A2); }, "REGS 4096 00A2"},
        {"mV offset command", [&] { return reg.WrMVOffsetCmd(1); }, "REGS 4109 0001"},
        {"sampling frequency", [&] { return reg.WrSampFreq(3); }, "REGS 12288 0003"},
        {"point 1 mV x1", [&] { return reg.WrCalPt1mVx1(1.0f); }, "REGS 16384 3F80 0000"},
        {"point 2 value x1", [&] { return reg.WrCalPt2Concx1(2.0f); }, "REGS 16390 4000 0000"},
        {"point 1 value x10", [&] { return reg.WrCalPt1Concx10(-1.0f); }, "REGS 16394 BF80 0000"},
        {"point 2 mV x10", [&] { return reg.WrCalPt2mVx10(0.5f); }, "REGS 16396 3F00 0000"},
        {"point 1 mV x100", [&] { return reg.WrCalPt1mVx100(4.0f); }, "REGS 16400 4080 0000"},
        {"point 2 value x100", [&] { return reg.WrCalPt2Concx100(8.0f); }, "REGS 16406 4100 0000"},
        {"temperature offset", [&] { return reg.WrTempOffset(-0.25f); }, "REGS 16404 BE80 0000"},
        {"coefficient c", [&] { return reg.WrPolyCoef(3.0f, 2); }, "REGS 16420 4040 0000"},
        {"node address", [&] { return reg.WrNodeAddr(9); }, "REGS 20484 0009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, c.write());
        const std::string out = m_slave.ReadOutput(500);
        EXPECT_NE(std::string::npos, out.find(c.regs + "\n")) << out;
    }
    // What was written reads back through the named reads.
    ASSERT_EQ(0, reg.RdGain(code));
    EXPECT_EQ(2, code);
    ASSERT_EQ(0, reg.RdCalPt2mVx10(real));
    EXPECT_FLOAT_EQ(0.5f, real);
    ASSERT_EQ(0, reg.RdCalPt2Concx100(real));
    EXPECT_FLOAT_EQ(8.0f, real);
    ASSERT_EQ(0, reg.RdPolyCoef(real, 2));
    EXPECT_FLOAT_EQ(3.0f, real);
}

TEST(Ax485ModbusText, ErrorTextsByCode)
{
    const std::pair<int, const char*> texts[] = {
        {-1, "Communication object not intialized."},
        {-2, "Fail sending Modbus command."},
        {-3, "Too many registers."},
        {-7, "Modbus receive timeout."},
        {-8, "Received bad modbus function code."},
        {-12, "Fail to confirm address."},
        {-15, "Bad gain value (only 1, 10, 100 are allowed)."},
        {-10, "Unknown error."},
        {0, "Unknown error."},
        {1, "Unknown error."},
    };
    for (const auto& [code, text] : texts)
        EXPECT_STREQ(text, CAx485Modbus::GetErrorText(code).GetString()) << code;
    // Without a link nothing is tried.
    CAx485Modbus reg;
    EXPECT_TRUE(reg.IsViaLogger());
    DWORD value = 0;
    EXPECT_EQ(-1, reg.RdDevID(value));
    EXPECT_EQ(-1, reg.WrSensorID(1));
}

} // namespace
