// The one-shot Modbus read of a slave on the link against a libmodbus slave
// (tests/sim/modbus_slave.c) on a socat pseudo-terminal pair, a hand-played
// slave for replies libmodbus never sends, the Modbus CRC, and the RS-485
// pass-through of the simulated logger with the libmodbus slave behind it.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "comm/ModbusRtu.h"
#include "core/Crc16.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/ModbusSlaveProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kModbusTransactComNumber = 62;
constexpr int kModbusTransactSlave = 17;

class ModbusTransactTest : public ::testing::Test {
protected:
    void OpenLink(const std::string& path)
    {
        m_port = std::make_unique<CScopedComPort>(kModbusTransactComNumber, path);
        CCommPortInfo info;
        info.SetPortIndex(kModbusTransactComNumber - 1);
        info.SetBaudRate(19200);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
    }

    void StartSlave(const std::vector<std::string>& extra)
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        std::vector<std::string> args{m_pair.EndB(), std::to_string(kModbusTransactSlave), "19200"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_slave.Start(args, error)) << error;
        OpenLink(m_pair.EndA());
    }

    CKorvaneTestShell m_shell;
    CPtyPair m_pair;
    CModbusSlaveProcess m_slave;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};

TEST(ModbusRtu, CrcMatchesTheStandardCheckValues)
{
    const BYTE check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(0x4B37, CalcModbusCrc16(check, 9));
    // Read input registers 0..1 of slave 1, as every Modbus document prints it.
    const BYTE request[] = {0x01, 0x04, 0x00, 0x00, 0x00, 0x02, 0x71, 0xCB};
    EXPECT_EQ(0xCB71, CalcModbusCrc16(request, 6));
    EXPECT_TRUE(ModbusCheckCRC(request, 8));
    BYTE bad[8];
    std::memcpy(bad, request, 8);
    bad[7] ^= 1;
    EXPECT_FALSE(ModbusCheckCRC(bad, 8));
    EXPECT_FALSE(ModbusCheckCRC(request, 2));
    EXPECT_STREQ("Illegal data address", ModbusExceptionText(2));
    EXPECT_STREQ("Unknown exception", ModbusExceptionText(9));
}

TEST_F(ModbusTransactTest, ReadsInputRegistersOfALibmodbusSlaveInHundredths)
{
    StartSlave({"1234", "5", "65535", "7"});
    CDWordArray values;
    values.SetSize(3);
    ASSERT_TRUE(m_comm.ModbusTransact(values, kModbusTransactSlave)) << m_comm.m_lastErrText.GetString();
    EXPECT_EQ(12u, values[0]);
    EXPECT_EQ(0u, values[1]);
    EXPECT_EQ(655u, values[2]);
    // libmodbus drops a request whose CRC it does not accept: this one came whole.
    EXPECT_NE(std::string::npos, m_slave.ReadOutput(200).find("REQ 4 8"));
}

TEST_F(ModbusTransactTest, ExceptionRepliesOfLibmodbusAreReportedWithTheirMeaning)
{
    struct Case {
        std::vector<std::string> slaveArgs;
        int registers;
        const char* text;
    } const cases[] = {
        {{"--refuse-input", "1", "2", "3"}, 3, "Modbus Exception: 1 - Illegal function"},
        {{"1", "2"}, 3, "Modbus Exception: 2 - Illegal data address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPtyPair pair;
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        CModbusSlaveProcess slave;
        std::vector<std::string> args{pair.EndB(), std::to_string(kModbusTransactSlave), "19200"};
        args.insert(args.end(), c.slaveArgs.begin(), c.slaveArgs.end());
        ASSERT_TRUE(slave.Start(args, error)) << error;
        CCommOption chain; // outlives the link that refers to it
        CCommOrra comm;
        CScopedComPort port(kModbusTransactComNumber, pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kModbusTransactComNumber - 1);
        info.SetBaudRate(19200);
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, nullptr));
        CDWordArray values;
        values.SetSize(c.registers);
        EXPECT_FALSE(comm.ModbusTransact(values, kModbusTransactSlave));
        EXPECT_STREQ(c.text, comm.m_lastErrText.GetString());
        comm.Close();
    }
}

