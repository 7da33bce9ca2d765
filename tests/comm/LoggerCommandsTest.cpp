// Logger commands on the simulated logger: framed streams (CRC against
// crcmod), flash information, the port auto-close timer, SDI-12 through the
// logger, the total-flow level, file transfers and the EEPROM event log.

#include "core/Crc16.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/support/SystemPython.h"

#include <array>

namespace {

class LoggerCommandsTest : public COrraTest {};

// CRC-16/MODBUS of the bytes by python3-crcmod, an independent reading.
int CrcmodModbus(const std::vector<unsigned char>& bytes)
{
    std::string literal = "b'";
    for (unsigned char b : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        literal += hex;
    }
    literal += "'";
    const std::string command = testpython::Command() + " -c \"import crcmod.predefined as p; print(p.mkCrcFun('modbus')(" + literal + "))\"";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    int value = -1;
    if (std::fscanf(pipe, "%d", &value) != 1)
        value = -1;
    pclose(pipe);
    return value;
}

std::string LoggerCommandsHex(const BYTE* p, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", p[i]);
        out += pair;
    }
    return out;
}

CTime LoggerCommandsWallClock(long nSeconds)
{
    const time_t t = nSeconds;
    struct tm fields {};
    gmtime_r(&t, &fields);
    return CTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                 fields.tm_sec, -1);
}

} // namespace

TEST_F(LoggerCommandsTest, ModbusCrcMatchesCrcmod)
{
    const std::vector<std::vector<unsigned char>> inputs = {
        {0, 0, 0, 0}, // the stream of no data: its length field alone
        {3, 0, 0, 0, 0xA5, 0x5A, 0x01},
        {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A},
    };
    for (const auto& bytes : inputs) {
        const int expect = CrcmodModbus(bytes);
        ASSERT_GE(expect, 0) << "python3-crcmod is needed";
        EXPECT_EQ(CalcModbusCrc16(bytes.data(), static_cast<int>(bytes.size())), expect);
    }
    EXPECT_EQ(CrcmodModbus({0, 0, 0, 0}), 0x2400);
}

TEST_F(LoggerCommandsTest, FlashPagesArriveAsAFramedStreamThatStartsLate)
{
    // The stream follows the acknowledgement by 400 ms: the prefix hunt
    // waits for it instead of giving up on an empty line.
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,streamdelay=400"}));
    const std::string file = TempPath("flash.bin");
    ASSERT_TRUE(m_comm.UploadFlash(file.c_str(), 3, 2, 1));
    const std::vector<unsigned char> pages = ReadFile(file);
    ASSERT_EQ(pages.size(), 512u);
    EXPECT_EQ(pages[0], 3);
    EXPECT_EQ(pages[511], static_cast<unsigned char>(3 + 511));
    EXPECT_EQ(Ops(41).back(), "03000200");

    // No data at all: prefix, a zero length and the CRC of four zeros.
    const std::string empty = TempPath("empty.bin");
    EXPECT_TRUE(m_comm.UploadFlash(empty.c_str(), 0, 0, 1));
    EXPECT_TRUE(ReadFile(empty).empty());

    BYTE info[9];
    BYTE block1[16];
    BYTE block2[16];
    WORD used = 0;
    ASSERT_TRUE(m_comm.RdFlashInfo(info, used, block1, block2, 1));
    EXPECT_EQ(info[0], 4);
    EXPECT_EQ(used, 1024);
    EXPECT_EQ(block2[0], 3);
    EXPECT_EQ(block2[1], 8);
}

TEST_F(LoggerCommandsTest, FlashInfoOfNineBytesAndOtherLengths)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "42=010001000200000000"}));
    BYTE info[9];
    BYTE block1[16];
    BYTE block2[16];
    std::memset(block1, 0xEE, sizeof block1);
    WORD used = 77;
    ASSERT_TRUE(m_comm.RdFlashInfo(info, used, block1, block2, 1));
    EXPECT_EQ(used, 0);
    EXPECT_EQ(block1[15], 0);
}

TEST_F(LoggerCommandsTest, FlashTestReportsTheBadPage)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--nak", "240=05002c01"}));
    int nErrno = 0;
    int nPage = 0;
    EXPECT_FALSE(m_comm.TestFlashMemory(nErrno, nPage, 290, 10, 1));
    EXPECT_EQ(nErrno, 5);
    EXPECT_EQ(nPage, 300);
    EXPECT_EQ(Ops(240).back(), "0822010a00");
    EXPECT_NE(m_shell.diag.find("Error: errno=5, page=300"), std::string::npos);
}

