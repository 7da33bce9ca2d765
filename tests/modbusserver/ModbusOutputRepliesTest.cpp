// How the Modbus output takes the replies libmodbus never sends, from a
// hand-played slave at the far end of the cable, and the lines it cannot
// send on: a port that does not open and a line that never goes quiet. Only
// a reply that confirms the write counts as sent; every other outcome is
// reported and makes the logging path say the sample set was not sent.

#include "ModbusOutputTestSupport.h"

#include "core/Crc16.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace modbusoutputtest;

// One value, no time stamp, slave 1, register 100: 13 bytes on the wire.
constexpr size_t kRequestBytes = 13;

std::string Frame(std::vector<BYTE> bytes, bool goodCrc = true)
{
    const WORD crc = CalcModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
    bytes.push_back(static_cast<BYTE>(crc ^ (goodCrc ? 0 : 0x5A)));
    bytes.push_back(static_cast<BYTE>(crc >> 8));
    return std::string(bytes.begin(), bytes.end());
}

class ModbusOutputRepliesTest : public ModbusOutputTest {
protected:
    void SetUp() override
    {
        StartCable();
        std::string error;
        ASSERT_TRUE(peer.Open(cable.EndB(), error)) << error;
    }

    CPtyPeer peer;
};

TEST_F(ModbusOutputRepliesTest, DamagedAndForeignRepliesAreReportedAndCountAsNotSent)
{
    const std::string good = Frame({1, 0x10, 0x00, 0x64, 0x00, 0x02});
    struct Case {
        std::string reply;
        std::string text;
    };
    const Case cases[] = {
        {"", "Modbus output: timeout receive modbus resp."},
        {Frame({2, 0x10, 0x00, 0x64, 0x00, 0x02}), "Modbus output: received modbus address mismatch. Received '2'; "
                                                   "Expect '1'"},
        {Frame({1, 0x90, 0x02}), "Modbus output: received exception '2'."},
        {good.substr(0, 5), "Modbus output: timeout receive remainder modbus resp."},
        {Frame({1, 0x10, 0x00, 0x65, 0x00, 0x02}), "Modbus output: mismatched starting register in modbus resp."},
        {Frame({1, 0x10, 0x00, 0x64, 0x00, 0x03}), "Modbus output: mismatched quantity of register in modbus resp."},
        {Frame({1, 0x10, 0x00, 0x64, 0x00, 0x02}, false), "Modbus output: failed CRC."},
        // The function byte is not compared: only the address, an
        // exception to function 16, the registers and the CRC are.
        {Frame({1, 0x03, 0x00, 0x64, 0x00, 0x02}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.empty() ? "accepted reply" : c.text);
        shell.diag.clear();
        std::thread player([&] {
            if (peer.Read(kRequestBytes, 3000).size() == kRequestBytes && !c.reply.empty())
                peer.Write(c.reply);
        });
        EXPECT_EQ(SendSampleSet({1.0f}), c.text.empty() ? ESent::Sent : ESent::Failed);
        player.join();
        if (c.text.empty()) {
            EXPECT_FALSE(shell.DiagHas("Modbus output:")) << shell.diag;
            EXPECT_FALSE(shell.DiagHas("Fail sending Modbus output.")) << shell.diag;
        } else {
            EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
            EXPECT_TRUE(shell.DiagHas("Fail sending Modbus output.")) << shell.diag;
        }
    }
}

TEST_F(ModbusOutputRepliesTest, CrcTextNamesTheReceivedAndTheComputedValue)
{
    const std::string good = Frame({1, 0x10, 0x00, 0x64, 0x00, 0x02});
    std::string bad = good;
    bad[6] = static_cast<char>(bad[6] ^ 0x5A);
    std::thread player([&] {
        if (peer.Read(kRequestBytes, 3000).size() == kRequestBytes)
            peer.Write(bad);
    });
    EXPECT_EQ(SendSampleSet({1.0f}), ESent::Failed);
    player.join();
    char expected[96];
    const unsigned computed = static_cast<BYTE>(good[6]) | static_cast<BYTE>(good[7]) << 8;
    const unsigned received = static_cast<BYTE>(bad[6]) | static_cast<BYTE>(bad[7]) << 8;
    std::snprintf(expected, sizeof expected, "Modbus output: failed CRC. Received '0x%04x'; expect '0x%04x.", received,
                  computed);
    EXPECT_TRUE(shell.DiagHas(expected)) << shell.diag;
}

// Another talker on the line never falls silent: the request is given up
// after five seconds and the sample set counts as not sent.
TEST_F(ModbusOutputRepliesTest, LineThatNeverGoesQuietIsGivenUp)
{
    // At 110 baud the line counts as silent after 286 ms without a byte;
    // the talker sends far more often than that.
    output->GetPortInfo().SetBaudRate(110);
    ASSERT_EQ(CModbusOutput::SilenceTimeoutMs(output->GetPortInfo()), 286);
    std::atomic<bool> stop{false};
    std::thread talker([&] {
        while (!stop) {
            peer.Write("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const CTime started = CTime::GetCurrentTime();
    const ESent sent = SendSampleSet({1.0f});
    const CTimeSpan took = CTime::GetCurrentTime() - started;
    stop = true;
    talker.join();
    EXPECT_EQ(sent, ESent::Failed);
    EXPECT_GE(took.GetTotalSeconds(), 4);
    EXPECT_TRUE(shell.DiagHas("Port NOT silent.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Fail sending Modbus output.")) << shell.diag;
    EXPECT_EQ(peer.Read(1, 0).find_first_not_of('x'), std::string::npos) << "no request went out";
}

TEST_F(ModbusOutputRepliesTest, PortThatDoesNotOpenGivesStatus11)
{
    CScopedComPort missing(kComNumber, "/dev/null/no-such-tty");
    EXPECT_EQ(SendSampleSet({1.0f}), ESent::Failed);
    EXPECT_EQ(acquisition.code, CAcqStatusServices::kComPortNotOpen);
    EXPECT_TRUE(shell.DiagHas("Fail to open 'COM63'.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Fail sending Modbus output.")) << shell.diag;
}

} // namespace
