// The program's own Kermit receiver over a TCP link: against gkermit, and
// against a sender played packet by packet from the test, which checks the
// decoding, the answers and the end of a cancelled or broken transfer.

#include "comm/CCommBase.h"
#include "comm/XferCodes.h"
#include "comm/XferFileNames.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/TcpPeer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <thread>

using namespace xfertest;

namespace {

constexpr int kKermitTcpAcceptMs = 3000;
constexpr int kPacketMs = 5000;
constexpr int kPeerEndMs = 15000;

// A Kermit packet as the protocol lays it out: SOH, LEN, SEQ, TYPE, DATA,
// the one-character check over LEN..DATA, CR.
std::string KermitPacket(char type, int seq, const std::string& data)
{
    std::string body;
    body += static_cast<char>(32 + data.size() + 3);
    body += static_cast<char>(32 + seq % 64);
    body += type;
    body += data;
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    body += static_cast<char>(32 + ((sum + ((sum & 192) >> 6)) & 63));
    return "\x01" + body + "\r";
}

struct SKermitReply {
    char type = 0;
    int seq = -1;
    std::string data;
};

// A Kermit sender played by hand on the peer's end of the connection.
class CHandSender {
public:
    explicit CHandSender(CTcpPeer& peer)
        : m_peer(peer)
    {
    }

    // The next packet from the receiver (SOH up to CR), checked.
    SKermitReply Read()
    {
        std::string packet;
        while (packet.empty() || packet.back() != '\r') {
            std::string c = m_peer.Read(1, kPacketMs);
            if (c.empty())
                return {};
            if (packet.empty() && c[0] != '\x01')
                continue;
            packet += c;
        }
        SKermitReply reply;
        const int length = static_cast<unsigned char>(packet[1]) - 32;
        if (static_cast<int>(packet.size()) != length + 3)
            return {};
        reply.seq = static_cast<unsigned char>(packet[2]) - 32;
        reply.type = packet[3];
        reply.data = packet.substr(4, static_cast<size_t>(length - 3));
        if (KermitPacket(reply.type, reply.seq, reply.data) != packet)
            return {};
        return reply;
    }

    bool Send(char type, int seq, const std::string& data) { return m_peer.Send(KermitPacket(type, seq, data)); }

    // Sends a packet and expects the ACK of its number.
    bool Exchange(char type, int seq, const std::string& data, std::string* ackData = nullptr)
    {
        if (!Send(type, seq, data))
            return false;
        SKermitReply reply = Read();
        if (ackData != nullptr)
            *ackData = reply.data;
        return reply.type == 'Y' && reply.seq == seq % 64;
    }

    // The five-byte NAK the receiver starts with.
    bool ReadStartNak() { return m_peer.Read(5, kPacketMs) == std::string("\x01# N3", 5); }

    // A whole single-file session with the plainest parameters.
    bool SendFile(const std::string& name, const std::string& encodedData)
    {
        return ReadStartNak() && Exchange('S', 0, "~* @-#Y1") && Exchange('F', 1, name) &&
               Exchange('D', 2, encodedData) && Exchange('Z', 3, "") && Exchange('B', 4, "");
    }

private:
    CTcpPeer& m_peer;
};

class KermitTestShell : public CCommTestShell {
public:
    int MessageBox(LPCTSTR text, UINT type) override
    {
        CCommTestShell::MessageBox(text, type);
        return answer;
    }
    int answer = IDYES;
};

class KermitTcpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_peer.Listen(error)) << error;
        m_ours = m_folder.Sub("ours");
        m_theirs = m_folder.Sub("theirs");
        CCommPortInfo info;
        info.SetIPAddr("127.0.0.1");
        info.SetIPPort(m_peer.Port());
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
        ASSERT_TRUE(m_peer.Accept(kKermitTcpAcceptMs));
    }

    void TearDown() override
    {
        if (m_sender.joinable())
            m_sender.join();
        m_peer.CloseConnection(); // the close's drain ends at once
        m_comm.Close();
        SetXferSaveAsPrompt({});
    }

    // Runs the hand-played sender while this thread receives.
    void PlaySender(std::function<void(CHandSender&)> script)
    {
        m_sender = std::thread([this, script] {
            CHandSender sender(m_peer);
            script(sender);
        });
    }

    int ReceiveAndJoin(LPCTSTR saveAs = nullptr)
    {
        int result = m_comm.KermitRecvFile(0, saveAs);
        m_sender.join();
        return result;
    }

    KermitTestShell m_shell;
    CTcpPeer m_peer;
    CScratchFolder m_folder;
    std::string m_ours;
    std::string m_theirs;
    CCommBase m_comm;
    SDisplayRecord m_record;
    CScopedRecordingDisplay m_display{m_record};
    std::thread m_sender;
};

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t ModTime(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtime;
}

} // namespace