TEST_F(LoggerCommandsTest, AutoCloseTimeIsSentInWholeFifteenSecondTicks)
{
    const std::pair<int, int> cases[] = {{75, 5}, {76, 6}, {300, 20}, {15, 1}, {1, 1}, {0, 0}, {-5, 0},
                                         {3825, 255}, {5000, 255}};
    for (const auto& [seconds, arg] : cases)
        EXPECT_EQ(CCommKorvane::AutoCloseTimerArg(seconds), arg) << seconds;

    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    ASSERT_TRUE(m_comm.SetAutoClosePassthruTimer(300, 1));
    EXPECT_EQ(Ops(76).back(), "14");
    EXPECT_TRUE(m_comm.SetPortAutoCloseTimer(75)); // no relay: nothing sent
    EXPECT_EQ(Ops(76).size(), 1u);
}

TEST_F(LoggerCommandsTest, SdiIdentificationAndMeasurementReplies)
{
    // SDI-12 v1.3: a ll cccccccc mmmmmm vvv xxx...
    struct Case {
        const char* reply;
        bool ok;
        const char* vendor;
        const char* optional;
    };
    const Case cases[] = {
        {"013KORVANE ORRA23100SN-0042", true, "KORVANE ", "SN-0042"},
        {"113VENDOR01MODEL1001", true, "VENDOR01", ""},
        {"113VENDOR01MODEL100", false, "", ""},
        {"113VENDOR01MODEL1001234567890123456", false, "", ""},
    };
    for (const Case& c : cases) {
        CCommKorvane::SdiIdentification id;
        EXPECT_EQ(CCommKorvane::ParseSdiIdentification(c.reply, id) != FALSE, c.ok) << c.reply;
        if (c.ok) {
            EXPECT_EQ(std::string(id.vendor), c.vendor);
            EXPECT_EQ(std::string(id.optional), c.optional);
            EXPECT_EQ(id.nVersion, 13);
        }
    }

    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    CCommKorvane::SdiIdentification id;
    ASSERT_TRUE(m_comm.SdiIdentify(id, 0, 1));
    EXPECT_EQ(std::string(id.model), "ORRA23");
    EXPECT_EQ(std::string(id.firmware), "100");
    EXPECT_EQ(Ops(240).back(), "02304921"); // 2, "0I!"
    EXPECT_NE(m_shell.diag.find("Recv SDI-12 resp ACK: '013KORVANE ORRA23100SN-0042<CR><LF>'"), std::string::npos);

    // Measurement: a ttt n -- address 0, 5 seconds, 3 values.
    CString reply;
    ASSERT_TRUE(m_comm.SdiPassThru(reply, "0M!", 1));
    EXPECT_EQ(std::string(reply), "00053");
    EXPECT_FALSE(m_comm.SdiPassThru(reply, "0X!", 1));
    EXPECT_NE(m_shell.diag.find("   Resp: NAK"), std::string::npos);
}

TEST_F(LoggerCommandsTest, TotalFlowLevelIsSentAsIeeeSingles)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    const std::pair<float, const char*> cases[] = {{2.5F, "0200002040"}, {25.0F, "020000c841"}, {24.5F, "020000c441"}};
    for (const auto& [level, wire] : cases) {
        ASSERT_TRUE(m_comm.SetTotalFlowResetLevel(level, 1));
        EXPECT_EQ(Ops(169).back(), wire);
    }
    EXPECT_NE(m_shell.diag.find("Confirmed total flow reset level."), std::string::npos);
    float level = 0;
    ASSERT_TRUE(m_comm.RdTotalFlow(level, 1));
    EXPECT_FLOAT_EQ(level, 24.5F);
}

TEST_F(LoggerCommandsTest, ALoggerThatKeepsAnotherTotalFlowLevelFails)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,flowkeep=1"}));
    EXPECT_FALSE(m_comm.SetTotalFlowResetLevel(250.0F, 1));
    EXPECT_EQ(m_shell.diag.find("Confirmed total flow reset level."), std::string::npos);
    EXPECT_NE(m_shell.diag.find("Total flow reset level not taken"), std::string::npos);
}

