// The Modbus output's settings: their defaults, copying, their record in the
// parameter source's project record, and the silence time of the line.

#include "ModbusOutputTestSupport.h"

#include "tests/core/ArchiveBytes.h"

#include "platform/afx/CException.h"

#include <functional>

namespace {

using namespace modbusoutputtest;
using archivebytes::Load;
using archivebytes::LoadFailure;
using archivebytes::PutInt;
using archivebytes::Store;

std::vector<BYTE> PortRecord(const CCommPortInfo& port)
{
    CCommPortInfo copy;
    copy.Copy(port);
    return Store([&](CArchive& ar) { copy.Serialize(ar); });
}

TEST(ModbusOutputSettings, DefaultsAndCopy)
{
    CCoreTestShell shell;
    CModbusOutput output;
    EXPECT_FALSE(output.IsEnabled());
    EXPECT_EQ(output.GetSlaveAddress(), 1);
    EXPECT_EQ(output.GetBeginRegister(), 0u);
    EXPECT_EQ(output.GetWordOrder(), 0);
    EXPECT_EQ(output.GetTimeStampMode(), 0);
    EXPECT_EQ(output.GetRxTimeout(), 200);
    const CCommPortInfo& port = output.GetPortInfo();
    EXPECT_EQ(port.GetPortIndex(), 0);
    EXPECT_EQ(port.GetBaudRate(), 19200);
    EXPECT_EQ(port.GetParity(), 'N');
    EXPECT_EQ(port.GetDataBits(), 8);
    EXPECT_EQ(port.GetStopBits(), 1);

    CModbusOutput other;
    other.SetEnabled(TRUE);
    other.SetSlaveAddress(247);
    other.SetBeginRegister(65535);
    other.SetWordOrder(1);
    other.SetTimeStampMode(2);
    other.SetRxTimeout(750);
    other.GetPortInfo().SetPortIndex(4);
    other.GetPortInfo().SetBaudRate(9600);
    output.Copy(other);
    EXPECT_TRUE(output.IsEnabled());
    EXPECT_EQ(output.GetSlaveAddress(), 247);
    EXPECT_EQ(output.GetBeginRegister(), 65535u);
    EXPECT_EQ(output.GetWordOrder(), 1);
    EXPECT_EQ(output.GetTimeStampMode(), 2);
    EXPECT_EQ(output.GetRxTimeout(), 750);
    EXPECT_TRUE(output.GetPortInfo().IsSame(other.GetPortInfo()));
}

TEST(ModbusOutputSettings, RecordLayoutAndRoundTrip)
{
    CCoreTestShell shell;
    CModbusOutput output;
    output.SetEnabled(TRUE);
    output.SetSlaveAddress(17);
    output.SetBeginRegister(0x1234);
    output.SetWordOrder(1);
    output.SetTimeStampMode(2);
    output.SetRxTimeout(350);
    output.GetPortInfo().SetPortIndex(2);

    std::vector<BYTE> expected;
    PutInt(expected, 1);
    PutInt(expected, 1);
    expected.push_back(17);
    PutInt(expected, 0x1234);
    PutInt(expected, 1);
    PutInt(expected, 2);
    PutInt(expected, 350);
    const std::vector<BYTE> port = PortRecord(output.GetPortInfo());
    expected.insert(expected.end(), port.begin(), port.end());
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { output.Serialize(ar); });
    EXPECT_EQ(bytes, expected);

    CModbusOutput loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.IsEnabled());
    EXPECT_EQ(loaded.GetSlaveAddress(), 17);
    EXPECT_EQ(loaded.GetBeginRegister(), 0x1234u);
    EXPECT_EQ(loaded.GetWordOrder(), 1);
    EXPECT_EQ(loaded.GetTimeStampMode(), 2);
    EXPECT_EQ(loaded.GetRxTimeout(), 350);
    EXPECT_TRUE(loaded.GetPortInfo().IsSame(output.GetPortInfo()));
}

// A record of another version, or one cut short, is refused and leaves the
// settings as they were.
TEST(ModbusOutputSettings, RecordsThatCannotBeReadChangeNothing)
{
    CCoreTestShell shell;
    CModbusOutput output;
    output.SetSlaveAddress(9);
    output.SetRxTimeout(300);
    CModbusOutput written;
    written.SetEnabled(TRUE);
    written.SetSlaveAddress(33);
    std::vector<BYTE> record = Store([&](CArchive& ar) { written.Serialize(ar); });

    std::vector<BYTE> future = record;
    future[0] = 2;
    EXPECT_EQ(LoadFailure(output, future),
              CArchiveException::badSchema);
    std::vector<BYTE> cut(record.begin(), record.begin() + 30);
    EXPECT_NE(LoadFailure(output, cut), -1);
    EXPECT_FALSE(output.IsEnabled());
    EXPECT_EQ(output.GetSlaveAddress(), 9);
    EXPECT_EQ(output.GetRxTimeout(), 300);
}

// The settings travel inside the parameter source's project record.
TEST_F(ModbusOutputTest, SettingsTravelInTheSourcesRecord)
{
    output->SetTimeStampMode(1);
    output->SetRxTimeout(420);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { src.Serialize(ar); });
    CBaseParmSrc loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    const auto* pLoaded = dynamic_cast<const CModbusOutput*>(loaded.GetModbusOutput());
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_TRUE(pLoaded->IsEnabled());
    EXPECT_EQ(pLoaded->GetBeginRegister(), 100u);
    EXPECT_EQ(pLoaded->GetTimeStampMode(), 1);
    EXPECT_EQ(pLoaded->GetRxTimeout(), 420);
    EXPECT_EQ(pLoaded->GetPortInfo().GetPortIndex(), kComNumber - 1);
}

// 3.5 characters of data, stop and parity bits, without the start bit, in
// whole milliseconds; never 0, which the port layer takes as its default.
TEST(ModbusOutputSettings, SilenceTimeOfTheLine)
{
    CCoreTestShell shell;
    struct Case {
        int baud;
        char parity;
        int dataBits;
        int stopBits;
        int ms;
    };
    const Case cases[] = {
        {19200, 'N', 8, 1, 2}, {9600, 'N', 8, 1, 3},   {9600, 'E', 7, 1, 3},     {1200, 'N', 8, 2, 29},
        {1200, 'O', 8, 1, 29}, {300, 'N', 8, 1, 105},  {115200, 'N', 8, 1, 1},   {0, 'N', 8, 1, 1},
    };
    for (const Case& c : cases) {
        CCommPortInfo port;
        port.SetBaudRate(c.baud);
        port.SetParity(c.parity);
        port.SetDataBits(c.dataBits);
        port.SetStopBits(c.stopBits);
        EXPECT_EQ(CModbusOutput::SilenceTimeoutMs(port), c.ms) << c.baud << " " << c.parity << c.dataBits << c.stopBits;
    }
}

} // namespace
