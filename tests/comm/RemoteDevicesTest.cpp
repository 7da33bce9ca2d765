// The DO-500 transducer through logger command 192 of the simulated logger
// (tests/sim/prog_sim.py), the W850 wave sensor and the R7 terminal unit
// against the libmodbus slave: the W850 behind the logger's RS-485 port and
// on the computer's own port, the R7 on the computer's own port.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CPT500Config.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/ModbusSlaveProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRemoteDevicesComNumber = 66;
constexpr int kRemoteDevicesLogger = 1;
constexpr int kRemoteDevicesSlave = 17;

std::string Script() { return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py"; }

int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class RemoteDevicesTest : public ::testing::Test {
protected:
    void OpenLink(const std::string& path, int nFirstHop)
    {
        m_port = std::make_unique<CScopedComPort>(kRemoteDevicesComNumber, path);
        CCommPortInfo info;
        info.SetPortIndex(kRemoteDevicesComNumber - 1);
        info.SetBaudRate(19200);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
        if (m_chain.GetConnectionCount() == 0)
            m_chain.AddConnection(new CCommConnection(nFirstHop));
        else
            m_chain.GetConnection(0)->SetTypeId(nFirstHop);
    }

    void StartLogger(std::vector<std::string> extra)
    {
        std::string error;
        std::vector<std::string> args{"--latency", "1", "--device", "addr=1"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_logger.Start(Script(), args, error)) << error;
        OpenLink(m_logger.PtyPath(), CONN_RADIO);
    }

    void StartSlave(const std::vector<std::string>& registers)
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        std::vector<std::string> args{m_pair.EndB(), std::to_string(kRemoteDevicesSlave), "19200"};
        args.insert(args.end(), registers.begin(), registers.end());
        ASSERT_TRUE(m_slave.Start(args, error)) << error;
    }

    std::string Context() const { return m_shell.diag + ::testing::PrintToString(m_logger.Events()); }

    CKorvaneTestShell m_shell;
    CSimProcess m_logger;
    CPtyPair m_pair;
    CModbusSlaveProcess m_slave;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};

// ------------------------------------------------------------------ DO-500

const char* const kDO500 = "3,101.25,21.5,0.75";

TEST_F(RemoteDevicesTest, DO500AddressMovesAndTheValuesAreRead)
{
    StartLogger({"--do500", kDO500});
    int current = 3;
    EXPECT_FALSE(m_comm.SetPT500Addr(7, kRemoteDevicesLogger, nullptr));
    EXPECT_EQ(0, m_logger.CountEvents("OP 192"));
    ASSERT_TRUE(m_comm.SetPT500Addr(7, kRemoteDevicesLogger, &current)) << Context();
    EXPECT_TRUE(m_logger.HasEvent("OP 192 030507"));

    CPT500Config config;
    config.nAddress = 7;
    ASSERT_TRUE(m_comm.RdPT500Config(config, kRemoteDevicesLogger)) << Context();
    EXPECT_FLOAT_EQ(101.25F, config.fPressure);
    EXPECT_FLOAT_EQ(21.5F, config.fTemperature);
    EXPECT_FLOAT_EQ(0.75F, config.fZeroOffset);
    EXPECT_EQ(1, m_logger.CountEvents("OP 192 0700"));
    EXPECT_EQ(1, m_logger.CountEvents("OP 192 0701"));
    EXPECT_EQ(1, m_logger.CountEvents("OP 192 0702"));

    // The transducer has left address 3.
    EXPECT_FALSE(m_comm.SetPT500Addr(8, kRemoteDevicesLogger, &current));
    EXPECT_TRUE(m_shell.DiagHas("Fail setting DO-500 address."));
}

