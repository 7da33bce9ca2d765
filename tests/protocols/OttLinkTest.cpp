// The OTT link: its checksums on bytes, and its dialogue against the
// simulated instrument of tests/sim/ott_sim.py on a pseudo-terminal (or
// behind a simulated logger's switched port): conversation opening and its
// retries, the line, block and frame commands, the F1005 block transfer and
// the dated K-record uploads.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommOTT.h"
#include "protocols/CCommOrphimedes.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kOttComNumber = 73;

// Shell whose timing records the test can set per value for the logger's
// and the OTT devices alike (the link takes the larger of the two).
class COttTestShell : public CKorvaneTestShell {
public:
    COttTestShell()
    {
        // Short pauses: the link waits the pause after each command.
        SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 10);
        SetValue(CCommTiming::RETRY_PAUSE, 20);
    }

    void SetValue(int nIndex, int nValue)
    {
        for (int nDevice : {TIMING_DEV_DEFAULT, TIMING_DEV_OTT, TIMING_DEV_ORPHIMEDES}) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
                timing.GetRecord(nDevice, t)->SetValue(nIndex, nValue);
        }
    }
};

std::string OttReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What Python prints for the expression, computed outside the program.
std::string OttPythonValue(const std::string& expression)
{
    const std::string command = testpython::Command() + " -c \"print(" + expression + ")\"";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
            out += chunk.data();
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// A reply closed by its K23 record with the sum the instrument would send.
std::string OttWithK23(const std::string& body, char flag, int nDelta = 0)
{
    int nSum = 480 + (flag == '1' ? 1 : 0) + nDelta;
    for (char ch : body)
        nSum += static_cast<signed char>(ch);
    char record[16];
    std::snprintf(record, sizeof(record), "K23 %6d %c", nSum, flag);
    return body + record;
}

// A counted buffer: count, capacity, data.
std::vector<BYTE> OttCountedBuffer(const std::string& data, int nCapacity)
{
    std::vector<BYTE> buffer(4 + std::max<size_t>(data.size(), static_cast<size_t>(nCapacity)));
    buffer[0] = static_cast<BYTE>(data.size() & 0xFF);
    buffer[1] = static_cast<BYTE>(data.size() >> 8);
    buffer[2] = static_cast<BYTE>(nCapacity & 0xFF);
    buffer[3] = static_cast<BYTE>(nCapacity >> 8);
    std::copy(data.begin(), data.end(), buffer.begin() + 4);
    return buffer;
}

int OttCountOf(const std::vector<BYTE>& buffer)
{
    return buffer[0] | (buffer[1] << 8);
}

std::string OttHexOf(const std::string& bytes)
{
    static const char* kDigits = "0123456789abcdef";
    std::string hex;
    for (unsigned char ch : bytes) {
        hex += kDigits[ch >> 4];
        hex += kDigits[ch & 15];
    }
    return hex;
}

// Log bytes of a day, all different so that a lost or doubled block shows.
std::string OttDayBytes(int nDay, int nCount)
{
    std::string bytes;
    for (int i = 0; i < nCount; ++i)
        bytes += static_cast<char>((nDay * 37 + i * 7) & 0xFF);
    return bytes;
}

// Records the line-control calls and adapter bytes the link makes; a
// pseudo-terminal has no modem lines to show them.
class CRecordingOTT : public CCommOTT {
public:
    void SetDTR(BOOL bOn) override
    {
        calls.emplace_back(bOn ? "DTR+" : "DTR-");
        CCommOTT::SetDTR(bOn);
    }
    void SetRTS(BOOL bOn) override
    {
        calls.emplace_back(bOn ? "RTS+" : "RTS-");
        CCommOTT::SetRTS(bOn);
    }
    int SetPortInfo(const CCommPortInfo& info) override
    {
        calls.push_back("baud " + std::to_string(info.GetBaudRate()));
        return CCommOTT::SetPortInfo(info);
    }
    int WriteCharNoWait(BYTE byte) override
    {
        char text[16];
        std::snprintf(text, sizeof(text), "byte %02x", byte);
        calls.emplace_back(text);
        return CCommOTT::WriteCharNoWait(byte);
    }

    std::vector<std::string> calls;
};

class OttLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ott-link-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_fixture = m_folder + "/fixture.json";
        WriteFixture("{}");
    }

    void TearDown() override
    {
        m_link.reset();
        m_port.reset();
        m_sim.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void WriteFixture(const std::string& json) const { std::ofstream(m_fixture) << json; }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // Starts the instrument and opens a link of the given kind to it over a
    // chain of one hop of hopType.
    template <class TLink = CCommOTT>
    TLink* Open(const std::vector<std::string>& args = {}, int hopType = CONN_DIRECT, int nBaud = 9600)
    {
        m_link.reset();
        m_port.reset();
        m_sim = std::make_unique<CSimProcess>();
        std::vector<std::string> all{"--fixture", m_fixture};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        EXPECT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ott_sim.py", all, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kOttComNumber, m_sim->PtyPath());
        // A new chain holds one direct hop.
        m_chain = std::make_unique<CCommOption>();
        m_chain->GetConnection(0)->SetType(hopType);
        auto link = std::make_unique<TLink>();
        TLink* pLink = link.get();
        m_link = std::move(link);
        CCommPortInfo info;
        info.SetDefaultsOTT(kOttComNumber - 1);
        info.SetBaudRate(nBaud);
        // The chain travels with the port settings.
        info.SetCommOption(m_chain.get());
        EXPECT_TRUE(OpenCommLink(m_link.get(), m_chain.get(), info, nullptr));
        m_link->SetStatusWnd(&m_progress);
        return pLink;
    }

    // Command lines the instrument received that begin with the text.
    int Commands(const std::string& prefix) const { return static_cast<int>(m_sim->EventsAfter("CMD " + prefix).size()); }

    COttTestShell m_shell;
    CTestProgress m_progress;
    std::string m_folder;
    std::string m_fixture;
    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<CCommOption> m_chain;
    std::unique_ptr<CCommOTT> m_link;
};

// ---------------------------------------------------------------- checksums on bytes

