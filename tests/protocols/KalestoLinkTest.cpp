// The Kalesto link against tests/sim/kalesto_sim.py on a pseudo-terminal:
// the command pairs and their repetition, the measurement reply's length
// and XOR checks, the value it carries, and the link's timing record.

#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommKalesto.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kKalestoComNumber = 59;
// The longest wait for a simulator event that must come.
constexpr int kEventWaitMs = 5000;

// Settings that answer the built-in timing table unchanged.
class CKalestoTestShell : public CKorvaneTestShell {
public:
    CCommTiming GetTimingRecord(int nDevice, int nConnType) override
    {
        return CCommTimingTable::GetBuiltInRecord(nDevice, nConnType);
    }
};

class KalestoLinkTest : public ::testing::Test {
protected:
    // Starts a simulated sensor with the arguments and opens a new link to
    // it; an earlier sensor and link go first.
    void Open(const std::vector<std::string>& args)
    {
        m_link.reset();
        m_port.reset();
        m_sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/kalesto_sim.py", args, error))
            << error;
        m_port = std::make_unique<CScopedComPort>(kKalestoComNumber, m_sim->PtyPath());
        m_link = std::make_unique<CCommKalesto>();
        CCommPortInfo info;
        info.SetDefaultsKalesto(kKalestoComNumber - 1);
        ASSERT_TRUE(OpenCommLink(m_link.get(), nullptr, info, nullptr));
    }

    static float ValueOf(const CDWordArray& values)
    {
        float fValue = 0.0F;
        const DWORD bits = values[0];
        std::memcpy(&fValue, &bits, sizeof(fValue));
        return fValue;
    }

    CKalestoTestShell m_shell;
    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<CCommKalesto> m_link;
};

TEST(KalestoXorTest, WordsXorToZero)
{
    struct Case {
        std::vector<BYTE> bytes;
        bool ok;
    } const cases[] = {
        {{}, true},
        {{0x00, 0x00}, true},
        {{0x12, 0x34, 0x12, 0x34}, true},
        {{0x12, 0x34, 0x34, 0x12}, false}, // words, not bytes: the halves do not cancel
        {{0x01, 0x2C, 0x00, 0x01, 0x01, 0x2D}, true},
        {{0x01, 0x2C, 0x00, 0x01, 0x01, 0x2C}, false},
        {{0x80, 0x00, 0x80, 0x01}, false}, // the low byte of the last word counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(c.ok, CCommKalesto::CheckKalestoXor(c.bytes.data(), static_cast<int>(c.bytes.size() / 2)) == TRUE);
    }
}

// The value is the unsigned 16-bit number of bytes 12-13 as a float.
TEST_F(KalestoLinkTest, ValueIsTheUnsignedWordOfTheReply)
{
    const struct {
        int raw;
        float value;
    } rows[] = {{0x012C, 300.0F}, {0xFFFF, 65535.0F}, {0x8000, 32768.0F}, {0, 0.0F}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        Open({"--value", std::to_string(row.raw)});
        CDWordArray values;
        values.Add(7); // an earlier value is replaced, not appended to
        ASSERT_TRUE(m_link->RdKalestoValue(values)) << m_shell.diag;
        ASSERT_EQ(1, values.GetSize());
        EXPECT_EQ(row.value, ValueOf(values));
        EXPECT_EQ(1, m_sim->CountEvents("MEASURE good"));
    }
}

// A good exchange: one wake, one measure command, the reply in the buffer,
// and each pair logged.
TEST_F(KalestoLinkTest, MeasureWakesThenReadsTheReply)
{
    Open({"--value", "300"});
    std::array<BYTE, CCommKalesto::ReplyLength> reply{};
    ASSERT_TRUE(m_link->KalestoMeasure(reply.data())) << m_shell.diag;
    EXPECT_EQ(0x01, reply[12]);
    EXPECT_EQ(0x2C, reply[13]);
    EXPECT_TRUE(CCommKalesto::CheckKalestoXor(reply.data() + 2, 12));
    EXPECT_EQ(1, m_sim->CountEvents("MEASURE"));
    EXPECT_FALSE(m_sim->HasEvent("CMD 3a 00"));
    EXPECT_TRUE(m_shell.DiagHas("Send: 0x75 0x00;  RECV: 0x81 0x00\r\n")) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Send: 0x8a 0x00;  RECV: 0x7e 0x00\r\n")) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Command successfull\r\n"));
}

// A sensor that answers the wake command only after many repetitions is
// still reached within the limit; so is the 0x3A command.
TEST_F(KalestoLinkTest, WakeIsRepeatedUntilTheSensorAnswers)
{
    constexpr int kIgnored = 25;
    Open({"--wake-after", std::to_string(kIgnored)});
    EXPECT_TRUE(m_link->KalestoWake()) << m_shell.diag;
    EXPECT_GE(m_sim->CountEvents("CMD 75 00"), kIgnored + 1);
    EXPECT_TRUE(m_link->SendKalestoCmd3A()) << m_shell.diag;
    EXPECT_TRUE(m_sim->HasEvent("REPLY c5 00"));
}

// A faulty reply fails its try; after two tries in each of two wake cycles
// the measurement fails, and a good reply on a later try succeeds.
struct FaultyReplyCase {
    const char* name;
    const char* kind;
    int badCount;
    bool ok;
    int measures;
};

void PrintTo(const FaultyReplyCase& c, std::ostream* os) { *os << c.name; }

class KalestoFaultyReplyTest : public KalestoLinkTest, public ::testing::WithParamInterface<FaultyReplyCase> {};