TEST_F(RemoteDevicesTest, DO500ShortReplyStopsTheReadingAndKeepsEarlierValues)
{
    struct Case {
        const char* shortRead;
        const char* failText;
        int valuesRead;
    };
    const Case cases[] = {
        {"0", "Fail reading DO-500 pressure.", 0},
        {"1", "Fail reading DO-500 temperature.", 1},
        {"2", "Fail reading DO-500 zero pressure offset.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failText);
        CSimProcess logger;
        std::string error;
        ASSERT_TRUE(logger.Start(Script(), {"--latency", "1", "--device", "addr=1", "--do500", kDO500, "--do500-short",
                                            c.shortRead},
                                 error))
            << error;
        CScopedComPort port(kRemoteDevicesComNumber, logger.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kRemoteDevicesComNumber - 1);
        info.SetBaudRate(19200);
        CCommOption chain;
        CCommOrra comm;
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, nullptr));
        CPT500Config config;
        config.nAddress = 3;
        EXPECT_FALSE(comm.RdPT500Config(config, kRemoteDevicesLogger));
        EXPECT_TRUE(m_shell.DiagHas(c.failText)) << m_shell.diag;
        const float values[] = {config.fPressure, config.fTemperature, config.fZeroOffset};
        const float expected[] = {101.25F, 21.5F, 0.75F};
        for (int i = 0; i < 3; ++i) {
            if (i < c.valuesRead)
                EXPECT_FLOAT_EQ(expected[i], values[i]) << i;
            else
                EXPECT_FALSE(CPT500Config::IsRead(values[i])) << i;
        }
        // Nothing is asked after the failed read.
        EXPECT_EQ(c.valuesRead + 1, logger.CountEvents("OP 192 03"));
    }
}

// ------------------------------------------------------------------ W850

// Registers of a wave sensor: address, device ID, firmware 2.15 and, for a
// W850, its sampling frequency code.
std::vector<std::string> W850Registers(const std::string& deviceLow, bool bWithFrequency)
{
    std::vector<std::string> registers{"--start", "0x1000", "17", "--start", "0x1007", "0x0010", deviceLow,
                                       "0",       "215"};
    if (bWithFrequency)
        registers.insert(registers.end(), {"--start", "0x3000", "4"});
    return registers;
}

TEST_F(RemoteDevicesTest, W850ThroughTheLoggerWritesAndReadsTheFrequency)
{
    StartSlave(W850Registers("0x0114", true));
    StartLogger({"--rs485", m_pair.EndA()});
    CTestProgress progress;
    ASSERT_TRUE(m_comm.WrW850SampFreq(6, kRemoteDevicesLogger, kRemoteDevicesSlave, &progress)) << Context();
    DWORD deviceID = 0, firmware = 0, major = 0;
    WORD frequency = 0;
    int modbusAddr = kRemoteDevicesSlave;
    ASSERT_TRUE(m_comm.RdW850Info(deviceID, frequency, firmware, major, kRemoteDevicesLogger, modbusAddr, &progress)) << Context();
    EXPECT_EQ(0x00100114u, deviceID);
    EXPECT_EQ(6, frequency);
    EXPECT_EQ(215u, firmware);
    EXPECT_EQ(2u, major);
    EXPECT_EQ(kRemoteDevicesSlave, modbusAddr);
    // Both sessions at 19200 baud, each port restored.
    EXPECT_EQ(2, m_logger.CountEvents("OP 126 01030400"));
    EXPECT_EQ(2, m_logger.CountEvents("OP 126 01030300"));
}