TEST(OttChecksumTest, Checksum16AddsTheBytesToTheSeed)
{
    struct Case {
        std::vector<BYTE> bytes;
        WORD sum;
    } const cases[] = {
        {{}, 0x1235},
        {{0x01}, 0x1236},
        {{0xFF, 0xFF}, 0x1433},
        // Bytes count unsigned and the sum keeps 16 bits.
        {std::vector<BYTE>(300, 0xFF), static_cast<WORD>((0x1235 + 300 * 0xFF) & 0xFFFF)},
        {std::vector<BYTE>(257, 0xFF), static_cast<WORD>((0x1235 + 257 * 0xFF) & 0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(c.sum, CCommOTT::CalcChecksum16(c.bytes.data(), static_cast<int>(c.bytes.size())));
    }
}

TEST(OttChecksumTest, VerifiesSixteenBitSumsHighByteFirst)
{
    COttTestShell shell;
    CCommOTT link;
    std::vector<BYTE> bytes{'a', 'b', 0xF0};
    const WORD sum = CCommOTT::CalcChecksum16(bytes.data(), 3);
    bytes.push_back(static_cast<BYTE>(sum >> 8));
    bytes.push_back(static_cast<BYTE>(sum & 0xFF));
    bytes.push_back('\r'); // the reply's closing byte, after the checked span
    EXPECT_TRUE(link.VerifyChecksum16(bytes.data(), 5));
    EXPECT_FALSE(shell.DiagHas("Fail 2byte checksum."));

    std::swap(bytes[3], bytes[4]); // low byte first is wrong
    EXPECT_FALSE(link.VerifyChecksum16(bytes.data(), 5));
    EXPECT_TRUE(shell.DiagHas("Fail 2byte checksum."));

    // The block sum of a transfer has no seed: the plain 16-bit sum.
    struct Case {
        std::vector<BYTE> bytes;
        int count;
        bool ok;
    } const blocks[] = {
        {{0x10, 0x20, 0x00, 0x30}, 2, true},
        {{0x10, 0x20, 0x30, 0x00}, 2, false},
        {{0x10, 0x20, 0x12, 0x65}, 2, false}, // seeded sum refused
        {{0x00, 0x00}, 0, true},
        {{0xFF, 0xFF, 0xFF, 0x02, 0xFD}, 3, true},
    };
    for (const Case& c : blocks) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(c.ok, link.VerifyBlockSum16(c.bytes.data(), c.count) == TRUE);
    }
}

TEST(OttChecksumTest, StxEtxFramesCarryTheirSumInHex)
{
    COttTestShell shell;
    CCommOTT link;
    // "AB" sums to 0x83.
    struct Case {
        std::string frame;
        bool ok;
        const char* text;
    } const cases[] = {
        {"\x02" "AB83\x03", true, nullptr},
        {"\x02" "+12.5 mm" "\x03", false, "Chksum is not hex digit"},
        {"\x02" "\xF0" "f0\x03", true, nullptr},          // lower-case digits
        {"\x02" "\xF0" "F0\x03", true, nullptr},
        {"\x02" "AB84\x03", false, "Chksum fail: calc=0x83; recv=0x84"},
        {"AB83\x03", false, "Missing STX"},
        {"\x02" "AB83", false, "Missing ETX"},
        {"\x02" "AB8G\x03", false, "Chksum is not hex digit"},
        {"\x02\x03", false, "Chksum is not hex digit"},
        {"\x02" "00\x03", true, nullptr},                  // empty content sums to 0
        {"", false, "Missing STX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OttHexOf(c.frame));
        shell.diag.clear();
        EXPECT_EQ(c.ok, link.VerifyStxEtxChecksum(CString(c.frame.data(), static_cast<int>(c.frame.size()))) == TRUE);
        if (c.text != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
        }
    }
}

TEST(OttChecksumTest, K23LineChecksReplyShapeAndReportsTheSum)
{
    COttTestShell shell;
    CCommOTT link;
    const std::string body = "K0112345678 K0200000001 ";
    struct Case {
        std::string reply;
        bool accepted;
        char flag;
        const char* text;
    } const cases[] = {
        {OttWithK23(body, '1'), true, '1', nullptr},
        {OttWithK23(body, '0'), true, '0', nullptr},
        // A sum one off is reported and still taken.
        {OttWithK23(body, '1', 1), true, '1', "Fail K23 checksum."},
        // Characters above 0x7F count as signed bytes.
        {OttWithK23("K01\xB0\xB0\xB0" "000000", '1'), true, '1', nullptr},
        {OttWithK23(body, '1') + "x", false, 0, "Check K23: bad respond."},
        {body, false, 0, "Check K23: bad respond."},
        {body + "K23 abcdef 1", false, 0, "Check K23: bad respond - no chksum."},
        {"", false, 0, "Check K23: bad respond."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        shell.diag.clear();
        char flag = 0;
        const int nResult = link.CheckK23Line(CString(c.reply.data(), static_cast<int>(c.reply.size())), &flag);
        EXPECT_EQ(c.accepted, nResult != 0);
        if (c.accepted) {
            EXPECT_EQ(c.flag, flag);
        }
        if (c.text != nullptr)
            EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
        else
            EXPECT_FALSE(shell.DiagHas("Fail K23")) << shell.diag;
    }
    EXPECT_EQ(0, link.CheckK23Line(CString(OttWithK23(body, '1').c_str()), nullptr) == 0);
}

TEST(OttChecksumTest, K23BufferSumsUnsignedBytes)
{
    COttTestShell shell;
    CCommOTT link;
    // In a buffer the bytes count unsigned: the line's signed sum is off.
    const std::string high = "K01\xB0\xB0\xB0" "000000";
    int nUnsigned = 480 + 1;
    for (unsigned char ch : high)
        nUnsigned += ch;
    char k23[16];
    std::snprintf(k23, sizeof(k23), "K23 %6d 1", nUnsigned);
    struct Case {
        std::string data;
        bool accepted;
        bool sumReported;
    } const cases[] = {
        {high + k23, true, false},
        {OttWithK23(high, '1'), true, true},
        {std::string(k23).substr(0, 11), false, false},    // fewer than 12 bytes
        {high, false, false},                              // no K23 at the end
        {high + "K23 ------ 1", false, false},
        {std::string(k23), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        shell.diag.clear();
        const std::vector<BYTE> buffer = OttCountedBuffer(c.data, 1020);
        char flag = 0;
        EXPECT_EQ(c.accepted, link.CheckK23Buffer(buffer.data(), &flag) != 0);
        EXPECT_EQ(c.sumReported, shell.DiagHas("Fail K23 checksum.")) << shell.diag;
        if (c.accepted) {
            EXPECT_EQ('1', flag);
        }
    }
}

// The Orphimedes takes its own timing record where it asks more.
TEST(OttTimingTest, OrphimedesRaisesTheBaseRecordToItsOwn)
{
    COttTestShell shell;
    shell.SetValue(CCommTiming::RX_CHAR_TIMEOUT, 50);
    for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
        shell.timing.GetRecord(TIMING_DEV_ORPHIMEDES, t)->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 777);
        shell.timing.GetRecord(TIMING_DEV_OTT, t)->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 333);
    }
    CCommOption chain;
    CCommOrphimedes orphimedes;
    orphimedes.SetCommOption(&chain);
    orphimedes.LoadCommTiming();
    EXPECT_EQ(777, orphimedes.GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    CCommOTT ott;
    ott.SetCommOption(&chain);
    ott.LoadCommTiming();
    EXPECT_EQ(333, ott.GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
}

// ---------------------------------------------------------------- conversation

// Without a retry count each step tries once; with three the wake-up tries
// six times and the initialisation twelve.
TEST_F(OttLinkTest, WakeUpAndInitialisationTriesFollowTheRetryCount)
{
    const struct {
        int retries;
        int wakeTries;
        int initTries;
    } rows[] = {{0, 1, 1}, {3, 6, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.retries);
        m_shell.SetValue(CCommTiming::RETRY_COUNT, row.retries);
        Open({"--fault", "silent@A", "--fault", "silent@S"});
        EXPECT_FALSE(m_link->WakeUp());
        EXPECT_FALSE(m_link->InitSession());
        EXPECT_EQ(row.wakeTries, Commands("A")) << ::testing::PrintToString(m_sim->Events());
        EXPECT_EQ(row.initTries, Commands("S"));
        EXPECT_TRUE(m_shell.StatusHas("Comm timeout."));
        EXPECT_TRUE(m_shell.DiagHas("SEND: A   |   RECV: <NULL>")) << m_shell.diag;
        // Every other command makes one try per retry (at least one), the
        // device initialised again between them.
        Open({"--fault", "silent@F0014"});
        EXPECT_FALSE(m_link->SendF0014());
        EXPECT_EQ(std::max(1, row.retries), Commands("F0014"));
        EXPECT_EQ(std::max(1, row.retries), Commands("S"));
    }
}

// A '?' to the wake-up is not an answer: the next try follows.
TEST_F(OttLinkTest, QuestionMarkDoesNotWakeTheDevice)
{
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    Open({"--fault", "refuse@Ax1"});
    EXPECT_TRUE(m_link->WakeUp()) << m_shell.diag;
    EXPECT_EQ(2, Commands("A"));
    EXPECT_TRUE(m_shell.DiagHas("OTT device awake."));

    Open({"--fault", "refuse@A"});
    EXPECT_FALSE(m_link->WakeUp());
    EXPECT_EQ(2, Commands("A"));
}

// Behind a Twinport adapter the '*' may come after bytes of the adapter.
TEST_F(OttLinkTest, TwinportAcceptsTheStarAnywhereInTheInitialisationReply)
{
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    WriteFixture(R"({"wake": {"S": "ab*\r"}})");
    const struct {
        int hop;
        bool accepted;
    } rows[] = {{CONN_IRDA_TWINPORT, true}, {CONN_DIRECT, false}, {CONN_IRDA_SPANLET, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hop);
        Open({}, row.hop);
        EXPECT_EQ(row.accepted, m_link->InitSession() == TRUE);
    }
    WriteFixture(R"({"wake": {"S": "*\r"}})");
    Open({}, CONN_DIRECT);
    EXPECT_TRUE(m_link->InitSession());
}

// The adapters' line sequences, in order; then the wake-up and the
// initialisation go out.
TEST_F(OttLinkTest, InfraredAdaptersArePreparedBeforeTheWakeUp)
{
    // "A" CR and "S" CR: the wake-up and the initialisation.
    const std::vector<std::string> wake{"byte 41", "byte 0d"};
    const std::vector<std::string> init{"byte 53", "byte 0d"};
    std::vector<std::string> spanlet{"DTR+", "RTS+", "DTR-", "RTS-", "DTR+", "RTS+", "byte 00"};
    std::vector<std::string> twinport{"baud 9600", "DTR+", "RTS+", "RTS-", "RTS+", "RTS-"};
    for (int i = 0; i < 10; ++i)
        twinport.emplace_back("byte 00");
    for (const char* step : {"DTR-", "byte 73", "DTR+", "baud 19200"})
        twinport.emplace_back(step);
    for (std::vector<std::string>* pCalls : {&spanlet, &twinport}) {
        pCalls->insert(pCalls->end(), wake.begin(), wake.end());
        pCalls->insert(pCalls->end(), init.begin(), init.end());
    }
    const struct {
        int hop;
        std::vector<std::string> calls;
        int wakes;
    } rows[] = {{CONN_IRDA_SPANLET, spanlet, 1}, {CONN_IRDA_TWINPORT, twinport, 1}, {CONN_DIRECT, init, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hop);
        CRecordingOTT* pLink = Open<CRecordingOTT>({}, row.hop, 19200);
        pLink->calls.clear();
        ASSERT_TRUE(pLink->OpenConversation()) << m_shell.diag;
        EXPECT_EQ(row.calls, pLink->calls);
        EXPECT_EQ(row.wakes, Commands("A"));
        EXPECT_EQ(1, Commands("S"));
    }
}

// ---------------------------------------------------------------- line commands

TEST_F(OttLinkTest, StarCommandsSendTheirTexts)
{
    Open();
    const CTime start(2024, 3, 9, 0, 0, 0);
    const CTime end(2025, 12, 31, 23, 59, 0);
    EXPECT_TRUE(m_link->SendF0014());
    EXPECT_TRUE(m_link->SendF0035());
    EXPECT_TRUE(m_link->SetDateWindow(start, end));
    EXPECT_TRUE(m_link->SetClockF0023());
    EXPECT_TRUE(m_link->SendF0003K18()) << ::testing::PrintToString(m_sim->Events());
    EXPECT_TRUE(m_sim->HasEvent("CMD F0010D090324"));
    EXPECT_TRUE(m_sim->HasEvent("CMD F0011D311225"));
    EXPECT_TRUE(m_sim->HasEvent("WINDOW 2024-03-09 2025-12-31"));
    EXPECT_EQ(1, m_sim->CountEvents("CLOCK "));
    // The K23 field of the fixed command, summed by Python.
    const std::string field = OttPythonValue("'%05d' % (sum(b'F0003K18 00 30 00') + 480 + 1)");
    ASSERT_EQ("01313", field);
    EXPECT_TRUE(m_sim->HasEvent("CMD F0003K18 00 30 00K23  " + field + " 1"));
    EXPECT_FALSE(m_sim->HasEvent("BADSUM"));
    EXPECT_TRUE(m_shell.DiagHas("F0003 cmd successful."));

    Open({"--fault", "refuse@F0035"});
    EXPECT_FALSE(m_link->SendF0035());
    EXPECT_TRUE(m_shell.DiagHas("F0035 cmd failed."));
}

// The configuration text comes in parts, each closed by K23 with flag '0'
// until the last; a part the instrument repeats is asked for again.
TEST_F(OttLinkTest, ConfigurationTextGathersEveryPart)
{
    WriteFixture(R"({"config_parts": ["K0100000001 K0200000002 ", "K0300000003 ", "K0400000004 "]})");
    Open();
    CString text;
    ASSERT_TRUE(m_link->RdF0000Reply(text)) << m_shell.diag;
    const std::string got(text);
    EXPECT_EQ(OttWithK23("K0100000001 K0200000002 ", '0') + OttWithK23("K0300000003 ", '0') + OttWithK23("K0400000004 ", '1'),
              got);
    EXPECT_EQ(2, Commands("*"));

    // A part cut short fails the whole text.
    Open({"--fault", "cut:5@*x1"});
    EXPECT_FALSE(m_link->RdF0000Reply(text));
    EXPECT_TRUE(m_shell.DiagHas("'*': timeout")) << m_shell.diag;
}

TEST_F(OttLinkTest, ChannelTextIsAskedTwiceAtMost)
{
    WriteFixture(R"({"channel_text": {"1": "K0112345678 "}})");
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    Open({"--fault", "silent@F0001x1"});
    CString reply;
    ASSERT_TRUE(m_link->RdF0001First(reply)) << m_shell.diag;
    EXPECT_EQ(OttWithK23("K0112345678 ", '1'), std::string(reply));
    EXPECT_EQ(2, Commands("F0001G0001"));

    Open({"--fault", "badsum@F0001"});
    EXPECT_TRUE(m_link->RdF0001First(reply)); // a wrong sum is only reported
    EXPECT_TRUE(m_shell.DiagHas("Fail K23 checksum."));

    Open({"--fault", "silent@F0001"});
    EXPECT_FALSE(m_link->RdF0001First(reply));
    EXPECT_EQ(2, Commands("F0001G0001"));
    EXPECT_TRUE(m_shell.DiagHas("F0001 cmd failed."));
}

// ---------------------------------------------------------------- blocks and the image

TEST_F(OttLinkTest, RawBlockIsReadAndWrittenWithItsSum)
{
    WriteFixture(R"({"raw_block": "00112233445566778899", "f1003_length": 10, "f1003_updates_raw": true})");
    Open();
    std::vector<BYTE> block(13);
    ASSERT_TRUE(m_link->RdF1000WithSum(block.data(), 13)) << m_shell.diag;
    EXPECT_EQ(0x99, block[9]);
    EXPECT_EQ('\r', block[12]);

    block[0] = 0xAB;
    ASSERT_TRUE(m_link->WrF1003WithSum(block.data(), 13)) << m_shell.diag;
    EXPECT_TRUE(m_sim->HasEvent("OP F1003 ab112233445566778899"));
    EXPECT_TRUE(m_shell.DiagHas("F1003: ACK successful."));
    std::vector<BYTE> again(13);
    ASSERT_TRUE(m_link->RdF1000WithSum(again.data(), 13));
    EXPECT_EQ(0xAB, again[0]);

    Open({"--fault", "badsum@F1000"});
    EXPECT_FALSE(m_link->RdF1000WithSum(block.data(), 13));
    EXPECT_TRUE(m_shell.DiagHas("Fail 2byte checksum."));
}

// A refused block is not sent again; one that gets no answer is.
TEST_F(OttLinkTest, RefusedF1003IsNotRetried)
{
    WriteFixture(R"({"f1003_length": 4})");
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 3);
    // Value 7 times the instrument's answer to a written block.
    m_shell.SetValue(CCommTiming::LONG_TIMEOUT_3, 300);
    Open({"--fault", "refuse@F1003"});
    std::vector<BYTE> block{1, 2, 3, 4, 0, 0, 0};
    EXPECT_FALSE(m_link->WrF1003WithSum(block.data(), 7));
    EXPECT_EQ(1, Commands("F1003"));
    EXPECT_TRUE(m_shell.DiagHas("F1003: FAILED!"));

    Open({"--fault", "silent@F1003"});
    EXPECT_FALSE(m_link->WrF1003WithSum(block.data(), 7));
    EXPECT_EQ(3, Commands("F1003"));
    EXPECT_TRUE(m_shell.DiagHas("F1003: timeout"));
}

// An image one byte short is asked for again; a whole one with a bad sum
// is not.
TEST_F(OttLinkTest, MemoryImageIsTakenOnlyWhole)
{
    std::string image;
    for (int i = 0; i < 16386; ++i)
        image += static_cast<char>((i * 13) & 0xFF);
    WriteFixture("{\"image\": \"" + OttHexOf(image) + "\"}");
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 2);
    const struct {
        const char* fault;
        bool ok;
        int commands;
        int count;
    } rows[] = {
        {nullptr, true, 1, 16388},
        {"cut:16387@F10010x1", true, 2, 16388},
        {"cut:16387@F10010", false, 2, 16387},
        {"badsum@F10010", false, 1, 16388},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault != nullptr ? row.fault : "none");
        Open(row.fault != nullptr ? std::vector<std::string>{"--fault", row.fault} : std::vector<std::string>{});
        std::vector<BYTE> buffer = OttCountedBuffer("", CCommOTT::kImageBytes);
        EXPECT_EQ(row.ok, m_link->RdF10010Image(buffer.data()) == TRUE) << m_shell.diag;
        EXPECT_EQ(row.commands, Commands("F10010"));
        EXPECT_EQ(row.count, OttCountOf(buffer));
        EXPECT_EQ(static_cast<BYTE>(image[100]), buffer[4 + 100]);
    }
    EXPECT_TRUE(m_shell.DiagHas("GOT F1001 CMD\n"));
}