TEST_P(KalestoFaultyReplyTest, FailsItsTry)
{
    const FaultyReplyCase& c = GetParam();
    Open({"--reply", c.kind, "--bad-count", std::to_string(c.badCount)});
    std::array<BYTE, CCommKalesto::ReplyLength> reply{};
    EXPECT_EQ(c.ok, m_link->KalestoMeasure(reply.data()) == TRUE) << m_shell.diag;
    EXPECT_EQ(c.measures, m_sim->CountEvents("MEASURE "));
    // A faulty reply is no communication failure: nothing timed out.
    EXPECT_FALSE(m_shell.StatusHas("Comm timeout."));
}

INSTANTIATE_TEST_SUITE_P(Replies, KalestoFaultyReplyTest,
                         ::testing::Values(FaultyReplyCase{"BadXorAlways", "bad-xor", -1, false, 4},
                                           // 27 bytes whose first 26 would pass
                                           FaultyReplyCase{"LongAlways", "long", -1, false, 4},
                                           FaultyReplyCase{"LongOnce", "long", 1, true, 2}),
                         [](const ::testing::TestParamInfo<FaultyReplyCase>& info) { return info.param.name; });

// A sensor that keeps sending after its reply: the read stops once the
// reply is too long to be valid, so the try fails and the next one is
// asked for; the sensor is not left to stop by itself.
TEST_F(KalestoLinkTest, ASensorThatKeepsSendingFailsOnlyItsTry)
{
    Open({"--reply", "endless", "--bad-count", "1"});
    std::array<BYTE, CCommKalesto::ReplyLength> reply{};
    EXPECT_TRUE(m_link->KalestoMeasure(reply.data())) << m_shell.diag;
    EXPECT_GE(m_sim->CountEvents("MEASURE good"), 1);
    EXPECT_TRUE(m_sim->HasEvent("STREAM STOPPED"));
    EXPECT_FALSE(m_sim->HasEvent("STREAM LIMIT"));
}

// A sensor that never answers: each wake cycle sends the wake command until
// its limit, no measurement is asked for, and the measurement fails.
TEST_F(KalestoLinkTest, SilentSensorFailsAfterBothWakeCycles)
{
    Open({"--silent"});
    std::array<BYTE, CCommKalesto::ReplyLength> reply{};
    EXPECT_FALSE(m_link->KalestoMeasure(reply.data()));
    EXPECT_GE(m_sim->CountEvents("CMD 75 00"), 2);
    EXPECT_FALSE(m_sim->HasEvent("CMD 8a 00"));
    size_t nTimeouts = 0;
    for (size_t pos = 0; (pos = m_shell.diag.find("Timeout sending cmd: 0x75 0x00\r\n", pos)) != std::string::npos;
         ++pos)
        ++nTimeouts;
    EXPECT_EQ(2u, nTimeouts) << m_shell.diag;
    EXPECT_TRUE(m_shell.StatusHas("Comm timeout."));
}

// Cancel in the progress window ends a command's repetitions before its
// limit.
TEST_F(KalestoLinkTest, CancelEndsTheCommand)
{
    Open({"--silent"});
    CTestProgress progress;
    progress.pressWhen = [this] { return m_sim->HasEvent("CMD 75 00"); };
    m_link->SetStatusWnd(&progress);
    EXPECT_FALSE(m_link->KalestoWake());
    m_link->SetStatusWnd(nullptr);
    EXPECT_TRUE(m_shell.StatusHas("User cancelled."));
    EXPECT_FALSE(m_shell.StatusHas("Comm timeout."));
}

// A quit request ends the measurement at once: the commands are not sent
// on until their limits, and no further wake cycle starts.
TEST_F(KalestoLinkTest, QuitRequestEndsTheMeasurement)
{
    Open({"--silent"});
    m_shell.quitPending = TRUE;
    std::array<BYTE, CCommKalesto::ReplyLength> reply{};
    EXPECT_FALSE(m_link->KalestoMeasure(reply.data()));
    m_shell.quitPending = FALSE;
    EXPECT_FALSE(m_shell.DiagHas("Timeout sending cmd")) << m_shell.diag;
    EXPECT_FALSE(m_shell.StatusHas("Comm timeout."));
    EXPECT_TRUE(m_sim->WaitEvent("CMD 75 00", kEventWaitMs));
}

// A link that is not open fails the first write at once.
TEST(KalestoClosedLinkTest, WriteFailureEndsTheCommand)
{
    CKalestoTestShell shell;
    CCommKalesto link;
    EXPECT_FALSE(link.KalestoWake());
    EXPECT_TRUE(shell.DiagHas("Fail sending cmd: 0x75 0x00\r\n")) << shell.diag;
    EXPECT_FALSE(shell.StatusHas("Comm timeout."));
}

// The OTT record raises the logger's record value by value.
TEST(KalestoTimingTest, OttRecordRaisesTheBaseRecord)
{
    CKalestoTestShell shell;
    CCommOption chain;
    chain.AddConnection(new CCommConnection(0));
    CCommKalesto link;
    link.SetCommOption(&chain);
    link.LoadCommTiming();
    const CCommTiming base = CCommTimingTable::GetBuiltInRecord(0, 0);
    const CCommTiming ott = CCommTimingTable::GetBuiltInRecord(TIMING_DEV_OTT, 0);
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        EXPECT_EQ(std::max(base.GetValue(i), ott.GetValue(i)), link.GetTimingValue(i)) << i;
    EXPECT_EQ(2, link.GetTimingValue(0));
    EXPECT_EQ(2048, link.GetTimingValue(6));
}

} // namespace