TEST_F(RemoteDevicesTest, W850DirectSkipsTheFrequencyOfAnotherDevice)
{
    // No frequency register: a read of it would fail the whole operation.
    StartSlave(W850Registers("0x0110", false));
    OpenLink(m_pair.EndA(), CONN_DIRECT);
    DWORD deviceID = 0, firmware = 0, major = 0;
    WORD frequency = 77;
    int modbusAddr = kRemoteDevicesSlave;
    ASSERT_TRUE(m_comm.RdW850Info(deviceID, frequency, firmware, major, kRemoteDevicesLogger, modbusAddr, nullptr)) << Context();
    EXPECT_EQ(0x00100110u, deviceID);
    EXPECT_EQ(77, frequency);
    EXPECT_EQ(215u, firmware);
    EXPECT_TRUE(m_shell.DiagHas("Skip reading sensor ID."));
    // And a write the device refuses is reported with its code.
    EXPECT_FALSE(m_comm.WrW850SampFreq(2, kRemoteDevicesLogger, kRemoteDevicesSlave, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("Fail writing W850 sampling frequency - Ecode = -9 - 'Received exception.'"))
        << m_shell.diag;
}

// ------------------------------------------------------------------ R7

std::vector<std::string> R7Registers(bool bWithRtuFirmware)
{
    std::vector<std::string> registers{"--start", "0x1000", "17",     "--start", "0x1007", "0x0012", "0x3456",
                                       "0",       "120",    "--start", "0x100F", "3"};
    if (bWithRtuFirmware)
        registers.insert(registers.end(), {"--start", "0x8082", "0", "305"});
    return registers;
}

TEST_F(RemoteDevicesTest, R7IdentityAndAddress)
{
    StartSlave(R7Registers(true));
    OpenLink(m_pair.EndA(), CONN_DIRECT);
    DWORD deviceID = 0, baseFirmware = 0, rtuFirmware = 0;
    WORD hardware = 0;
    int modbusAddr = kRemoteDevicesSlave;
    ASSERT_TRUE(m_comm.RdR7ModbusAddr(deviceID, baseFirmware, rtuFirmware, hardware, modbusAddr, nullptr))
        << m_shell.diag;
    EXPECT_EQ(0x00123456u, deviceID);
    EXPECT_EQ(120u, baseFirmware);
    EXPECT_EQ(305u, rtuFirmware);
    EXPECT_EQ(3, hardware);
    EXPECT_TRUE(m_shell.DiagHas("Found DevNID: 0x00123456"));

    ASSERT_TRUE(m_comm.WrR7ModbusAddr(kRemoteDevicesLogger, kRemoteDevicesSlave, 5, nullptr)) << m_shell.diag;
    // The unit now reports the address written, which becomes the caller's.
    ASSERT_TRUE(m_comm.RdR7ModbusAddr(deviceID, baseFirmware, rtuFirmware, hardware, modbusAddr, nullptr));
    EXPECT_EQ(5, modbusAddr);
}

TEST_F(RemoteDevicesTest, R7FailedOrCancelledStepSkipsTheRest)
{
    StartSlave(R7Registers(false));
    OpenLink(m_pair.EndA(), CONN_DIRECT);
    m_slave.ReadOutput(0);
    struct Case {
        const char* name;
        int cancelAtCheck;
        int requests;
    };
    // Five reads: address, device ID, base firmware, RTU firmware (missing
    // on this unit, so it fails), hardware revision.
    const Case cases[] = {{"RTU firmware refused", 0, 4}, {"cancel before the third read", 3, 2}};
    for (const Case& c : cases) {
        CTestProgress progress;
        progress.pressWhen = [&] { return c.cancelAtCheck > 0 && progress.checks >= c.cancelAtCheck; };
        DWORD deviceID = 0, baseFirmware = 0, rtuFirmware = 0;
        WORD hardware = 99;
        int modbusAddr = kRemoteDevicesSlave;
        EXPECT_FALSE(m_comm.RdR7ModbusAddr(deviceID, baseFirmware, rtuFirmware, hardware, modbusAddr, &progress))
            << c.name;
        EXPECT_EQ(99, hardware) << c.name;
        EXPECT_EQ(c.requests, CountOf(m_slave.ReadOutput(300), "REQ 4 ")) << c.name;
    }
    EXPECT_TRUE(m_shell.DiagHas("Fail reading R7 RTU firmware ver - Ecode = -9 - 'Received exception.'"));
}

} // namespace