// A buffer too small for the image is refused before anything is read
// into it.
TEST_F(OttLinkTest, MemoryImageNeverOverrunsTheBuffer)
{
    Open();
    std::vector<BYTE> buffer = OttCountedBuffer("", 100);
    buffer.resize(4 + 100 + 16); // a guard zone behind the capacity
    EXPECT_FALSE(m_link->RdF10010Image(buffer.data()));
    EXPECT_EQ(0, Commands("F10010"));
    EXPECT_TRUE(std::all_of(buffer.begin() + 4, buffer.end(), [](BYTE b) { return b == 0; }));
}

// ---------------------------------------------------------------- STX/ETX queries

TEST_F(OttLinkTest, QueriesReturnCheckedFrames)
{
    WriteFixture(R"({"p1": "+0012.34", "pd": "DATA", "px": ""})");
    Open({"--fault", "garbage@P1"});
    CString frame;
    ASSERT_TRUE(m_link->SendP1(frame)) << m_shell.diag; // bytes before STX are skipped
    EXPECT_EQ(std::string("\x02+0012.34") + OttPythonValue("'%02X' % (sum(b'+0012.34') & 0xFF)") + "\x03",
              std::string(frame));
    ASSERT_TRUE(m_link->SendPD(frame));
    EXPECT_EQ('D', frame.GetAt(1));
    EXPECT_FALSE(m_link->SendPX(frame)); // a frame of four bytes is too short
    EXPECT_TRUE(m_shell.DiagHas("PX    cmd failed."));

    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    Open({"--fault", "badsum@PD"});
    EXPECT_FALSE(m_link->SendPD(frame));
    EXPECT_TRUE(m_shell.DiagHas("PD cmd chksum failed."));
    Open({"--fault", "noetx@P1"});
    EXPECT_FALSE(m_link->SendP1(frame));
    EXPECT_TRUE(m_shell.DiagHas("Timeout (state=-1)"));
}