// Replies libmodbus never sends, from a hand-played slave.
TEST_F(ModbusTransactTest, DamagedAndForeignRepliesFail)
{
    std::string error;
    ASSERT_TRUE(m_pair.Start(error)) << error;
    CPtyPeer peer;
    ASSERT_TRUE(peer.Open(m_pair.EndB(), error)) << error;
    OpenLink(m_pair.EndA());

    auto frame = [](std::vector<BYTE> bytes, bool goodCrc) {
        const WORD crc = CalcModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
        bytes.push_back(static_cast<BYTE>(crc ^ (goodCrc ? 0 : 0x55)));
        bytes.push_back(static_cast<BYTE>(crc >> 8));
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case {
        std::string reply;
        const char* text;
    } const cases[] = {
        {frame({kModbusTransactSlave, 4, 2, 0x04, 0xD2}, false), "Bad CRC in modbus response."},
        {frame({kModbusTransactSlave, 0x84, 3}, false), "Bad CRC in modbus response."},
        {frame({kModbusTransactSlave, 3, 2, 0x04, 0xD2}, true), "Unknown returned function code: 3"},
        {frame({kModbusTransactSlave, 4, 4, 0, 1, 0, 2}, true), "Mismatch num returned val.  Expect 1 but got 2."},
        {frame({kModbusTransactSlave + 1, 4, 2, 0x04, 0xD2}, true), "Reply from another Modbus address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDWordArray values;
        values.SetSize(1);
        // The receive buffer is emptied before the request goes out, so the
        // reply is played only once the request has arrived.
        std::thread player([&] {
            (void)peer.Read(8, 2000);
            peer.Write(c.reply);
        });
        EXPECT_FALSE(m_comm.ModbusTransact(values, kModbusTransactSlave));
        player.join();
        EXPECT_STREQ(c.text, m_comm.m_lastErrText.GetString());
    }
}

TEST_F(ModbusTransactTest, LoggerPassThroughReachesTheLibmodbusSlave)
{
    std::string error;
    ASSERT_TRUE(m_pair.Start(error)) << error;
    ASSERT_TRUE(m_slave.Start({m_pair.EndB(), std::to_string(kModbusTransactSlave), "19200", "4660", "22136"}, error)) << error;
    CSimProcess sim;
    const std::string script = std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py";
    ASSERT_TRUE(sim.Start(script, {"--latency", "1", "--device", "addr=1", "--rs485", m_pair.EndA()}, error)) << error;
    OpenLink(sim.PtyPath());

    int baud = -1;
    int frame = -1;
    ASSERT_TRUE(m_comm.RdPortSetting(baud, frame, 1, 1));
    EXPECT_EQ(3, baud);
    ASSERT_TRUE(m_comm.OpenPelkRS485Port(1, 4));
    EXPECT_TRUE(sim.HasEvent("OP 126 01030400"));
    EXPECT_TRUE(sim.HasEvent("ROUTE 1 open 7"));

    BYTE request[8] = {kModbusTransactSlave, 4, 0, 0, 0, 2, 0, 0};
    const WORD crc = CalcModbusCrc16(request, 6);
    request[6] = static_cast<BYTE>(crc);
    request[7] = static_cast<BYTE>(crc >> 8);
    m_comm.ClearRxBuffer();
    ASSERT_TRUE(m_comm.SendPassThru(1, request, 8, 0));
    BYTE reply[9] = {};
    ASSERT_EQ(9, m_comm.ReadBuffer(reply, 9, 3000));
    const BYTE expected[7] = {kModbusTransactSlave, 4, 4, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(0, std::memcmp(expected, reply, 7));
    EXPECT_TRUE(ModbusCheckCRC(reply, 9));

    ASSERT_TRUE(m_comm.ClosePelkRS485Port(1));
    EXPECT_TRUE(sim.WaitEvent("ROUTE 1 close", 2000));
    m_comm.Close();
}

} // namespace
