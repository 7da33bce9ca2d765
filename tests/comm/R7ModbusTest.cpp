// The R7's own registers and its two AT text areas, read and written by
// CR7Modbus over a pseudo-terminal to the simulated R7 of tests/sim/r7_sim.py.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CR7Modbus.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kR7ComNumber = 66;
constexpr int kR7Address = 252;
constexpr int kR7EventWaitMs = 5000;

class R7ModbusTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args = {})
    {
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/r7_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kR7ComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kR7ComNumber - 1);
        info.SetBaudRate(57600);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
        m_reg.SetPassThru(FALSE);
        m_reg.SetLink(&m_comm, 0, kR7Address);
        m_reg.SetRxTimeouts(1113);
    }
    void TearDown() override
    {
        while (m_comm.IsOpen() && m_comm.Close() != 0) {
        }
    }

    CKorvaneTestShell m_shell;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOrra m_comm;
    CCommOption m_chain;
    CR7Modbus m_reg;
};

struct AtCmdCase {
    const char* name;
    size_t length; // of a text of 'A's; 0 with a null text
    bool bNull;
    int result;
    const char* event; // the frame the R7 received, or null when nothing goes out
};

// The command area is 246 bytes: 245 characters leave one zero byte and
// fill the largest frame a write sends (2 x 123 + 9 = 255 bytes).
const AtCmdCase kAtCmdCases[] = {
    {"245 characters", 245, false, 0, "REQ 16 7a02 123 255"},
    {"246 characters", 246, false, CR7Modbus::ErrTextTooLong, nullptr},
    {"a null text", 0, true, CR7Modbus::ErrNullText, nullptr},
};

TEST_F(R7ModbusTest, AnAtCommandFillsTheWholeAreaInOneFrameOrIsRefusedBeforeSending)
{
    Start();
    for (const AtCmdCase& c : kAtCmdCases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.length, 'A');
        const int before = m_sim.CountEvents("REQ 16 7a02");
        EXPECT_EQ(m_reg.WrAtCmd(c.bNull ? nullptr : text.c_str()), c.result);
        if (c.event != nullptr) {
            EXPECT_TRUE(m_sim.WaitEvent(c.event, kR7EventWaitMs));
            std::string hex;
            for (size_t i = 0; i < c.length; ++i)
                hex += "41";
            EXPECT_TRUE(m_sim.HasEvent("AT " + hex));
        } else {
            EXPECT_EQ(m_sim.CountEvents("REQ 16 7a02"), before);
        }
    }
    // "AT\r" goes out as its three characters and 243 zero bytes: the R7
    // reads the text up to the first zero.
    EXPECT_EQ(m_reg.WrAtCmd("AT\r"), 0);
    EXPECT_TRUE(m_sim.WaitEvent("AT 41540d", kR7EventWaitMs));
    EXPECT_EQ(m_sim.CountEvents("REQ 16 7a02 123 255"), 2);
}

TEST_F(R7ModbusTest, PowerStatusEventSleepTimerAndResponseRegisters)
{
    Start();
    // Any non-zero flag switches the power on with the value 1.
    EXPECT_EQ(m_reg.WrRtuPower(7), 0);
    EXPECT_TRUE(m_sim.WaitEvent("POWER 1", kR7EventWaitMs));
    WORD status = 9;
    ASSERT_EQ(m_reg.RdCmdStatus(status), 0);
    EXPECT_EQ(status, 0) << "the R7 says it is still switching";
    ASSERT_EQ(m_reg.RdCmdStatus(status), 0);
    EXPECT_EQ(status, 1);
    WORD event = 0;
    ASSERT_EQ(m_reg.RdRtuEvent(event), 0);
    EXPECT_TRUE(CR7Modbus::IsPowerOnEvent(event)) << event;
    EXPECT_EQ(m_reg.RefreshSleepTimer(), 0);
    EXPECT_TRUE(m_sim.WaitEvent("SLEEP", kR7EventWaitMs));

    ASSERT_EQ(m_reg.WrAtCmd("AT+CSQ\r"), 0);
    std::string response;
    ASSERT_EQ(m_reg.RdAtResp(response), 0);
    EXPECT_EQ(response, "\r\n+CSQ: 20,3\r\n\r\nOK\r\n");

    WORD revision = 0;
    DWORD firmware = 0;
    DWORD value = 0;
    ASSERT_EQ(m_reg.RdHardwareRev(revision), 0);
    EXPECT_EQ(revision, 3);
    ASSERT_EQ(m_reg.RdRtuFirmwareVer(firmware), 0);
    EXPECT_EQ(firmware, 203000042u);
    ASSERT_EQ(m_reg.RdRtuReg8084(value), 0);
    EXPECT_EQ(value, 0x12345678u);

    EXPECT_EQ(m_reg.WrRtuPower(FALSE), 0);
    EXPECT_TRUE(m_sim.WaitEvent("POWER 0", kR7EventWaitMs));
    ASSERT_EQ(m_reg.RdRtuEvent(event), 0);
    EXPECT_FALSE(CR7Modbus::IsPowerOnEvent(event)) << event;
}

// A response area with no zero byte gives all 246 bytes, never more.
TEST_F(R7ModbusTest, AResponseWithoutAZeroByteIsTheWholeAreaAndNoMore)
{
    Start({"--long-resp", "--power-on"});
    ASSERT_EQ(m_reg.WrAtCmd("AT\r"), 0);
    std::string response = "left over";
    ASSERT_EQ(m_reg.RdAtResp(response), 0);
    EXPECT_EQ(response, std::string(CR7Modbus::AtAreaBytes, 'A'));
}

TEST(R7ModbusErrorTextTest, ATextTooLongHasNoTextOfItsOwn)
{
    EXPECT_STREQ(CAx485Modbus::GetErrorText(CR7Modbus::ErrTextTooLong).GetString(), "Unknown error.");
}

} // namespace