// ---------------------------------------------------------------- F1005 block transfer

class OttTransferTest : public OttLinkTest {
protected:
    // Three days of log, 1024-byte blocks: days of 1000, 1500 and 700 bytes
    // make 4 blocks.
    void WriteLog(const std::string& extra = "")
    {
        m_stream.clear();
        std::string json = R"({"f1005_block_size": 1024, "log": {"1": [)";
        const int sizes[] = {1000, 1500, 700};
        for (int d = 0; d < 3; ++d) {
            const std::string bytes = OttDayBytes(d + 1, sizes[d]);
            m_stream += bytes;
            char date[16];
            std::snprintf(date, sizeof(date), "2024-05-%02d", d + 1);
            json += std::string(d > 0 ? "," : "") + R"({"date": ")" + date + R"(", "hex": ")" + OttHexOf(bytes) + "\"}";
        }
        json += "]}" + extra + "}";
        WriteFixture(json);
    }

    BOOL ReadToBuffer(std::vector<BYTE>& buffer, int nCapacity)
    {
        buffer = OttCountedBuffer("", nCapacity);
        return m_link->RdLogDataToBuffer(buffer.data(), 1, CTime(2024, 5, 1, 0, 0, 0), CTime(2024, 5, 3, 0, 0, 0));
    }

    std::string Data(const std::vector<BYTE>& buffer) const
    {
        return std::string(reinterpret_cast<const char*>(buffer.data()) + 4, static_cast<size_t>(OttCountOf(buffer)));
    }

    std::string m_stream;
};