TEST_F(KermitTcpTest, DecodesPrefixesRepeatsAndAttributesAndAnswersDuplicates)
{
    CScopedCurrentFolder current(m_ours);
    bool ok = false;
    std::string initAck;
    bool duplicateAcked = false;
    PlaySender([&](CHandSender& sender) {
        // Eighth-bit prefix '&' and repeat prefix '~' asked for, attributes offered.
        ok = sender.ReadStartNak() && sender.Exchange('S', 0, "~* @-#&1~(", &initAck) &&
             sender.Exchange('F', 1, "report.txt") &&
             sender.Exchange('A', 2, "#1" "20240131 12:34:56" "1%12345") &&
             // "xxxxx", 0xC1, CR, 0x8D, '#', '&', '~', 0x7F
             sender.Exchange('D', 3, "~%x&A#M&#M###&#~#?");
        // The ACK of the last data packet was "lost": the packet comes again.
        duplicateAcked = sender.Exchange('D', 3, "~%x&A#M&#M###&#~#?");
        ok = ok && sender.Exchange('D', 4, "tail") && sender.Exchange('Z', 5, "") && sender.Exchange('B', 6, "");
    });
    EXPECT_EQ(ReceiveAndJoin(), 0) << m_shell.diag;
    EXPECT_TRUE(ok) << m_shell.diag;
    EXPECT_TRUE(duplicateAcked);
    // Our parameters, with the sender's prefixes agreed and attributes accepted.
    EXPECT_EQ(initAck, "~* @-#&1~(");
    EXPECT_EQ(ReadFile(m_ours + "/report.txt"), std::string("xxxxx\xC1\r\x8D#&~\x7Ftail"));
    EXPECT_EQ(ModTime(m_ours + "/report.txt"), LocalTime(2024, 1, 31, 12, 34, 56));
    EXPECT_TRUE(m_shell.DiagHas("Received duplicate data block"));
    EXPECT_TRUE(m_shell.DiagHas("Received block 3\r\n"));
    EXPECT_EQ(m_record.protocols, std::vector<std::string>{"Kermit"});
}

TEST_F(KermitTcpTest, CancelSendsAnErrorPacketAndKeepsNoFile)
{
    CScopedCurrentFolder current(m_ours);
    m_record.cancelAtBytes = 200;
    char lastType = 0;
    PlaySender([&](CHandSender& sender) {
        if (!sender.ReadStartNak() || !sender.Exchange('S', 0, "~* @-#Y1") || !sender.Exchange('F', 1, "big.dat"))
            return;
        const std::string block(80, 'k');
        for (int seq = 2; seq < 100; ++seq) {
            sender.Send('D', seq, block);
            SKermitReply reply = sender.Read();
            lastType = reply.type;
            if (reply.type != 'Y')
                return;
        }
    });
    int result = ReceiveAndJoin();
    EXPECT_EQ(result, XFER_USER_ABORT);
    EXPECT_EQ(lastType, 'E');
    EXPECT_TRUE(m_shell.DiagHas("Transfer aborted..."));
    EXPECT_TRUE(FolderNames(m_ours).empty());
}

TEST_F(KermitTcpTest, PeerClosingMidFileIsALostLink)
{
    CScopedCurrentFolder current(m_ours);
    PlaySender([&](CHandSender& sender) {
        if (sender.ReadStartNak() && sender.Exchange('S', 0, "~* @-#Y1") && sender.Exchange('F', 1, "half.dat"))
            sender.Exchange('D', 2, "some data");
        m_peer.CloseConnection();
    });
    int result = ReceiveAndJoin();
    EXPECT_EQ(result, XFER_LOST_CARRIER);
    EXPECT_STREQ(GetXferErrorText(result), "Lost carrier during Xfer");
    EXPECT_TRUE(FolderNames(m_ours).empty());
}

TEST_F(KermitTcpTest, ExistingFileIsOverwrittenOnlyWithConsent)
{
    CScopedCurrentFolder current(m_ours);
    const std::string saveAsPath = m_ours + "/other.dat";
    const struct {
        const char* name;
        int answer;
        bool prompt;
        int result;
        const char* storedIn;
        const char* stored;
    } cases[] = {
        {"yes", IDYES, false, 0, "LOG.DAT", "new"},
        {"no, saved elsewhere", IDNO, true, 0, "other.dat", "new"},
        {"no, Save As cancelled", IDNO, false, XFER_FILE_OPEN, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_ours + "/LOG.DAT", "old");
        std::remove(saveAsPath.c_str());
        m_shell.answer = c.answer;
        m_shell.boxes.clear();
        SetXferSaveAsPrompt(c.prompt ? XferSaveAsPrompt([&](LPCTSTR, LPCTSTR, LPCTSTR ext, LPCTSTR, CString& chosen) {
            EXPECT_STREQ(ext, "dat");
            chosen = saveAsPath.c_str();
            return TRUE;
        })
                                     : XferSaveAsPrompt());
        PlaySender([](CHandSender& sender) { sender.SendFile("LOG.DAT", "new"); });
        EXPECT_EQ(ReceiveAndJoin(), c.result) << m_shell.diag;
        EXPECT_EQ(m_shell.boxes, std::vector<std::string>{"Overwrite file 'LOG.DAT'."});
        EXPECT_EQ(ReadFile(m_ours + "/LOG.DAT"), c.storedIn != nullptr && std::string(c.storedIn) == "LOG.DAT" ? "new" : "old");
        if (c.storedIn != nullptr) {
            EXPECT_EQ(ReadFile(m_ours + "/" + c.storedIn), c.stored);
        }
        m_peer.CloseConnection();
        m_comm.Close();
        ASSERT_EQ(m_comm.Open(), 1);
        ASSERT_TRUE(m_peer.Accept(kKermitTcpAcceptMs));
    }
}

