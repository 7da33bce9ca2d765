// Log polling over a TCP link (a logger's Ethernet or cellular module)
// against the simulated logger on a loopback port. An exchange clears what
// has arrived and goes on at once; only a try that failed waits for the line
// to go quiet before the next, so a poll costs about what it costs on a fast
// serial line and a late reply still cannot meet the next request.

#include "comm/CCDPDSocket.h"
#include "comm/CCommConnection.h"
#include "comm/CCommTiming.h"
#include "comm/CLoggerLogLayout.h"
#include "tests/comm/LoggerLogRecords.h"
#include "tests/comm/OrraTestRig.h"

namespace {

using namespace loggerlog;

constexpr long kTcpLogPollBase = 1700000000;
constexpr int kRecords = 25;
constexpr int kRecordsPerReply = 4;
constexpr int kUploadCommand = 38;
// The log upload waits at least this long for a reply.
constexpr int kUploadTimeoutMs = 3050;

std::vector<long> LogTimes()
{
    std::vector<long> times;
    for (int i = 0; i < kRecords; ++i)
        times.push_back(kTcpLogPollBase + 600L * i);
    return times;
}

class TcpLogPollTest : public COrraTest {
protected:
    void OpenTcp(const std::string& fault)
    {
        const std::string log = TempPath("log.bin");
        WriteFile(log, FloatRecords(LogTimes()));
        std::vector<std::string> args = {"--tcp", "--device",
                                         "addr=1,log=" + log + ",recsize=8,block=" + std::to_string(kRecordsPerReply)};
        if (!fault.empty())
            args.insert(args.end(), {"--fault", fault});
        std::string error;
        ASSERT_TRUE(m_sim.Start(Script(), args, error)) << error;
        ASSERT_TRUE(m_sim.IsTcp());
        // One cellular packet-data hop: its address and port make the link TCP.
        auto* pHop = new CCommConnection(CONN_CELL_TCP);
        pHop->SetNumber("127.0.0.1");
        pHop->SetIPPort(m_sim.TcpPort());
        m_chain.SetSingleConnection(pHop);
        CCommPortInfo info;
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
        ASSERT_EQ(m_comm.GetLinkMode(), CCommBase::LINK_TCP);
    }

    int QuietWaits() const { return m_comm.GetSocket()->GetQuietWaitCount(); }
};

} // namespace

// A wait for a quiet line before every exchange would cost a second each:
// more than eight seconds for the eight replies of this poll.
TEST_F(TcpLogPollTest, APollOfTwentyFiveRecordsNeverWaitsForAQuietLine)
{
    ASSERT_NO_FATAL_FAILURE(OpenTcp(""));
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kTcpLogPollBase), FloatLayout()), kRecords);
    EXPECT_EQ(RecordTimes(ReadFile(raw)), LogTimes());
    EXPECT_GT(m_sim.CountEvents("OP " + std::to_string(kUploadCommand)), kRecords / kRecordsPerReply);
    EXPECT_EQ(QuietWaits(), 0);
}

// A try that failed is followed by one wait for a quiet line before the
// retry, whether its reply never came or came too late.
TEST_F(TcpLogPollTest, EachFailedTryWaitsOnceForAQuietLine)
{
    constexpr int kIdentifyCommand = 1;
    const std::string identify = std::to_string(kIdentifyCommand);
    struct Case {
        const char* name;
        std::string fault;
        int nQuietWaits;
    };
    const Case cases[] = {
        {"reply on time", "", 0},
        {"reply lost", "silence@" + identify + "x1", 1},
        {"reply late", "slow:LATE@" + identify + "x1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault = c.fault;
        if (const size_t at = fault.find("LATE"); at != std::string::npos) {
            // Later than the reply time-out of the link's timing record.
            fault.replace(at, 4, std::to_string(CKorvaneTestShell::ReplyTimeoutMs + 300));
        }
        ASSERT_NO_FATAL_FAILURE(OpenTcp(fault));
        ASSERT_LE(m_comm.GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT), CKorvaneTestShell::ReplyTimeoutMs);
        const int nBefore = QuietWaits();
        WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
        int nAddress = 1;
        EXPECT_TRUE(m_comm.IdentifyDevice(deviceID, model, firmware, hardware, nAddress));
        EXPECT_EQ(deviceID, 4660);
        EXPECT_EQ(QuietWaits() - nBefore, c.nQuietWaits);
        // The line is clean for the next exchange.
        EXPECT_TRUE(m_comm.IdentifyDevice(deviceID, model, firmware, hardware, nAddress));
        EXPECT_FALSE(m_shell.DiagHas("Unmatched SEQ")) << m_shell.diag;
        EXPECT_EQ(QuietWaits() - nBefore, c.nQuietWaits);
        Restart();
    }
}

// Each request frame leaves in one send(): with the socket's no-delay a
// byte-by-byte write is a packet per byte on the link. The poll's records
// are stored all the same.
TEST_F(TcpLogPollTest, EachFrameOfAPollLeavesInOneSend)
{
    ASSERT_NO_FATAL_FAILURE(OpenTcp(""));
    const long nSendsBefore = m_comm.GetSocket()->GetSendCallCount();
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(m_comm.pollPelkLogData(raw.c_str(), "", 1, WallClock(kTcpLogPollBase), FloatLayout()), kRecords);
    EXPECT_EQ(RecordTimes(ReadFile(raw)), LogTimes());
    const int nFrames = m_sim.CountEvents("OP ");
    ASSERT_GT(nFrames, kRecords / kRecordsPerReply);
    EXPECT_EQ(m_comm.GetSocket()->GetSendCallCount() - nSendsBefore, nFrames);
}