TEST_F(OttTransferTest, BlocksAreAcknowledgedAndStored)
{
    WriteLog();
    Open();
    std::vector<BYTE> buffer;
    ASSERT_TRUE(ReadToBuffer(buffer, 32772)) << m_shell.diag;
    EXPECT_EQ(m_stream, Data(buffer));
    EXPECT_TRUE(m_sim->HasEvent("CMD F1005G0001D010524030524"));
    EXPECT_EQ(4, m_sim->CountEvents("ACK"));
    EXPECT_TRUE(m_sim->HasEvent("EOT"));

    // The same into a file.
    const std::string path = Path("log.bin");
    std::ofstream(path) << "old contents";
    ASSERT_TRUE(m_link->RdLogDataToFile(path.c_str(), 1, CTime(2024, 5, 1, 0, 0, 0), CTime(2024, 5, 3, 0, 0, 0)));
    EXPECT_EQ(m_stream, OttReadFile(path));
}

// A block with a wrong sum is answered NAK and its repeat is taken.
TEST_F(OttTransferTest, BadBlockIsAskedForAgain)
{
    WriteLog();
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile);
        Open({"--fault", "badsum@F1005"});
        std::string got;
        if (toFile) {
            const std::string path = Path("nak.bin");
            ASSERT_TRUE(
                m_link->RdLogDataToFile(path.c_str(), 1, CTime(2024, 5, 1, 0, 0, 0), CTime(2024, 5, 3, 0, 0, 0)))
                << m_shell.diag;
            got = OttReadFile(path);
        } else {
            std::vector<BYTE> buffer;
            ASSERT_TRUE(ReadToBuffer(buffer, 32772)) << m_shell.diag;
            got = Data(buffer);
        }
        EXPECT_EQ(m_stream, got);
        EXPECT_EQ(1, m_sim->CountEvents("NAK"));
        EXPECT_EQ(1, m_sim->CountEvents("CMD F1005"));
        EXPECT_TRUE(m_shell.DiagHas("F1005: fail checksum."));
    }
}