TEST_F(KermitTcpTest, NamelessFilesAreNumberedAndASaveAsNameHoldsForOneReceive)
{
    CScopedCurrentFolder current(m_ours);
    const std::string saveAs = m_ours + "/chosen.bin";
    const struct {
        const char* proposed;
        LPCTSTR saveAs;
        const char* stored;
    } steps[] = {
        {"", nullptr, "xxxxx000.DAT"},
        {"", nullptr, "xxxxx001.DAT"},
        {"whatever.txt", saveAs.c_str(), "chosen.bin"},
        // The save-as name is gone again: the sender's name counts.
        {"after.txt", nullptr, "after.txt"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.stored);
        const std::string proposed = step.proposed;
        PlaySender([proposed](CHandSender& sender) { sender.SendFile(proposed, "body"); });
        EXPECT_EQ(ReceiveAndJoin(step.saveAs), 0) << m_shell.diag;
        EXPECT_EQ(ReadFile(m_ours + "/" + step.stored), "body");
        m_peer.CloseConnection();
        m_comm.Close();
        ASSERT_EQ(m_comm.Open(), 1);
        ASSERT_TRUE(m_peer.Accept(kKermitTcpAcceptMs));
    }
    EXPECT_EQ(FolderNames(m_ours), (std::set<std::string>{"xxxxx000.DAT", "xxxxx001.DAT", "chosen.bin", "after.txt"}));
}

TEST_F(KermitTcpTest, OnlyTheKermitReceiveRunsOverTcp)
{
    const std::string source = m_ours + "/x.bin";
    WriteFile(source, "x");
    EXPECT_EQ(m_comm.XmodemSendFile(source.c_str(), FALSE), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.XmodemSendFile(source.c_str(), TRUE), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.ZmodemSendFile(0, source.c_str()), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.XmodemRecvFile(source.c_str(), FALSE), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.ZmodemRecvFile(0, nullptr), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_record.windows, 0);
    m_peer.CloseConnection();
    m_comm.Close();
    EXPECT_EQ(m_comm.KermitRecvFile(0, nullptr), XFER_NOT_AVAILABLE);
}

// gkermit sends through socat, which joins its terminal to the connection.
class GkermitTcpTest : public ::testing::Test {
protected:
    CCommTestShell m_shell;
    CScratchFolder m_folder;
    CLoopbackListener m_listener;
    CPeerProcess m_peer;
    CCommBase m_comm;
    SDisplayRecord m_record;
    CScopedRecordingDisplay m_display{m_record};
};

TEST_F(GkermitTcpTest, ReceivesAFileFromGkermitByteForByte)
{
    const std::string ours = m_folder.Sub("ours");
    const std::string theirs = m_folder.Sub("theirs");
    const std::string content = RandomBytes(150 * 1024 + 17, 81);
    WriteFile(theirs + "/sonde.dat", content);
    ASSERT_TRUE(m_listener.Listen());
    CCommPortInfo info;
    info.SetIPAddr("127.0.0.1");
    info.SetIPPort(m_listener.Port());
    m_comm.CopyPortInfo(info);
    ASSERT_EQ(m_comm.Open(), 1);
    int connection = m_listener.Accept(kKermitTcpAcceptMs);
    ASSERT_GE(connection, 0);
    std::string error;
    ASSERT_TRUE(m_peer.StartOnFd({"socat", "STDIO", "EXEC:gkermit -q -i -s sonde.dat,pty,raw,echo=0"}, connection,
                                 theirs, error))
        << error;
    m_listener.ReleaseConnection();

    const std::string saveAs = ours + "/sonde.kmt";
    int result = m_comm.KermitRecvFile(0, saveAs.c_str());
    EXPECT_EQ(result, 0) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log();
    EXPECT_TRUE(SameBytes(ReadFile(saveAs), content));
    EXPECT_EQ(m_peer.Wait(kPeerEndMs), 0) << m_peer.Log();
    EXPECT_EQ(m_record.maxBytes, static_cast<long>(content.size()));
    m_comm.Close();
}
