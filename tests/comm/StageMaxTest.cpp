// The StageMax level sensor: its frames checked byte for byte against a
// peer on a pty pair, and the operations in an RS-485 session through the
// simulated logger (tests/sim/prog_sim.py) with the simulated sensor
// (tests/sim/stagemax_sim.py) behind its port 7.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CStageMaxModbus.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStageMaxComNumber = 65;
constexpr int kStageMaxLogger = 1;
constexpr int kSensor = 1;

std::string StageMaxBytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

std::string StageMaxHex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// CRC-16/MODBUS written out here, high byte first as the sensor sends it,
// or low byte first as a plain Modbus device would.
std::string WithCrc(const std::string& body, bool bHighFirst = true)
{
    unsigned crc = 0xFFFF;
    for (unsigned char c : body) {
        crc ^= c;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    const char high = static_cast<char>(crc >> 8);
    const char low = static_cast<char>(crc & 0xFF);
    return body + (bHighFirst ? std::string{high, low} : std::string{low, high});
}

// ------------------------------------------------------------------ frames on a pty pair

// The frame object on one end of a pair; the test plays the logger and the
// sensor on the other: it takes the pass-through packet and answers with
// the bytes it is given.
class StageMaxFrameTest : public ::testing::Test {
protected:
    static constexpr int TimeoutMs = 150;
    // Sync, destination, source, sequence, command and length before the
    // pass-through's arguments, the checksum after them.
    static constexpr size_t PacketHeader = 6;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        m_port = std::make_unique<CScopedComPort>(kStageMaxComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kStageMaxComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
        m_frame.Attach(&m_comm, kStageMaxLogger, kSensor);
        m_frame.SetTimeout(TimeoutMs);
    }

    // Runs the request while the peer reads a request of nRequest bytes and
    // answers; the inner frame the logger was asked to pass on is kept.
    template <typename Request>
    int Exchange(size_t nRequest, const std::string& answer, Request request)
    {
        std::thread peer([&] {
            const std::string packet = m_peer.Read(PacketHeader + nRequest + 1, 2000);
            if (packet.size() > PacketHeader)
                m_sent = packet.substr(PacketHeader, nRequest);
            m_peer.Write(answer);
        });
        const int result = request();
        peer.join();
        return result;
    }

    CKorvaneTestShell m_shell;
    CPtyPair m_pair;
    CPtyPeer m_peer;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
    CStageMaxModbus m_frame;
    std::string m_sent;
};

TEST_F(StageMaxFrameTest, DeviceIdRequestCarriesTheCrcHighByteFirst)
{
    DWORD id = 0;
    DWORD firmware = 0;
    const std::string reply = WithCrc(StageMaxBytes({1, 0x30, 3, 2, 1, 7, 0xEE, 0xEE}));
    ASSERT_EQ(0, Exchange(4, reply, [&] { return m_frame.RdDeviceID(id, firmware); }));
    EXPECT_EQ("01303400", StageMaxHex(m_sent));
    EXPECT_EQ(3u * 65536 + 2, id);
    EXPECT_EQ(1u * 65536 + 7, firmware);
}

TEST_F(StageMaxFrameTest, DamagedRepliesGiveTheirCodes)
{
    struct Case {
        const char* name;
        std::string reply;
        int code;
    };
    const std::string good = StageMaxBytes({1, 0x30, 3, 2, 1, 7, 0, 0});
    const Case cases[] = {
        {"silence", "", -7},
        {"data cut short", StageMaxBytes({1, 0x30, 3, 2}), -7},
        {"no CRC", good, -10},
        {"CRC low byte first", WithCrc(good, false), -5},
        {"exception", WithCrc(StageMaxBytes({1, 0xB0, 2})), -9},
    };
    for (const Case& c : cases) {
        DWORD id = 0;
        DWORD firmware = 0;
        EXPECT_EQ(c.code, Exchange(4, c.reply, [&] { return m_frame.RdDeviceID(id, firmware); })) << c.name;
        m_comm.ClearRxBuffer();
    }
}

TEST_F(StageMaxFrameTest, AddressReadAndSetAndPressureStatus)
{
    // A read answers with the address, which is kept as the reported one.
    EXPECT_EQ(0, Exchange(5, WithCrc(StageMaxBytes({1, 66, 9})), [&] { return m_frame.RdAddress(); }));
    EXPECT_EQ("014200", StageMaxHex(m_sent.substr(0, 3)));
    EXPECT_EQ(9, m_frame.GetReportedAddr());
    // A set must be echoed.
    EXPECT_EQ(-12, Exchange(5, WithCrc(StageMaxBytes({1, 66, 4})), [&] { return m_frame.SetAddress(5); }));
    EXPECT_EQ(0, Exchange(5, WithCrc(StageMaxBytes({1, 66, 5})), [&] { return m_frame.SetAddress(5); }));
    // A nonzero status after a pressure command is a refusal.
    EXPECT_EQ(-11, Exchange(5, WithCrc(StageMaxBytes({1, 95, 1})), [&] { return m_frame.ExecCmd(0); }));
    EXPECT_EQ(0, Exchange(9, WithCrc(StageMaxBytes({1, 95, 0})), [&] { return m_frame.ExecCmdValue(12.5F, 0); }));
    EXPECT_EQ("015f0041480000", StageMaxHex(m_sent.substr(0, 7)));
    // A reading is a big-endian float followed by a byte nobody uses.
    float value = 0.0F;
    EXPECT_EQ(0, Exchange(5, WithCrc(StageMaxBytes({1, 73, 0xC1, 0x48, 0, 0, 0x5A})), [&] {
                  return m_frame.RdMeasurement(value, 4);
              }));
    EXPECT_EQ("014904", StageMaxHex(m_sent.substr(0, 3)));
    EXPECT_FLOAT_EQ(-12.5F, value);
}

TEST(StageMaxErrors, TextsAMissingLinkAndAnOversizedRequest)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {-1, "Communication object not intialized."}, {-5, "Bad CRC"},
        {-9, "Received Modbus exception."},           {-10, "Fail receiving CRC."},
        {-11, "Unknown error."},                      {0, "Unknown error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, std::string(CStageMaxModbus::GetStageMaxErrorText(c.code).GetString())) << c.code;
    CStageMaxModbus frame;
    float value = 0.0F;
    EXPECT_EQ(-1, frame.RdParam(value, 64));
    // A request larger than the frame is refused before anything is sent.
    CKorvaneTestShell shell;
    CCommOrra idle;
    frame.Attach(&idle, kStageMaxLogger, kSensor);
    EXPECT_EQ(-3, frame.Transact(30, nullptr, CStageMaxModbus::MaxPayload + 1, 4));
}

// ------------------------------------------------------------------ operations through the logger

class StageMaxSessionTest : public ::testing::Test {
protected:
    // The logger's RS-485 port before the session: 57600 baud, frame 1.
    static constexpr const char* SavedSettings = "OP 126 01030601";

    void Start(const std::vector<std::string>& sensorArgs)
    {
        std::string error;
        ASSERT_TRUE(m_sensor.Start(Script("stagemax_sim.py"), sensorArgs, error)) << error;
        const std::vector<std::string> loggerArgs{"--latency", "1", "--device", "addr=1", "--rs485",
                                                  m_sensor.PtyPath()};
        ASSERT_TRUE(m_logger.Start(Script("prog_sim.py"), loggerArgs, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kStageMaxComNumber, m_logger.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kStageMaxComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
        ASSERT_TRUE(m_comm.WrPortSetting(1, 6, 1, kStageMaxLogger, FALSE));
    }

    static std::string Script(const char* name) { return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + name; }

    // The port-settings writes and route changes the logger saw, in order,
    // without the test's own set-up write. However often the route is
    // closed, it is closed before the restore.
    std::vector<std::string> PortSteps() const
    {
        std::vector<std::string> steps;
        for (const std::string& line : m_logger.Events()) {
            if (line.rfind("OP 126", 0) == 0 || line.rfind("ROUTE", 0) == 0)
                steps.push_back(line);
        }
        if (!steps.empty())
            steps.erase(steps.begin());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        return steps;
    }

    std::string Context() const
    {
        return m_shell.diag + ::testing::PrintToString(m_logger.Events()) +
               ::testing::PrintToString(m_sensor.Events());
    }

    CKorvaneTestShell m_shell;
    CSimProcess m_sensor;
    CSimProcess m_logger;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};

TEST_F(StageMaxSessionTest, InfoAtNineThousandSixHundredBaudRestoresThePort)
{
    Start({"--reported-address", "0"});
    DWORD id = 0;
    DWORD firmware = 0;
    DWORD serial = 0;
    int sensorAddr = kSensor;
    CTestProgress progress;
    ASSERT_TRUE(m_comm.RdStageMaxInfo(id, firmware, serial, kStageMaxLogger, sensorAddr, &progress)) << Context();
    EXPECT_EQ(3u * 65536 + 2, id);
    EXPECT_EQ(1u * 65536 + 7, firmware);
    EXPECT_EQ(20251234u, serial);
    // The sensor answered the address read with 0: the caller's stays.
    EXPECT_EQ(kSensor, sensorAddr);
    EXPECT_TRUE(m_logger.HasEvent("RS485 OUT 01303400"));
    EXPECT_EQ((std::vector<std::string>{"OP 126 01000000", "OP 126 01030300", "ROUTE 1 open 7", "ROUTE 1 close",
                                        SavedSettings}),
              PortSteps());
}

TEST_F(StageMaxSessionTest, ReportedAddressBecomesTheCallers)
{
    Start({"--reported-address", "9"});
    DWORD id = 0, firmware = 0, serial = 0;
    int sensorAddr = kSensor;
    ASSERT_TRUE(m_comm.RdStageMaxInfo(id, firmware, serial, kStageMaxLogger, sensorAddr, nullptr)) << Context();
    EXPECT_EQ(9, sensorAddr);
}

TEST_F(StageMaxSessionTest, ZeroSendsNoValueAndAnyOtherValueIsSet)
{
    Start({});
    ASSERT_TRUE(m_comm.ZeroStageMaxPressure(0.0F, kStageMaxLogger, kSensor, nullptr)) << Context();
    EXPECT_TRUE(m_sensor.HasEvent("REQ " + StageMaxHex(WithCrc(StageMaxBytes({1, 95, 0})))));
    EXPECT_TRUE(m_sensor.HasEvent("PRESSURE 0"));
    ASSERT_TRUE(m_comm.ZeroStageMaxPressure(12.5F, kStageMaxLogger, kSensor, nullptr)) << Context();
    EXPECT_TRUE(m_sensor.HasEvent("REQ " + StageMaxHex(WithCrc(StageMaxBytes({1, 95, 0, 0x41, 0x48, 0, 0})))));
    EXPECT_TRUE(m_sensor.HasEvent("PRESSURE 12.5"));
}

TEST_F(StageMaxSessionTest, ExceptionAndBadCrcFailAndStillRestoreThePort)
{
    Start({"--exception", "30:2", "--bad-crc", "73"});
    float offset = 0.0F, scale = 0.0F, minimum = 0.0F, maximum = 0.0F;
    EXPECT_FALSE(m_comm.RdStageMaxConfig(offset, scale, minimum, maximum, kStageMaxLogger, kSensor, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("Fail reading StageMax pressure offset - Ecode = -9 - 'Received Modbus exception.'"))
        << Context();
    // The first failure ends the reads.
    EXPECT_EQ(1, m_logger.CountEvents("RS485 OUT 011e"));
    float pressure = 0.0F, temperature = 0.0F;
    EXPECT_FALSE(m_comm.RdStageMaxReadings(pressure, temperature, kStageMaxLogger, kSensor, nullptr));
    EXPECT_TRUE(m_shell.DiagHas("Fail reading StageMax pressure - Ecode = -5 - 'Bad CRC'")) << Context();
    // Both sessions closed the route and put back the saved settings (the
    // first of the three writes is the test's own).
    EXPECT_EQ(2, m_logger.CountEvents("ROUTE 1 open 7"));
    EXPECT_EQ(3, m_logger.CountEvents(SavedSettings));
    EXPECT_EQ("ROUTE 1 close", PortSteps().rbegin()[1]);
    EXPECT_EQ(SavedSettings, PortSteps().back());
}

TEST_F(StageMaxSessionTest, AddressIsSetAndZeroIsRefusedBeforeAnythingIsSent)
{
    Start({});
    EXPECT_FALSE(m_comm.SetStageMaxAddr(0, kStageMaxLogger, kSensor, nullptr));
    EXPECT_TRUE(PortSteps().empty());
    ASSERT_TRUE(m_comm.SetStageMaxAddr(5, kStageMaxLogger, kSensor, nullptr)) << Context();
    EXPECT_TRUE(m_sensor.HasEvent("REQ " + StageMaxHex(WithCrc(StageMaxBytes({1, 66, 5})))));
    EXPECT_TRUE(m_sensor.HasEvent("ADDRESS 5"));
}

} // namespace