// How a transfer ends: silence after three blocks keeps them, silence
// before any fails, an end byte at once is an empty success, refusals and
// CRC blocks fail.
TEST_F(OttTransferTest, EndingsOfATransfer)
{
    WriteLog();
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    const struct {
        const char* fault;
        bool ok;
        int bytes;
        const char* text;
    } rows[] = {
        {"stall:3@F1005", true, 3 * 1024, "Comm timeout."},
        {"stall:0@F1005", false, 0, nullptr},
        {"refuse@F1005", false, 0, "F1005: Device returned '?'"},
        {"crc@F1005", false, 0, "F1005: Unsupported CRC (02)."},
        {"garbage@F1005x1", true, 3200, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault);
        Open({"--fault", row.fault});
        std::vector<BYTE> buffer;
        EXPECT_EQ(row.ok, ReadToBuffer(buffer, 32772) == TRUE) << m_shell.diag;
        EXPECT_EQ(row.bytes, OttCountOf(buffer));
        EXPECT_EQ(m_stream.substr(0, static_cast<size_t>(row.bytes)), Data(buffer));
        if (row.text != nullptr) {
            EXPECT_TRUE(m_shell.DiagHas(row.text) || m_shell.StatusHas(row.text)) << m_shell.diag;
        }
    }

    // An empty window: the end byte at once, and a new empty file.
    Open();
    std::vector<BYTE> buffer = OttCountedBuffer("", 100);
    EXPECT_TRUE(m_link->RdLogDataToBuffer(buffer.data(), 1, CTime(2023, 1, 1, 0, 0, 0), CTime(2023, 1, 2, 0, 0, 0)));
    EXPECT_EQ(0, OttCountOf(buffer));
    const std::string path = Path("empty.bin");
    std::ofstream(path) << "old";
    EXPECT_TRUE(m_link->RdLogDataToFile(path.c_str(), 1, CTime(2023, 1, 1, 0, 0, 0), CTime(2023, 1, 2, 0, 0, 0)));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ("", OttReadFile(path));
}

// The memory variant keeps room: a block that would exactly fill the
// capacity is refused with a cancel, and the transfer fails.
TEST_F(OttTransferTest, BufferCapacityIsNeverFilled)
{
    const std::string day = OttDayBytes(9, 100);
    WriteFixture(R"({"f1005_block_size": 100, "log": {"1": [{"date": "2024-05-01", "hex": ")" + OttHexOf(day) + "\"}]}}");
    const struct {
        int capacity;
        bool ok;
    } rows[] = {{102, false}, {103, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.capacity);
        Open();
        std::vector<BYTE> buffer;
        EXPECT_EQ(row.ok, ReadToBuffer(buffer, row.capacity) == TRUE) << m_shell.diag;
        EXPECT_EQ(row.ok, m_sim->HasEvent("ACK"));
        EXPECT_EQ(!row.ok, m_sim->HasEvent("CAN"));
        if (row.ok)
            EXPECT_EQ(day, Data(buffer));
        else
            EXPECT_TRUE(m_shell.DiagHas("F1005: overflow; long data block."));
    }
}

TEST_F(OttTransferTest, WindowEndingBeforeItsStartSendsNothing)
{
    WriteLog();
    Open();
    std::vector<BYTE> buffer = OttCountedBuffer("", 32772);
    const CTime start(2024, 5, 3, 0, 0, 0);
    const CTime end(2024, 5, 2, 0, 0, 0);
    EXPECT_FALSE(m_link->RdLogDataToBuffer(buffer.data(), 1, start, end));
    EXPECT_FALSE(m_link->RdLogDataToFile(Path("never.bin").c_str(), 1, start, end));
    EXPECT_FALSE(m_link->RdDatedLogToFile(Path("never.bin").c_str(), 1, start, end));
    EXPECT_FALSE(m_link->RdDatedHexLogToFile(Path("never.bin").c_str(), 1, start, end));
    EXPECT_TRUE(m_sim->EventsAfter("CMD ").empty()) << ::testing::PrintToString(m_sim->Events());
    EXPECT_FALSE(std::filesystem::exists(Path("never.bin")));
}

// A transfer that cannot open the conversation twice gives up for good:
// the dated read makes no further try, and every OTT link sees the flag.
TEST_F(OttTransferTest, LostConversationAbandonsTheTransfer)
{
    WriteLog();
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    Open({"--fault", "silent@S"});
    CCommOTT::SetTransferAbandoned(FALSE);
    EXPECT_FALSE(m_link->RdLogDataToFile(Path("lost.bin").c_str(), 1, CTime(2024, 5, 1, 0, 0, 0),
                                         CTime(2024, 5, 3, 0, 0, 0)));
    EXPECT_TRUE(CCommOTT::IsTransferAbandoned());
    EXPECT_TRUE(m_shell.DiagHas("F1005: Can't establish conversation.  Retrying!")) << m_shell.diag;
    // Two openings of four initialisation tries each, and no second try
    // of the read (which would open twice more).
    EXPECT_EQ(8, Commands("S"));
    EXPECT_EQ(0, Commands("F1005"));
    EXPECT_FALSE(m_shell.DiagHas("Fail F1005 cmd: retry"));

    // The next read starts afresh.
    Open();
    std::vector<BYTE> buffer;
    EXPECT_TRUE(ReadToBuffer(buffer, 32772));
    EXPECT_FALSE(CCommOTT::IsTransferAbandoned());
}

// Cancel in the progress window stops the transfer: no more answers go
// out, and no retry follows.
TEST_F(OttTransferTest, CancelStopsTheTransfer)
{
    WriteLog();
    Open();
    m_progress.pressWhen = [this] { return m_sim->HasEvent("BLOCK 2 "); };
    std::vector<BYTE> buffer;
    EXPECT_FALSE(ReadToBuffer(buffer, 32772));
    EXPECT_LE(m_sim->CountEvents("ACK"), 2);
    EXPECT_EQ(1, Commands("F1005"));
    EXPECT_FALSE(m_sim->HasEvent("EOT"));
    EXPECT_TRUE(m_shell.StatusHas("User cancelled."));
}

// ---------------------------------------------------------------- K-record uploads

class OttRecordsTest : public OttLinkTest {
protected:
    // Records of days 1..nDays, nPerDay each, with a K60 payload per day.
    static std::string RecordsJson(int nDays, int nPerDay, const std::string& extra = "")
    {
        std::string json = R"({"cr_after_k23": true, "records": {"1": [)";
        for (int d = 1; d <= nDays; ++d) {
            char date[32];
            std::snprintf(date, sizeof(date), "2024-06-%02d", d);
            json += std::string(d > 1 ? "," : "") + R"({"date": ")" + date + R"(", "items": [)";
            for (int i = 0; i < nPerDay; ++i) {
                char record[48];
                std::snprintf(record, sizeof(record), "K%02d%02d%02d%04d ", 1 + i % 3, d, i % 60, i);
                json += std::string(i > 0 ? "," : "") + "\"" + record + "\"";
            }
            json += R"(, {"k60": "414243"}]})";
        }
        return json + "]}" + extra + "}";
    }

