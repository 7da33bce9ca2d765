// Adapter operations in an RS-485 session through the simulated logger
// (tests/sim/prog_sim.py) with a libmodbus slave behind its port 7, and on
// the computer's own port: the route choice, the logger port saved,
// switched and restored, cancels, and the register reads and their errors.

#include "tests/comm/AdapterTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kAdapterSessionSlave = CAdapterRig::Slave;

// Registers 0x1000..0x100A of an adapter: address, sensor ID, gain, device
// ID and firmware.
std::vector<std::string> AdapterRegisters(const std::string& deviceHigh, const std::string& deviceLow,
                                          const std::string& gain)
{
    return {"--start", "0x1000", "17", "0x0001", "0xE240", "0", "0", "0", gain, deviceHigh, deviceLow, "0", "310"};
}

class AdapterSessionTest : public CAdapterRig {};

TEST_F(AdapterSessionTest, AdapterInfoThroughTheLoggerRestoresItsPort)
{
    StartSlave(AdapterRegisters("0x0010", "0x010F", "10"));
    StartLogger();
    DWORD deviceID = 0;
    DWORD sensorID = 0;
    DWORD firmware = 0;
    DWORD major = 0;
    int modbusAddr = kAdapterSessionSlave;
    CTestProgress progress;
    ASSERT_TRUE(m_comm.RdAdapterInfo(deviceID, sensorID, firmware, major, 1, modbusAddr, &progress))
        << m_shell.diag << ::testing::PrintToString(m_sim.Events());
    EXPECT_EQ(0x0010010Fu, deviceID);
    EXPECT_EQ(123456u, sensorID);
    EXPECT_EQ(310u, firmware);
    EXPECT_EQ(3u, major);
    EXPECT_EQ(kAdapterSessionSlave, modbusAddr);
    const std::vector<std::string> events = m_sim.Events();
    std::vector<std::string> steps;
    for (const std::string& line : events) {
        if (line.rfind("OP 126", 0) == 0 || line.rfind("ROUTE", 0) == 0)
            steps.push_back(line);
    }
    // However often the route is closed, it is closed before the restore.
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    EXPECT_EQ((std::vector<std::string>{"OP 126 01000000", "OP 126 01030400", "ROUTE 1 open 7", "ROUTE 1 close",
                                        "OP 126 01030300"}),
              steps);
}

TEST_F(AdapterSessionTest, CancelAfterTheAddressStillClosesAndRestores)
{
    StartSlave(AdapterRegisters("0x0010", "0x010F", "10"));
    StartLogger();
    CTestProgress progress;
    progress.pressWhen = [&] { return progress.checks >= 2; };
    DWORD deviceID = 0, sensorID = 0, firmware = 0, major = 0;
    int modbusAddr = kAdapterSessionSlave;
    EXPECT_FALSE(m_comm.RdAdapterInfo(deviceID, sensorID, firmware, major, 1, modbusAddr, &progress));
    EXPECT_EQ(1, m_sim.CountEvents("RS485 OUT 1104")) << ::testing::PrintToString(m_sim.Events()) << m_shell.diag;
    EXPECT_TRUE(m_sim.HasEvent("ROUTE 1 close"));
    EXPECT_TRUE(m_sim.HasEvent("OP 126 01030300"));
}

TEST_F(AdapterSessionTest, RefusedPortSettingsReadChangesNothing)
{
    StartSlave(AdapterRegisters("0x0010", "0x010F", "10"));
    StartLogger({"--fault", "nak@126"});
    DWORD deviceID = 0, sensorID = 0, firmware = 0, major = 0;
    int modbusAddr = kAdapterSessionSlave;
    EXPECT_FALSE(m_comm.RdAdapterInfo(deviceID, sensorID, firmware, major, 1, modbusAddr, nullptr));
    EXPECT_EQ(0, m_sim.CountEvents("ROUTE"));
    EXPECT_EQ(0, m_sim.CountEvents("OP 126 0103"));
    EXPECT_TRUE(m_shell.DiagHas("Fail to retrieve current baud rate and frame."));
}

TEST_F(AdapterSessionTest, DirectRouteSkipsTheSensorIdOfOtherDevicesAndChecksTheGain)
{
    StartSlave(AdapterRegisters("0x0010", "0x0114", "5"));
    OpenLink(m_pair.EndA(), CONN_DIRECT);
    DWORD deviceID = 0, firmware = 0, major = 0;
    DWORD sensorID = 99;
    int modbusAddr = kAdapterSessionSlave;
    ASSERT_TRUE(m_comm.RdAdapterInfo(deviceID, sensorID, firmware, major, 1, modbusAddr, nullptr)) << m_shell.diag;
    EXPECT_EQ(0x00100114u, deviceID);
    EXPECT_EQ(99u, sensorID);
    EXPECT_EQ(310u, firmware);
    EXPECT_TRUE(m_shell.DiagHas("Skip reading sensor ID."));

    int gain = -1;
    EXPECT_FALSE(m_comm.RdAdapterGain(gain, 1, kAdapterSessionSlave, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("Fail reading Ax-RS485 gain - Ecode = -15 - Bad gain value (only 1, 10, 100 are "
                                "allowed)."));
    // The frames of the read are kept for display: length, then the bytes.
    EXPECT_EQ(8, m_comm.m_lastModbusReq[0]);
    EXPECT_EQ(0x10, m_comm.m_lastModbusReq[3]);
    EXPECT_EQ(0x06, m_comm.m_lastModbusReq[4]);
    EXPECT_EQ(7, m_comm.m_lastModbusResp[0]);

    // A register the slave does not have: libmodbus answers with an exception.
    EXPECT_FALSE(m_comm.WrAdapterModbusAddr(5, 1, kAdapterSessionSlave + 1, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("Fail writing Modbus address - Ecode = -7 - 'Modbus receive timeout.'"));
    EXPECT_TRUE(m_comm.WrAdapterModbusAddr(5, 1, kAdapterSessionSlave, nullptr)) << m_shell.diag;
}

TEST_F(AdapterSessionTest, NoConnectionTouchesNoPort)
{
    StartSlave(AdapterRegisters("0x0010", "0x010F", "10"));
    StartLogger();
    while (m_chain.GetConnectionCount() > 0)
        m_chain.RemoveConnection(0);
    DWORD deviceID = 0, sensorID = 0, firmware = 0, major = 0;
    int modbusAddr = kAdapterSessionSlave;
    EXPECT_FALSE(m_comm.RdAdapterInfo(deviceID, sensorID, firmware, major, 1, modbusAddr, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("No connection defined..."));
    EXPECT_EQ(0, m_sim.CountEvents("OP 126"));
}

TEST(Ax485Errors, TextsOfTheCodes)
{
    EXPECT_EQ("Bad CRC", std::string(CAx485Modbus::GetErrorText(-5).GetString()));
    EXPECT_EQ("Received exception.", std::string(CAx485Modbus::GetErrorText(-9).GetString()));
    EXPECT_EQ("Unknown error.", std::string(CAx485Modbus::GetErrorText(-10).GetString()));
    CAx485Modbus reg;
    DWORD value = 0;
    EXPECT_EQ(-1, reg.RdDeviceID(value));
    EXPECT_EQ(-14, reg.WrGain(3));
}

} // namespace