TEST_F(LoggerCommandsTest, FileTransferLimits)
{
    // The end is acknowledged whatever the logger received: only its wire
    // form is looked at here.
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--nak", "209=1200", "--reply", "210="}));
    const std::string name241(241, 'f');
    ASSERT_TRUE(m_comm.BegFileXfer(name241.c_str(), 500, 1));
    const std::string sent = Ops(208).back();
    EXPECT_EQ(sent.size(), 2u * 250u);
    EXPECT_EQ(sent.substr(0, 16), "f401000001000000");
    EXPECT_FALSE(m_comm.BegFileXfer(std::string(242, 'f').c_str(), 500, 1));
    EXPECT_EQ(Ops(208).size(), 1u);
    EXPECT_NE(m_shell.diag.find("File name too long '242'"), std::string::npos);

    std::vector<BYTE> block(249, 0x55);
    EXPECT_FALSE(m_comm.ContFileXfer(block.data(), 249, 0, 1));
    EXPECT_TRUE(Ops(209).empty());
    EXPECT_FALSE(m_comm.ContFileXfer(block.data(), 16, 2, 1));
    EXPECT_EQ(Ops(209).back().size(), 2u * 18u);
    EXPECT_NE(m_shell.diag.find("ContFileXfer() error.  Ecode=18"), std::string::npos);
    EXPECT_TRUE(m_comm.EndFileXfer(0xDEADBEEF, 1));
    EXPECT_EQ(Ops(210).back(), "efbeadde");
}

TEST_F(LoggerCommandsTest, EventLogFromTheFirstEntryAtOrAfterTheTime)
{
    std::array<unsigned char, 576> ring;
    ring.fill(0xFF);
    for (int cell = 0; cell < 5; ++cell)
        ring[4 * cell] = 252;
    const unsigned char start[] = {253, 10, 0xF4, 0x01, 0xE8, 0x03, 0, 0, 0x01, 0x81, 0x02, 0xFF}; // 500 at 1000
    std::memcpy(&ring[20], start, sizeof start);
    const std::string eeprom = TempPath("ring.bin");
    WriteFile(eeprom, std::vector<unsigned char>(ring.begin(), ring.end()));
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,eeprom=" + eeprom}));

    BYTE out[600] = {};
    ASSERT_TRUE(m_comm.RdEventLog(out, sizeof out, 1, LoggerCommandsWallClock(1600)));
    EXPECT_EQ(out[0] | (out[1] << 8), 10);
    EXPECT_EQ(LoggerCommandsHex(out + 4, 10), "fe0af501400600008102"); // 254, 10 min, 501, 1600, then the rest
    EXPECT_EQ(Ops(128).size(), 18u);
    EXPECT_EQ(Ops(128).back(), "98"); // block 152

    ASSERT_TRUE(m_comm.RdEventLog(out, sizeof out, 1, LoggerCommandsWallClock(5000)));
    EXPECT_EQ(out[0] | (out[1] << 8), 0);
}

TEST_F(LoggerCommandsTest, EventLogWithoutAnEndStaysInsideTheBuffer)
{
    std::array<unsigned char, 576> ring;
    ring.fill(0x01); // every byte a change of +1, no end marker
    const unsigned char start[] = {253, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(&ring[0], start, sizeof start);
    const std::string eeprom = TempPath("ring.bin");
    WriteFile(eeprom, std::vector<unsigned char>(ring.begin(), ring.end()));
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,eeprom=" + eeprom}));
    std::array<BYTE, 80> out;
    out.fill(0xAB);
    ASSERT_TRUE(m_comm.RdEventLog(out.data(), 64, 1, LoggerCommandsWallClock(120)));
    const int nLength = out[0] | (out[1] << 8);
    EXPECT_EQ(nLength, 60);
    EXPECT_EQ(out[64], 0xAB); // nothing past the capacity
    EXPECT_EQ(out[6], 2);     // value 2 at 120 s
}

TEST_F(LoggerCommandsTest, EventLogWithoutStartStampFails)
{
    std::array<unsigned char, 576> ring;
    ring.fill(0xFF);
    const std::string eeprom = TempPath("ring.bin");
    WriteFile(eeprom, std::vector<unsigned char>(ring.begin(), ring.end()));
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,eeprom=" + eeprom}));
    BYTE out[64];
    EXPECT_FALSE(m_comm.RdEventLog(out, sizeof out, 1, LoggerCommandsWallClock(0)));
}