    BOOL Dated(const std::string& path, BOOL bHex, int nFirstDay = 1, int nLastDay = 28)
    {
        const CTime start(2024, 6, nFirstDay, 0, 0, 0);
        const CTime end(2024, 6, nLastDay, 0, 0, 0);
        return bHex ? m_link->RdDatedHexLogToFile(path.c_str(), 1, start, end)
                    : m_link->RdDatedLogToFile(path.c_str(), 1, start, end);
    }

    // The blocks of the file, each ending with its K23 record.
    static int K23Count(const std::string& text)
    {
        int n = 0;
        for (size_t at = text.find("K23 "); at != std::string::npos; at = text.find("K23 ", at + 1))
            ++n;
        return n;
    }
};

// The first reply of a small window is also its last: nothing more is
// asked for.
TEST_F(OttRecordsTest, FirstReplyEndingTheDataEndsTheUpload)
{
    WriteFixture(RecordsJson(1, 3));
    Open();
    const std::string path = Path("one.txt");
    ASSERT_TRUE(Dated(path, FALSE)) << m_shell.diag;
    const std::string text = OttReadFile(path);
    EXPECT_EQ(1, K23Count(text));
    EXPECT_EQ('1', text.back());
    EXPECT_EQ(0, Commands("*"));
    EXPECT_EQ(0, Commands("?"));
    // The sequence: F0014 opens the conversation, the rest follows in it.
    EXPECT_EQ(1, Commands("S"));
    for (const char* command : {"F0014", "F0035", "F0010D010624", "F0011D280624", "F0001G0001"})
        EXPECT_EQ(1, Commands(command)) << command;
    EXPECT_FALSE(m_link->IsInSequence());
}

// A long window comes in several blocks, each asked for with '*'; K60
// payloads stay in their records.
TEST_F(OttRecordsTest, BlocksAreFetchedUntilTheLast)
{
    WriteFixture(RecordsJson(6, 30));
    for (const BOOL bHex : {FALSE, TRUE}) {
        SCOPED_TRACE(bHex);
        Open();
        const std::string path = Path(bHex ? "many-hex.txt" : "many.txt");
        ASSERT_TRUE(Dated(path, bHex)) << m_shell.diag;
        const std::string text = OttReadFile(path);
        const int nPages = m_sim->CountEvents("PAGE ");
        EXPECT_GT(nPages, 2);
        EXPECT_EQ(nPages, K23Count(text));
        EXPECT_EQ(nPages - 1, Commands("*"));
        EXPECT_EQ(6, static_cast<int>(std::count(text.begin(), text.end(), 'A')));
        EXPECT_NE(std::string::npos, text.find("K6010      3ABC"));
        EXPECT_NE(std::string::npos, text.find("K01060000"));
    }
}

// A block whose K23 sum is wrong is asked for again with '?'; after the
// retry count of repeats the upload gives up.
TEST_F(OttRecordsTest, BadBlockSumIsRepeated)
{
    WriteFixture(RecordsJson(6, 30));
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 2);
    Open({"--fault", "badsum@*x1"});
    const std::string path = Path("repeat.txt");
    ASSERT_TRUE(Dated(path, FALSE)) << m_shell.diag;
    EXPECT_EQ(1, Commands("?"));
    EXPECT_TRUE(m_shell.DiagHas("F0001: chksum fail. Retry."));
    EXPECT_EQ(m_sim->CountEvents("PAGE ") - 1, K23Count(OttReadFile(path)));

    Open({"--fault", "badsum@?", "--fault", "badsum@*x1"});
    const std::string failed = Path("exhausted.txt");
    EXPECT_FALSE(Dated(failed, FALSE));
    EXPECT_TRUE(m_shell.DiagHas("F0001: retry exausted."));
    EXPECT_EQ(2, Commands("?"));
    EXPECT_EQ(1, K23Count(OttReadFile(failed))); // the first block stays
}

// A block that outgrows the block buffer fails the upload; the blocks
// before it stay in the file and nothing after it is written.
TEST_F(OttRecordsTest, OverflowingBlockFailsTheUpload)
{
    WriteFixture(RecordsJson(6, 30));
    for (const BOOL bHex : {FALSE, TRUE}) {
        SCOPED_TRACE(bHex);
        Open({"--fault", "overflow:2"});
        const std::string path = Path(bHex ? "overflow-hex.txt" : "overflow.txt");
        EXPECT_FALSE(Dated(path, bHex)) << m_shell.diag;
        EXPECT_TRUE(m_shell.DiagHas("F0001: buffer overflow."));
        const std::string text = OttReadFile(path);
        EXPECT_EQ(2, K23Count(text));
        EXPECT_EQ(std::string::npos, text.find("K99"));
        EXPECT_EQ(2, Commands("*"));
    }
}

// A LogoSens block: hex characters between records, the K23 sum over them
// too, and a CR behind each K23.
TEST_F(OttRecordsTest, HexRunsCountInTheBlockSum)
{
    // The first block is a reply of records alone (84 of them fill it);
    // the hex runs follow in the later blocks.
    std::string json = R"({"cr_after_k23": true, "records": {"1": [{"date": "2024-06-01", "items": [)";
    for (int i = 0; i < 84; ++i)
        json += R"("K0101010000 ", )";
    for (int i = 0; i < 40; ++i)
        json += R"("K0101010000 ", {"hex": "0A1B2C3D4E5F60718293A4B5C6D7E8F9"}, )";
    json += R"("K0201010000 "]}]}})";
    WriteFixture(json);
    Open();
    const std::string path = Path("logosens.txt");
    ASSERT_TRUE(Dated(path, TRUE)) << m_shell.diag;
    const std::string text = OttReadFile(path);
    EXPECT_EQ(m_sim->CountEvents("PAGE "), K23Count(text));
    EXPECT_GT(K23Count(text), 2);
    EXPECT_EQ(40, static_cast<int>([&] {
        int n = 0;
        for (size_t at = text.find("0A1B2C3D4E5F60718293A4B5C6D7E8F9"); at != std::string::npos;
             at = text.find("0A1B2C3D4E5F60718293A4B5C6D7E8F9", at + 1))
            ++n;
        return n;
    }()));
    EXPECT_FALSE(m_shell.DiagHas("chksum fail")) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Recv '\\r'"));
    EXPECT_EQ(0, Commands("?"));

    // The plain upload does not know hex runs: it stops at the first one.
    Open();
    EXPECT_FALSE(Dated(Path("plain.txt"), FALSE));
    EXPECT_TRUE(m_shell.DiagHas("Expecting K but recv 0")) << m_shell.diag;
}

