// Sample sets written by the Modbus output to a libmodbus slave
// (tests/sim/modbus_slave.c) at the far end of a pseudo-terminal cable: the
// request arrives whole, the slave takes it, and its registers hold the time
// stamp and the values in the order of the settings.

#include "ModbusOutputTestSupport.h"

#include "tests/sim/ModbusSlaveProcess.h"

#include "core/CTickTimer.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace modbusoutputtest;

class ModbusOutputSlaveTest : public ModbusOutputTest {
protected:
    // A slave at address 1 with nRegisters registers from 100 on, all 0.
    void StartSlave(int nRegisters)
    {
        StartCable();
        std::vector<std::string> args{cable.EndB(), "1", "19200", "--start", "100"};
        for (int i = 0; i < nRegisters; ++i)
            args.push_back("0");
        std::string error;
        ASSERT_TRUE(slave.Start(args, error)) << error;
    }

    // The slave's output until a line holding text has come whole, or
    // until the deadline.
    std::string WaitForSlave(const std::string& text, DWORD timeoutMs = 3000)
    {
        const CTickTimer deadline(timeoutMs);
        while (!deadline.IsExpired()) {
            seen += slave.ReadOutput(static_cast<int>(deadline.GetRemaining()));
            const size_t at = seen.find(text);
            if (at != std::string::npos && seen.find('\n', at) != std::string::npos)
                break;
        }
        return seen;
    }

    static std::string Registers(const std::vector<int>& words)
    {
        std::string text = "REGS 100";
        for (int word : words) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " %04X", word);
            text += hex;
        }
        return text + "\n";
    }

    CModbusSlaveProcess slave;
    std::string seen;
};

TEST_F(ModbusOutputSlaveTest, TwoValuesWithAPosixTimeReachTheSlaveRegisters)
{
    StartSlave(6);
    output->SetTimeStampMode(1);
    EXPECT_EQ(SendSampleSet({1.0f, 2.0f}), ESent::Sent) << shell.diag;
    const std::string out = WaitForSlave("REGS");
    EXPECT_NE(out.find("REQ 16 21\n"), std::string::npos) << out;
    EXPECT_NE(out.find(Registers({0x5F5E, 0x1000, 0x3F80, 0x0000, 0x4000, 0x0000})), std::string::npos) << out;
    EXPECT_FALSE(shell.DiagHas("Modbus output:")) << shell.diag;
    EXPECT_EQ(acquisition.code, 0);
}

TEST_F(ModbusOutputSlaveTest, WordOrdersAndTimeStampModes)
{
    StartSlave(8);
    struct Case {
        int order;
        int mode;
        std::vector<int> registers;
    };
    // 1600000000 is 2020-09-13 12:26:40 UTC; 2.5 is 0x40200000.
    const Case cases[] = {
        {0, 0, {0x4020, 0x0000}},
        {1, 0, {0x0000, 0x4020}},
        {1, 1, {0x1000, 0x5F5E, 0x0000, 0x4020}},
        {0, 2, {2020, 9, 13, 12, 26, 40, 0x4020, 0x0000}},
        {1, 2, {2020, 9, 13, 12, 26, 40, 0x0000, 0x4020}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << ", mode " << c.mode);
        output->SetWordOrder(c.order);
        output->SetTimeStampMode(c.mode);
        seen.clear();
        EXPECT_EQ(SendSampleSet({2.5f}), ESent::Sent) << shell.diag;
        const std::string out = WaitForSlave("REGS");
        EXPECT_NE(out.find(Registers(c.registers)), std::string::npos) << out;
    }
    EXPECT_FALSE(shell.DiagHas("Modbus output:")) << shell.diag;
}

// Sixty values fill 120 registers and are sent; sixty-one need 122, and
// that frame with its CRC no longer fits: it is built, never sent.
TEST_F(ModbusOutputSlaveTest, SixtyValuesAreSentSixtyOneAreNot)
{
    StartSlave(122);
    output->SetTimeStampMode(0);
    std::vector<float> values;
    std::vector<int> registers;
    for (int i = 0; i < 60; ++i) {
        const float value = static_cast<float>(i) * 1.25f;
        DWORD bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        values.push_back(value);
        registers.push_back(static_cast<int>(bits >> 16));
        registers.push_back(static_cast<int>(bits & 0xFFFF));
    }
    EXPECT_EQ(SendSampleSet(values), ESent::Sent) << shell.diag;
    std::string out = WaitForSlave("REGS");
    EXPECT_NE(out.find("REQ 16 249\n"), std::string::npos) << out;
    EXPECT_NE(out.find(Registers(registers)), std::string::npos) << out;

    values.push_back(60.0f);
    EXPECT_EQ(SendSampleSet(values), ESent::NotBuilt);
    // The next request is the first the slave hears after the sixty.
    seen.clear();
    EXPECT_EQ(SendSampleSet({7.0f}), ESent::Sent) << shell.diag;
    out = WaitForSlave("REGS");
    EXPECT_EQ(out.rfind("REQ", 0), 0u) << out;
    EXPECT_NE(out.find("REQ 16 13\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("REQ 16 253"), std::string::npos) << out;
}

// libmodbus answers a write to registers it does not have with exception 2:
// reported, and the logging path says the sample set was not sent.
TEST_F(ModbusOutputSlaveTest, ExceptionReplyIsReportedAndCountsAsNotSent)
{
    StartSlave(1);
    EXPECT_EQ(SendSampleSet({1.0f}), ESent::Failed);
    EXPECT_TRUE(shell.DiagHas("Modbus output: received exception '2'.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Fail sending Modbus output.")) << shell.diag;
}

} // namespace