// The record reader of the first hexadecimal reply keeps to its buffer.
TEST_F(OttRecordsTest, RecordReplyNeverOverrunsTheBuffer)
{
    std::string records;
    for (int i = 0; i < 20; ++i)
        records += "K0100000000 ";
    WriteFixture(R"({"channel_text": {"1": ")" + records + "\"}}");
    Open();
    std::vector<BYTE> buffer = OttCountedBuffer("", 100);
    buffer.resize(4 + 100 + 32);
    EXPECT_FALSE(m_link->SendCmdGetRecords(buffer.data(), "F0001G0001\r"));
    EXPECT_LE(OttCountOf(buffer), 100);
    EXPECT_TRUE(std::all_of(buffer.begin() + 4 + 100, buffer.end(), [](BYTE b) { return b == 0; }));
    EXPECT_EQ(1, Commands("F0001")); // the same reply would not fit again
    EXPECT_TRUE(m_shell.DiagHas("Reply longer than the buffer of 100 bytes.")) << m_shell.diag;

    buffer = OttCountedBuffer("", 1020);
    ASSERT_TRUE(m_link->SendF0001Records(buffer.data(), 1)) << m_shell.diag;
    EXPECT_EQ(20 * 12 + 12, OttCountOf(buffer));
}

// ---------------------------------------------------------------- cut replies

// A reply cut at any byte is no reply: the command fails, nothing past
// the cut is taken, and the next command is answered in full. The
// instrument takes each cut from its fixture, read again as it changes.
TEST_F(OttLinkTest, RepliesCutAtEveryByteFail)
{
    m_shell.SetValue(CCommTiming::RETRY_COUNT, 1);
    m_shell.SetValue(CCommTiming::RX_CHAR_TIMEOUT, 20);
    const std::string contents = R"("channel_text": {"1": "K0112345678 "}, "log": {"1": [{"date": "2024-05-01", "hex": ")" +
                                 OttHexOf(OttDayBytes(4, 10)) + R"("}]})";
    auto cutAt = [&](const std::string& fault) {
        WriteFixture("{" + contents + R"(, "faults": [")" + fault + "\"]}");
    };
    cutAt("cut:0@F0001x2");
    Open();
    // The line and record replies: 12 bytes, K23, CR; the block: type,
    // header, data and sum.
    const int nTextReply = 25;
    const int nBlock = 1 + 3 + 10 + 2;
    for (int nCut = 0; nCut < nTextReply - 1; ++nCut) {
        SCOPED_TRACE(nCut);
        cutAt("cut:" + std::to_string(nCut) + "@F0001x2");
        CString reply;
        EXPECT_FALSE(m_link->SendF0001(reply, 1));
        std::vector<BYTE> buffer = OttCountedBuffer("", 1020);
        EXPECT_FALSE(m_link->SendF0001Records(buffer.data(), 1));
        EXPECT_TRUE(m_link->SendF0001Records(buffer.data(), 1)) << m_shell.diag;
        EXPECT_EQ(24, OttCountOf(buffer));
    }
    EXPECT_EQ(2 * (nTextReply - 1), m_sim->CountEvents("FAULT cut"));
    for (int nCut = 0; nCut < nBlock; ++nCut) {
        SCOPED_TRACE(nCut);
        cutAt("cut:" + std::to_string(nCut) + "@F1005");
        std::vector<BYTE> buffer = OttCountedBuffer("", 1000);
        EXPECT_FALSE(m_link->RdF1005ToBuffer(buffer.data(), "F1005G0001D010524010524\r"));
        EXPECT_EQ(0, OttCountOf(buffer));
    }
}

// ---------------------------------------------------------------- through a logger's route

TEST_F(OttLinkTest, DialogueRunsThroughTheLoggerRoute)
{
    WriteFixture(R"({"config_parts": ["K0100000001 "], "records": {"1": [{"date": "2024-06-01", "items": ["K0101010000 "]}]}, "cr_after_k23": true})");
    CSimLink logger;
    std::string error;
    ASSERT_TRUE(logger.Start({"--device", "addr=1", "--device", "kind=ott,behind=1/2,fixture=" + m_fixture}, error))
        << error;
    CCommOption chain;
    auto* pHop = new CCommConnection(CONN_PELK_ROUTE);
    pHop->SetNumber("1 2");
    chain.AddConnection(pHop);
    CCommOTT link;
    link.SetStatusWnd(&m_progress);
    CCommPortInfo info;
    logger.FillPortInfo(info);
    info.SetCommOption(&chain);
    ASSERT_TRUE(OpenCommLink(&link, &chain, info, nullptr));
    int nFirstPort = 0;
    int nError = 0;
    BOOL bNoAction = FALSE;
    ASSERT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, &link, &chain, info, nullptr)) << nError;
    ASSERT_EQ(1, link.GetRelayAddr());

    CString text;
    ASSERT_TRUE(link.RdF0000Reply(text)) << m_shell.diag;
    EXPECT_EQ(OttWithK23("K0100000001 ", '1'), std::string(text));
    // The initialisation is the logger's wake-up of the port; the command
    // goes out unacknowledged in command 12.
    EXPECT_TRUE(logger.sim.HasEvent("WAKEUP 1"));
    EXPECT_TRUE(logger.sim.HasEvent("SNDBUF 1 " + OttHexOf("F0000\r")));
    EXPECT_TRUE(logger.sim.HasEvent("CMD F0000"));

    const std::string path = Path("routed.txt");
    ASSERT_TRUE(link.RdDatedLogToFile(path.c_str(), 1, CTime(2024, 6, 1, 0, 0, 0), CTime(2024, 6, 2, 0, 0, 0)))
        << m_shell.diag;
    EXPECT_NE(std::string::npos, OttReadFile(path).find("K0101010000 K23"));
    EXPECT_TRUE(logger.sim.HasEvent("PASSTHRU 1 port=2"));
    link.Close();
}

} // namespace
