// Client and server mode over loopback TCP: a project document serves the
// latest samples of its devices; the far end is a scripted raw peer
// (tests/sim/cs_peer.py) or a second document in client mode. Expected
// bytes come from Python (struct.pack for the floats) and iconv (UTF-16),
// not from the program's own formatting.

#include "ProjectTestSupport.h"

#include "tests/datasrc/DataSrcTestDoubles.h"

#include "project/CClientMutex.h"
#include "project/qsckThread.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CCreateDevContext.h"
#include "drivers/base/sampledb/CParmData.h"
#include "settings/CAppProfile.h"

#include "platform/ui/CCmdTarget.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using projecttest::ProjectTest;

constexpr DWORD kSondeType = 0x00010042;
constexpr WORD kSondeID = 1234;
constexpr DWORD kStamp = 0x4B3C2A10;
const std::string kTagHex = "3030303030344432"; // "000004D2"

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

// Output of a shell command, each line a vector entry.
std::vector<std::string> RunLines(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    std::array<char, 1 << 16> buffer{};
    std::string line;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    ::pclose(pipe);
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string RunOne(const std::string& command)
{
    const std::vector<std::string> lines = RunLines(command);
    return lines.empty() ? std::string() : lines.front();
}

// The big-endian bits of a float as Python packs them.
std::string PythonFloatHex(double value)
{
    return RunOne(testpython::Command() + " -c \"import struct;print(struct.pack('>f'," + std::to_string(value) + ").hex().upper())\"");
}

// UTF-16LE of a text as iconv writes it, in hex.
std::string IconvUtf16Hex(const std::string& text)
{
    return RunOne("printf '%s' '" + text + "' | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -d ' \\n'");
}

std::string Frame(const std::string& body)
{
    char header[8];
    std::snprintf(header, sizeof(header), "%06zu", body.size());
    return header + body;
}

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The deadline is generous: a peer is a Python program, whose start alone
// can take seconds on a machine busy with other tests.
template <class Predicate>
bool WaitUntil(Predicate predicate, int timeoutMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return predicate();
}

CTimeStampData Sample(DWORD time, DWORD status, double value)
{
    CTimeStampData sample;
    sample.SetTime(CTime(static_cast<__time64_t>(time)));
    sample.SetStatus(status);
    sample.SetValue(value);
    return sample;
}

class ClientServerTest : public ProjectTest {
protected:
    ClientServerTest()
    {
        settings.Settings().GetAppProfile().m_nPORTNUM = m_nPort;
        responder.boxes.clear();
    }

    // A project of one device with the given latest samples.
    std::unique_ptr<CQuorixDoc> MakeDoc(const std::vector<CTimeStampData>& latest, WORD wID = kSondeID,
                                        DWORD dwType = kSondeType)
    {
        auto doc = std::make_unique<CQuorixDoc>();
        doc->m_bDoneInit = TRUE;
        doc->m_strClientTag = "000004D2";
        m_parmSrcs.push_back(std::make_unique<datasrctest::CTestParmSrc>(m_acq));
        m_parmSrcs.back()->SetDeviceID(wID);
        auto* pDataSrc = new datasrctest::CTestDataSrc(m_parmSrcs.back().get());
        pDataSrc->SetDevType(dwType);
        for (const CTimeStampData& sample : latest) {
            m_parmData.push_back(std::make_unique<CParmData>());
            m_parmData.back()->AddSample(sample);
            auto* pParm = new CParmObj;
            pParm->SetParmData(m_parmData.back().get());
            pDataSrc->InsertParmObj(pParm, -1);
        }
        doc->m_DataSrcArray.Add(pDataSrc);
        return doc;
    }

    // A port FreePort() picked can be taken by a parallel test before the
    // server binds it; the start is then tried again on a fresh one.
    std::unique_ptr<CQuorixDoc> StartServerDoc()
    {
        auto doc = MakeDoc({Sample(kStamp, 0, 10.0), Sample(kStamp, 1, -100.0)});
        constexpr int kAttempts = 5;
        for (int attempt = 1; attempt < kAttempts; ++attempt) {
            if (doc->StartServer())
                return doc;
            m_nPort = FreePort();
            settings.Settings().GetAppProfile().m_nPORTNUM = m_nPort;
        }
        EXPECT_TRUE(doc->StartServer()) << shell.diag;
        return doc;
    }

    // The raw peer's result lines for its steps.
    std::vector<std::string> Peer(const std::vector<std::string>& steps, const std::string& from = std::string())
    {
        std::string command = testpython::Command() + " " QUORIX_SOURCE_DIR "/tests/sim/cs_peer.py ";
        if (!from.empty())
            command += "--from " + from + " ";
        command += std::to_string(m_nPort);
        for (const std::string& step : steps)
            command += " " + step;
        return RunLines(command + " </dev/null");
    }

    static std::string Send(const std::string& body) { return "frame:" + Hex(body); }
    static std::string Reply(const std::string& body) { return "REPLY " + Hex(Frame(body)); }

    int m_nPort = FreePort();
    datasrctest::CTestAcquisitionServices m_acq;
    std::vector<std::unique_ptr<datasrctest::CTestParmSrc>> m_parmSrcs;
    std::vector<std::unique_ptr<CParmData>> m_parmData;
};

// ---- The protocol, byte for byte

TEST_F(ClientServerTest, ServerAnswersEachRequestAsTheProtocolLaysDown)
{
    auto doc = StartServerDoc();
    const std::string tag = "000004D2";
    const std::string data = "OK:NUMPARM=2;0x4B3C2A10;0x00000000;0x" + PythonFloatHex(10.0) +
                             ";0x4B3C2A10;0x00000001;0x" + PythonFloatHex(-100.0) + "\r\n";
    ASSERT_EQ(data, "OK:NUMPARM=2;0x4B3C2A10;0x00000000;0x41200000;0x4B3C2A10;0x00000001;0xC2C80000\r\n");
    struct Case {
        std::string request;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"PING", "OK:PING"},
        {"HELLO", "BAD CMD: HELLO"},
        {"DATAFROM", "BAD CMD: DATAFROM"},
        {"DATA FROM X", "ERR:BAD ARG:DATA FROM X"},
        {"DATA FROM DEVTYPE=0x00010042;UNIQUEID=77", "ERR:BAD DEVUNIQUEID:77"},
        {"DATA FROM DEVTYPE=0x00010099;UNIQUEID=1234", "ERR:BAD DEVTYPE:0x00010099"},
        {"DATA FROM DEVTYPE=0x00010042;UNIQUEID=1234", data},
    };
    std::vector<std::string> steps;
    for (const Case& c : cases) {
        steps.push_back(Send(tag + c.request + std::string(1, '\0')));
        steps.push_back("recv");
    }
    const std::vector<std::string> lines = Peer(steps);
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i], Reply(cases[i].reply + std::string(1, '\0'))) << cases[i].request;
    // The example of the protocol, as raw bytes on the wire.
    EXPECT_EQ(Peer({"raw:" + Hex(std::string("000013000004D2PING") + '\0'), "recv"}),
              std::vector<std::string>{"REPLY " + Hex(std::string("000008OK:PING") + '\0')});
}

TEST_F(ClientServerTest, TagOnlyRequestGetsNoReplyAndTheConnectionStaysServed)
{
    auto doc = StartServerDoc();
    // Replies come in order: the first one read belongs to the ping.
    EXPECT_EQ(Peer({Send(std::string("000004D2") + '\0'), Send(std::string("ABC") + '\0'),
                    Send(std::string("000004D2PING") + '\0'), "recv"}),
              std::vector<std::string>{Reply(std::string("OK:PING") + '\0')});
}

TEST_F(ClientServerTest, Utf16RequestGetsUtf16Reply)
{
    auto doc = StartServerDoc();
    const std::string request = "fffe" + IconvUtf16Hex("000004D2PING") + "0000";
    const std::string reply = "fffe" + IconvUtf16Hex("OK:PING") + "0000";
    ASSERT_EQ(reply.size(), 2u * (2 + 14 + 2));
    char header[32];
    std::snprintf(header, sizeof(header), "%06zu", reply.size() / 2);
    EXPECT_EQ(Peer({"frame:" + request, "recv"}), std::vector<std::string>{"REPLY " + Hex(header) + reply});
}

// Requests larger than the old fixed buffers are read whole and answered
// whole: a 20000-byte ANSI body, and a UTF-16 command whose text takes
// 24000 bytes once converted.
TEST_F(ClientServerTest, LongRequestsAreAnsweredWhole)
{
    auto doc = StartServerDoc();
    const std::string command(20000, 'X');
    EXPECT_EQ(Peer({Send("000004D2" + command + '\0'), "recv"}),
              std::vector<std::string>{Reply("BAD CMD: " + command + '\0')});

    std::string accented;
    for (int i = 0; i < 12000; ++i)
        accented += "\xC3\xA9";
    const std::string utf16Command = IconvUtf16Hex(accented);
    ASSERT_EQ(utf16Command.size(), 4u * 12000);
    const std::string request = "fffe" + IconvUtf16Hex("000004D2") + utf16Command + "0000";
    const std::string replyBody = "fffe" + IconvUtf16Hex("BAD CMD: ") + utf16Command + "0000";
    char header[32];
    std::snprintf(header, sizeof(header), "%06zu", replyBody.size() / 2);
    EXPECT_EQ(Peer({"frame:" + request, "recv"}), std::vector<std::string>{"REPLY " + Hex(header) + replyBody});
}

// A frame longer than the server takes ends that connection: its body is
// never read as the next frame.
TEST_F(ClientServerTest, FrameLongerThanTheServerTakesClosesTheConnection)
{
    auto doc = StartServerDoc();
    const std::string inner = Frame(std::string("000004D2PING") + '\0');
    const std::string body = inner + std::string(40000 - inner.size(), 'Y');
    EXPECT_EQ(Peer({"raw:" + Hex("040000" + inner), "eof"}), std::vector<std::string>{"EOF"});
    EXPECT_EQ(Peer({Send(body), "recv"}), std::vector<std::string>{"EOF"});
    // The server still serves others.
    EXPECT_EQ(Peer({Send(std::string("000004D2PING") + '\0'), "recv"}),
              std::vector<std::string>{Reply(std::string("OK:PING") + '\0')});
}

// ---- Server threads and records

TEST_F(ClientServerTest, ClosedConnectionEndsItsThreadAndTheTickRemovesIt)
{
    auto doc = StartServerDoc();
    doc->m_nOperatingMode = CQuorixDoc::kModeServer;
    EXPECT_EQ(Peer({Send(std::string("000004D2PING") + '\0'), "recv", "close"}).size(), 1u);
    ASSERT_TRUE(WaitUntil([&] {
        doc->ReapClients();
        return doc->GetServerData()->getClientCount() == 0;
    })) << "the client thread never ended";
    EXPECT_TRUE(shell.DiagHas("==> Client localhost:000004D2 has disconnected")) << shell.diag;
}

// The tag is the peer's own bytes: the line that names the client shows
// them escaped, so a peer cannot write lines of its own into the output.
TEST_F(ClientServerTest, ClientTagIsShownWithItsControlBytesEscaped)
{
    auto doc = StartServerDoc();
    doc->m_nOperatingMode = CQuorixDoc::kModeServer;
    struct Case {
        std::string tag;
        std::string shown;
    };
    const Case cases[] = {
        {"\r\n==> Cl", "\\x0D\\x0A==> Cl"},
        {"ab\x1b[2Jcd", "ab\\x1B[2Jcd"},
        {"\\x41\tz\x7f\xff", "\\\\x41\\x09z\\x7F\\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(c.tag.size(), 8u);
        shell.diag.clear();
        EXPECT_EQ(Peer({Send(c.tag + "PING" + '\0'), "recv", "close"}).size(), 1u);
        ASSERT_TRUE(WaitUntil([&] {
            doc->ReapClients();
            return doc->GetServerData()->getClientCount() == 0;
        }));
        EXPECT_EQ(shell.diag, "==> Client localhost:" + c.shown + " has disconnected\n");
    }
}

// A peer whose address has no host name is served under its address.
TEST_F(ClientServerTest, PeerWithoutHostNameIsServedUnderItsAddress)
{
    auto doc = StartServerDoc();
    EXPECT_EQ(Peer({Send(std::string("000004D2PING") + '\0'), "recv"}, "127.0.0.2"),
              std::vector<std::string>{Reply(std::string("OK:PING") + '\0')});
    ASSERT_TRUE(WaitUntil([&] {
        doc->ReapClients();
        return doc->GetServerData()->getClientCount() == 0;
    }));
    EXPECT_TRUE(shell.DiagHas("==> Client 127.0.0.2:000004D2 has disconnected")) << shell.diag;
}

// 99 clients are served; the 100th is closed at once instead of hanging.
TEST_F(ClientServerTest, ConnectionBeyondTheClientLimitIsClosedAtOnce)
{
    auto doc = StartServerDoc();
    // The total cap alone, reached from one address.
    doc->GetServerData()->setMaxClientsPerAddress(qsckServerThreadData::kMaxClients);
    const std::vector<std::string> lines = Peer({"hold:99"});
    ASSERT_EQ(lines.size(), 99u);
    int nReplies = 0;
    int nClosed = 0;
    for (const std::string& line : lines) {
        nReplies += line.find("REPLY") != std::string::npos;
        nClosed += line.find("EOF") != std::string::npos;
    }
    // The peer's own first connection counts too: 98 held ones answered,
    // the last closed.
    EXPECT_EQ(nReplies, 98);
    EXPECT_EQ(nClosed, 1);
    EXPECT_NE(lines.back().find("EOF"), std::string::npos);
}

// A raw connection from the test that sends the bytes given and then does
// only what the test asks; from the loopback address given, else the
// system's choice, to the address given.
class CRawPeer {
public:
    CRawPeer(int nPort, const std::string& bytes, const std::string& from = std::string(),
             const std::string& to = "127.0.0.1")
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (!from.empty()) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&source), sizeof(source)) != 0)
                return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, to.c_str(), &address.sin_addr);
        address.sin_port = htons(static_cast<uint16_t>(nPort));
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            m_nConnectError = errno;
            return;
        }
        m_bConnected = Send(bytes);
    }
    ~CRawPeer() { ::close(m_fd); }
    CRawPeer(const CRawPeer&) = delete;
    CRawPeer& operator=(const CRawPeer&) = delete;

    bool IsConnected() const { return m_bConnected; }
    // The connect's error number, 0 when it connected.
    int ConnectError() const { return m_nConnectError; }
    bool Send(const std::string& bytes)
    {
        return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Ends the connection with a reset instead of an orderly close.
    void Reset()
    {
        const linger abort{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        ::close(m_fd);
        m_fd = -1;
    }
    // True once the server has closed or reset the connection, waiting at
    // most timeoutMs for it.
    bool HasEnded(int timeoutMs)
    {
        if (m_bEnded)
            return true;
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, timeoutMs) <= 0)
            return false;
        char byte = 0;
        const ssize_t nRead = ::recv(m_fd, &byte, 1, MSG_DONTWAIT);
        m_bEnded = nRead == 0 || (nRead < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        return m_bEnded;
    }
    // The body of the next frame; "EOF" when the connection ended first,
    // "NOREPLY" when nothing whole came within timeoutMs.
    std::string ReadFrame(int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string bytes;
        std::size_t nWanted = 6;
        while (bytes.size() < nWanted) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd watched{m_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0)
                return "NOREPLY";
            char chunk[4096];
            const ssize_t nRead = ::recv(m_fd, chunk, std::min(sizeof(chunk), nWanted - bytes.size()), 0);
            if (nRead <= 0)
                return "EOF";
            bytes.append(chunk, static_cast<std::size_t>(nRead));
            if (nWanted == 6 && bytes.size() == 6)
                nWanted += std::stoul(bytes);
        }
        return bytes.substr(6);
    }

private:
    int m_fd = -1;
    int m_nConnectError = 0;
    bool m_bConnected = false;
    bool m_bEnded = false;
};

// One address holds at most its share of the places, however many
// connections it makes: the ones beyond are closed at once, and a client
// from another address is still served.
TEST_F(ClientServerTest, OneAddressCannotHoldEveryPlace)
{
    constexpr int kShare = qsckServerThreadData::kMaxClientsPerAddress;
    auto doc = StartServerDoc();
    const std::string ping = Frame(std::string("000004D2PING") + '\0');
    std::vector<std::unique_ptr<CRawPeer>> held;
    for (int i = 0; i < kShare + 4; ++i) {
        held.push_back(std::make_unique<CRawPeer>(m_nPort, ping, "127.0.0.5"));
        ASSERT_TRUE(held.back()->IsConnected());
        const int nServed = i + 1;
        ASSERT_TRUE(WaitUntil([&] {
            return nServed <= kShare ? doc->GetServerData()->getClientCountFrom("127.0.0.5") == nServed
                                     : held.back()->HasEnded(0);
        })) << i;
    }
    EXPECT_EQ(doc->GetServerData()->getClientCount(), kShare);
    EXPECT_EQ(Peer({Send(std::string("000004D2PING") + '\0'), "recv"}, "127.0.0.6"),
              std::vector<std::string>{Reply(std::string("OK:PING") + '\0')});
}

// Connections that send part of a frame and stop hold every place only
// until the frame time-out: then they are dropped, and a well-behaved
// client is served, while a client that keeps completing frames stays.
// Half of them stop in their first frame, half in a frame after a whole
// one; both time-outs are the same here.
TEST_F(ClientServerTest, ClientsStalledMidFrameAreDroppedAndFreeTheirPlaces)
{
    constexpr int kFrameTimeoutMs = 5000;
    constexpr int kStalled = 150;
    constexpr auto kDeadline = std::chrono::seconds(30);
    auto doc = StartServerDoc();
    doc->GetServerData()->setClientFrameTimeoutMs(kFrameTimeoutMs);
    doc->GetServerData()->setClientFirstFrameTimeoutMs(kFrameTimeoutMs);
    // Every connection comes from this machine's one address here.
    doc->GetServerData()->setMaxClientsPerAddress(qsckServerThreadData::kMaxClients);
    CTimeStampData samples[64];
    int nCount = 0;
    auto steady = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
    ASSERT_TRUE(steady->StartClient("127.0.0.1")) << shell.diag;
    auto request = [&](CQuorixDoc& client) {
        return client.RequestDevDataByType(nCount, samples, 64, client.GetDataSrc(0));
    };
    ASSERT_EQ(request(*steady), 0) << shell.diag;

    // Half stop inside the header of their first frame, half inside the
    // body of the frame after a whole ping; the steady client goes on
    // asking meanwhile. Each connection is taken by the server before the
    // next is made, so none waits in the listen queue.
    const std::string ping = Frame(std::string("000004D2PING") + '\0');
    std::vector<std::unique_ptr<CRawPeer>> stalled;
    for (int i = 0; i < kStalled; ++i) {
        stalled.push_back(std::make_unique<CRawPeer>(m_nPort, i % 2 == 0 ? ping.substr(0, 3) : ping + ping.substr(0, 10)));
        ASSERT_TRUE(stalled.back()->IsConnected());
        const int nServed = 1 + i + 1;
        ASSERT_TRUE(WaitUntil([&] {
            return nServed <= qsckServerThreadData::kMaxClients
                       ? doc->GetServerData()->getClientCount() == nServed
                       : stalled.back()->HasEnded(0);
        })) << i;
        if (i % 10 == 0) {
            ASSERT_EQ(request(*steady), 0) << shell.diag;
        }
    }
    ASSERT_EQ(doc->GetServerData()->getClientCount(), qsckServerThreadData::kMaxClients);
    // Every place is held: a well-behaved client is turned away.
    auto newcomer = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
    ASSERT_TRUE(newcomer->StartClient("127.0.0.1")) << shell.diag;
    EXPECT_EQ(request(*newcomer), 6);

    // Until the newcomer is served and every stalled connection has ended,
    // the steady client keeps asking.
    bool bServed = false;
    auto firstOpen = stalled.begin();
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!(bServed && firstOpen == stalled.end()) && std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(request(*steady), 0) << shell.diag;
        doc->ReapClients();
        if (!bServed && doc->GetServerData()->getClientCount() < qsckServerThreadData::kMaxClients) {
            ASSERT_TRUE(newcomer->StartClient("127.0.0.1")) << shell.diag;
            bServed = request(*newcomer) == 0;
        } else if (firstOpen != stalled.end() && (*firstOpen)->HasEnded(50)) {
            ++firstOpen;
        }
    }
    EXPECT_TRUE(bServed) << "the stalled clients kept every place";
    EXPECT_EQ(firstOpen, stalled.end()) << "a stalled client was never dropped";
    EXPECT_EQ(request(*steady), 0) << shell.diag;
    EXPECT_TRUE(steady->IsClientConnected());
    steady->SendQuit();
    newcomer->SendQuit();
}

// Idle connections from enough addresses to fill the table, each address
// within its share, hold their places only until the first-frame time-out:
// a client copy is turned away while they hold every place, and served
// once they are dropped, long before the time-out between frames.
TEST_F(ClientServerTest, IdleConnectionsFromManyAddressesDoNotStarveAClient)
{
    constexpr int kFirstFrameTimeoutMs = 4000;
    constexpr int kMaxClients = qsckServerThreadData::kMaxClients;
    constexpr int kShare = qsckServerThreadData::kMaxClientsPerAddress;
    constexpr int kIdle = (kMaxClients / kShare + 1) * kShare;
    // Fewer connections than the listen queue holds.
    constexpr int kBatch = 4;
    auto doc = StartServerDoc();
    doc->GetServerData()->setClientFirstFrameTimeoutMs(kFirstFrameTimeoutMs);
    ASSERT_GT(doc->GetServerData()->getClientFrameTimeoutMs(), 5 * kFirstFrameTimeoutMs);

    // Each batch is taken by the server before the next is made: its
    // connections are served, or closed at once when every place is held.
    std::vector<std::unique_ptr<CRawPeer>> idle;
    while (static_cast<int>(idle.size()) < kIdle) {
        for (int k = 0; k < kBatch && static_cast<int>(idle.size()) < kIdle; ++k) {
            const int nAddress = 1 + static_cast<int>(idle.size()) / kShare;
            idle.push_back(std::make_unique<CRawPeer>(m_nPort, std::string(), "127.0.2." + std::to_string(nAddress)));
            ASSERT_TRUE(idle.back()->IsConnected());
        }
        const int nOpened = static_cast<int>(idle.size());
        ASSERT_TRUE(WaitUntil([&] {
            if (doc->GetServerData()->getClientCount() != std::min(nOpened, kMaxClients))
                return false;
            return std::all_of(idle.begin() + std::min(nOpened, kMaxClients), idle.end(),
                               [](auto& pPeer) { return pPeer->HasEnded(0); });
        })) << nOpened;
    }
    auto client = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
    CTimeStampData samples[64];
    int nCount = 0;
    auto request = [&] { return client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)); };
    ASSERT_TRUE(client->StartClient("127.0.0.1")) << shell.diag;
    EXPECT_EQ(request(), 6) << "a place was free";

    // The tick removes the dropped connections; the client tries again
    // whenever a place is free, and meanwhile waits for the next idle
    // connection to end. The deadline leaves room for look-ups of the idle
    // peers' names that the resolver is slow to answer, and stays well
    // short of the time-out between frames.
    bool bServed = false;
    auto firstOpen = idle.begin();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(5 * kFirstFrameTimeoutMs);
    while (!bServed && std::chrono::steady_clock::now() < end) {
        doc->ReapClients();
        if (doc->GetServerData()->getClientCount() < kMaxClients) {
            ASSERT_TRUE(client->StartClient("127.0.0.1")) << shell.diag;
            bServed = request() == 0;
        } else if (firstOpen != idle.end() && (*firstOpen)->HasEnded(50)) {
            ++firstOpen;
        }
    }
    EXPECT_TRUE(bServed) << "the idle connections kept every place";
    EXPECT_TRUE(WaitUntil([&] { return std::all_of(idle.begin(), idle.end(), [](auto& pPeer) { return pPeer->HasEnded(0); }); },
                          5 * kFirstFrameTimeoutMs))
        << "an idle connection was never dropped";
    client->SendQuit();
}

// A client copy reads its device through the server whichever way it is
// asked to: the user's interrogation, the interrogation schedule, a poll.
// Its own driver never runs, and the device's parameters take the server's
// latest samples.
TEST_F(ClientServerTest, ClientReadsItsDeviceThroughTheServerHoweverItIsAsked)
{
    auto server = StartServerDoc();
    struct Case {
        const char* what;
        BOOL bManual;
        BOOL bPollEntry;
    };
    const Case cases[] = {
        {"user's interrogation", TRUE, FALSE},
        {"forced read through the scheduled entry", TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The client's device: the parameter caches are its driver's own,
        // with samples older than the server's.
        auto client = MakeDoc({});
        auto& parmSrc = *m_parmSrcs.back();
        parmSrc.SetLogMode(TRUE);
        for (int i = 0; i < 2; ++i) {
            parmSrc.addParmToExistingDataSrc(0x00010001, -1);
            parmSrc.GetParmData(i)->AppendSample(Sample(kStamp - 3600, 0, 1.0), TRUE);
        }
        parmSrc.calls.clear();
        ASSERT_TRUE(client->StartClient("127.0.0.1")) << shell.diag;
        client->m_nOperatingMode = CQuorixDoc::kModeClient;
        CInterogateDevContext context;
        context.m_pProjectDoc = client.get();
        context.m_bManual = c.bManual;
        CBaseDataSrc* pDataSrc = client->GetDataSrc(0);
        // Nothing is due but what the case asks for.
        pDataSrc->setSampleInterval(0);
        pDataSrc->setLogInterval(0);
        const BOOL bRead = c.bPollEntry ? pDataSrc->checkPollNLogData(&context) : pDataSrc->interrogateDevData(&context);
        EXPECT_TRUE(bRead) << shell.diag;
        EXPECT_EQ(parmSrc.calls, "") << "the client read the device itself";
        EXPECT_EQ(parmSrc.GetParmData(0)->GetSample(-1).GetTime().GetTime(), kStamp);
        EXPECT_DOUBLE_EQ(parmSrc.GetParmData(0)->GetSample(-1).GetValue(), 10.0);
        EXPECT_DOUBLE_EQ(parmSrc.GetParmData(1)->GetSample(-1).GetValue(), -100.0);
        client->SendQuit();
    }
}

// A client copy completes a frame as soon as it has connected, so the
// first-frame time-out does not drop it while it waits for its first
// ping: a silent connection made after it is dropped, and the client is
// still served, under its tag.
TEST_F(ClientServerTest, ClientCopyOutlastsTheFirstFrameTimeout)
{
    constexpr int kFirstFrameTimeoutMs = 300;
    auto doc = StartServerDoc();
    doc->GetServerData()->setClientFirstFrameTimeoutMs(kFirstFrameTimeoutMs);
    auto client = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
    ASSERT_TRUE(client->StartClient("127.0.0.1")) << shell.diag;
    ASSERT_TRUE(WaitUntil([&] { return doc->GetServerData()->getClientCount() == 1; }));
    CRawPeer silent(m_nPort, std::string());
    ASSERT_TRUE(silent.IsConnected());
    ASSERT_TRUE(silent.HasEnded(10 * kFirstFrameTimeoutMs)) << "the silent connection was not dropped";
    ASSERT_TRUE(WaitUntil([&] {
        doc->ReapClients();
        return doc->GetServerData()->getClientCount() == 1;
    }));
    ASSERT_NE(doc->GetServerData()->getClient(0), nullptr);
    EXPECT_EQ(doc->GetServerData()->getClient(0)->getName(), "localhost:000004D2");
    CTimeStampData samples[64];
    int nCount = 0;
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 0) << shell.diag;
    client->SendQuit();
}

// Bad frames cost only the connection that sends them, even in a burst of
// the address's whole share: connections served from the same address
// keep being answered, and a new one from there is served at once, before
// the tick has removed the ended ones.
TEST_F(ClientServerTest, BadFramesEndOnlyTheConnectionThatSendsThem)
{
    constexpr int kShare = qsckServerThreadData::kMaxClientsPerAddress;
    constexpr int kGood = 3;
    // The host's own loopback address: its name is found without asking
    // the resolver for every connection.
    const std::string from = "127.0.0.1";
    const std::string ping = Frame(std::string("000004D2PING") + '\0');
    const std::string pong = std::string("OK:PING") + '\0';
    enum class End { kByServer, kByClose, kByReset };
    struct Case {
        const char* what;
        std::string bytes;
        End end;
    };
    const Case cases[] = {
        {"frame longer than the server takes", "040000" + ping, End::kByServer},
        {"largest frame the header allows", "999999" + ping, End::kByServer},
        {"frame cut short by a close", ping + ping.substr(0, 9), End::kByClose},
        {"frame cut short by a reset", ping + ping.substr(0, 9), End::kByReset},
    };
    auto doc = StartServerDoc();
    std::vector<std::unique_ptr<CRawPeer>> good;
    for (int i = 0; i < kGood; ++i) {
        good.push_back(std::make_unique<CRawPeer>(m_nPort, ping, from));
        ASSERT_EQ(good.back()->ReadFrame(5000), pong);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < kShare; ++i) {
            CRawPeer bad(m_nPort, c.bytes, from);
            ASSERT_TRUE(bad.IsConnected());
            if (c.end == End::kByServer) {
                ASSERT_TRUE(bad.HasEnded(5000)) << i;
                continue;
            }
            // Its ping answered (or its connection refused), it stops
            // inside the next frame and goes.
            bad.ReadFrame(5000);
            if (c.end == End::kByReset)
                bad.Reset();
        }
        for (auto& peer : good) {
            ASSERT_TRUE(peer->Send(ping));
            EXPECT_EQ(peer->ReadFrame(5000), pong);
        }
        CRawPeer newcomer(m_nPort, ping, from);
        EXPECT_EQ(newcomer.ReadFrame(5000), pong) << "the address lost its places";
    }
}

// The server listens on the address the settings name, and a connection
// to another address of the machine is refused; with none named it listens
// on every interface. An address the machine does not have fails the
// start with a line that names it.
TEST_F(ClientServerTest, ServerListensOnTheAddressTheSettingsName)
{
    struct Case {
        const char* listen;
        std::vector<std::string> served;
        std::vector<std::string> refused;
    };
    const Case cases[] = {
        {"127.0.0.2", {"127.0.0.2"}, {"127.0.0.1", "127.0.0.3"}},
        {"localhost", {"127.0.0.1"}, {"127.0.0.2"}},
        {"", {"127.0.0.1", "127.0.0.2"}, {}},
    };
    CString& listenAddress = settings.Settings().GetAppProfile().m_strListenAddress;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listen);
        listenAddress = c.listen;
        auto doc = StartServerDoc();
        for (const std::string& address : c.served) {
            auto client = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
            ASSERT_TRUE(client->StartClient(address.c_str())) << address;
            CTimeStampData samples[64];
            int nCount = 0;
            EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 0) << address;
            client->SendQuit();
        }
        for (const std::string& address : c.refused) {
            CRawPeer peer(m_nPort, std::string(), std::string(), address);
            EXPECT_EQ(peer.ConnectError(), ECONNREFUSED) << address;
        }
    }

    listenAddress = "192.0.2.1";
    auto doc = MakeDoc({});
    shell.answers.push_back(IDYES);
    doc->OnOperatingModeServer();
    EXPECT_EQ(doc->GetOperatingMode(), CQuorixDoc::kModeStandalone);
    EXPECT_TRUE(shell.DiagHas("Cannot listen on TCP port " + std::to_string(m_nPort) + " of 192.0.2.1: ")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Fail to start server.")) << shell.diag;
    EXPECT_FALSE(doc->IsServerListening());
}

TEST_F(ClientServerTest, PortInUseFailsTheStartAndLeavesStandalone)
{
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(m_nPort));
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);

    auto doc = MakeDoc({});
    shell.answers.push_back(IDYES);
    doc->OnOperatingModeServer();
    EXPECT_EQ(doc->GetOperatingMode(), CQuorixDoc::kModeStandalone);
    EXPECT_TRUE(shell.DiagHas("Fail to start server.")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("Server started")) << shell.diag;
    EXPECT_FALSE(doc->IsServerListening());
    ::close(blocker);
}

// Freeing the serving document joins its threads, closes its clients'
// connections and stops answering from it: another server's clients then
// hear that no server document is there.
TEST_F(ClientServerTest, FreedServerDocumentStopsAnsweringAndClosesItsClients)
{
    auto first = StartServerDoc();
    const int nFirstPort = m_nPort;
    m_nPort = FreePort();
    settings.Settings().GetAppProfile().m_nPORTNUM = m_nPort;
    auto second = StartServerDoc();

    // The peer holds a connection to the second server while it is freed.
    std::string command = testpython::Command() + " " QUORIX_SOURCE_DIR "/tests/sim/cs_peer.py " + std::to_string(m_nPort) + " " +
                          Send(std::string("000004D2PING") + '\0') + " recv eof";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Its ping answered, the peer waits for the end of the connection.
    std::array<char, 4096> line{};
    std::string output;
    ASSERT_NE(std::fgets(line.data(), static_cast<int>(line.size()), pipe), nullptr);
    output += line.data();
    ASSERT_TRUE(WaitUntil([&] { return second->GetServerData()->getClientCount() == 1; }));
    second.reset();
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr)
        output += line.data();
    ::pclose(pipe);
    EXPECT_EQ(output, Reply(std::string("OK:PING") + '\0') + "\nEOF\n");

    m_nPort = nFirstPort;
    EXPECT_EQ(Peer({Send(std::string("000004D2DATA FROM DEVTYPE=0x00010042;UNIQUEID=1234") + '\0'), "recv"}),
              std::vector<std::string>{Reply(std::string("ERR:UNINIT SERVER") + '\0')});
}

// A restart keeps the clients already served and joins the old accept
// thread; after a stop, a connected client is still answered.
TEST_F(ClientServerTest, ServedClientOutlivesStopAndRestart)
{
    auto doc = StartServerDoc();
    const std::string output = Folder() + "/peer.txt";
    std::string command = testpython::Command() + " " QUORIX_SOURCE_DIR "/tests/sim/cs_peer.py " + std::to_string(m_nPort) + " " +
                          Send(std::string("000004D2PING") + '\0') + " recv wait " +
                          Send(std::string("000004D2PING") + '\0') + " recv >" + output;
    FILE* pipe = ::popen(command.c_str(), "w");
    ASSERT_NE(pipe, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return doc->GetServerData()->getClientCount() == 1; }));
    doc->StopServer();
    EXPECT_FALSE(doc->IsServerListening());
    ASSERT_TRUE(doc->StartServer());
    EXPECT_EQ(doc->GetServerData()->getClientCount(), 1);
    std::fputs("\n", pipe);
    std::fflush(pipe);
    ::pclose(pipe);
    const std::string ping = Reply(std::string("OK:PING") + '\0');
    EXPECT_EQ(RunLines("cat " + output), (std::vector<std::string>{ping, ping}));
    EXPECT_EQ(Peer({Send(std::string("000004D2PING") + '\0'), "recv"}),
              std::vector<std::string>{Reply(std::string("OK:PING") + '\0')});
}

// ---- Client side

TEST_F(ClientServerTest, ClientReadsTheServersLatestSamples)
{
    auto server = StartServerDoc();
    auto client = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
    ASSERT_TRUE(client->StartClient("127.0.0.1")) << shell.diag;
    CTimeStampData samples[64];
    int nCount = -1;
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 0) << shell.diag;
    ASSERT_EQ(nCount, 2);
    EXPECT_EQ(samples[0].GetTime().GetTime(), kStamp);
    EXPECT_EQ(samples[0].GetValue(), 10.0);
    EXPECT_EQ(samples[1].GetStatus(), 1u);
    EXPECT_EQ(samples[1].GetValue(), -100.0);

    // A device the server does not have is the reply's error, code 7.
    auto other = MakeDoc({}, 99);
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, other->GetDataSrc(0)), 7);
    EXPECT_TRUE(shell.DiagHas("ERR:BAD DEVUNIQUEID:99")) << shell.diag;
    client->SendQuit();
    EXPECT_FALSE(client->IsClientConnected());
}

struct AddressCase {
    const char* address;
    const char* diag;
};

TEST_F(ClientServerTest, ClientRefusesBadAddresses)
{
    const AddressCase cases[] = {
        {"", "Blank server IP address."},
        {"0.10.20.30", "Bad server IP address."},
        {"10.20.30.256", "Bad server IP address."},
    };
    auto client = MakeDoc({});
    for (const AddressCase& c : cases) {
        shell.diag.clear();
        EXPECT_FALSE(client->StartClient(c.address)) << c.address;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << c.address << ": " << shell.diag;
    }
}

// A server that accepts but never answers costs a bounded wait: code 6,
// the connection dropped; later requests only say the socket is closed.
TEST_F(ClientServerTest, SilentServerGivesCodeSixWithinTheReplyTimeout)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_nPort));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    auto client = MakeDoc({Sample(0, 0, 0)});
    ASSERT_TRUE(client->StartClient("127.0.0.1"));
    CTimeStampData samples[64];
    int nCount = 0;
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 6);
    EXPECT_TRUE(shell.DiagHas("ERROR - server has exited")) << shell.diag;
    EXPECT_FALSE(client->IsClientConnected());
    shell.diag.clear();
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 6);
    EXPECT_TRUE(shell.DiagHas("Socket has been closed.")) << shell.diag;
    EXPECT_EQ(client->GetOperatingMode(), CQuorixDoc::kModeStandalone);
    ::close(listener);
}

// The client mutex is held by another process's descriptor: the wait ends
// after its time-out and says so.
TEST_F(ClientServerTest, ClientMutexWaitIsBounded)
{
    const int other = ::open(CClientMutex::LockPath().c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    auto client = MakeDoc({});
    ASSERT_TRUE(client->OpenClientMutex());
    EXPECT_FALSE(client->WaitClientMutex(50));
    EXPECT_TRUE(shell.DiagHas("TIMEOUT for thread")) << shell.diag;
    ::flock(other, LOCK_UN);
    EXPECT_TRUE(client->WaitClientMutex(5000));
    client->ReleaseClientMutex();
    ::close(other);
}

// Replies the client must refuse, from a scripted server.
TEST_F(ClientServerTest, ClientCodesForBadReplies)
{
    struct Case {
        std::string reply;
        int code;
        int count;
    };
    const std::vector<Case> cases = {
        {"BAD CMD: X", 7, -1},
        {"OK:NUMPARM=0\r\n", 0, 0},
        {"OK:NUMPARM=65", 9, 65},
        {"OK:NUMPARM=2;0x4B3C2A10;0x00000000;0x41200000;0x4B3C2A10;0x00000001", 8, 2},
        {"OK:NUMPARM=1;0x4B3C2A10;zz;0x41200000\r\n", 8, 1},
    };
    for (const Case& c : cases) {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_nPort));
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
        std::thread server([&] {
            const int connection = ::accept(listener, nullptr, nullptr);
            char request[256];
            ::recv(connection, request, sizeof(request), 0);
            const std::string frame = Frame(c.reply + '\0');
            ::send(connection, frame.data(), frame.size(), MSG_NOSIGNAL);
            // The client's quit ends the conversation.
            ::recv(connection, request, sizeof(request), 0);
            ::close(connection);
        });
        auto client = MakeDoc({});
        ASSERT_TRUE(client->StartClient("127.0.0.1"));
        CTimeStampData samples[64];
        int nCount = -1;
        EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), c.code) << c.reply;
        EXPECT_EQ(nCount, c.count) << c.reply;
        if (c.code == 8 && c.count == 2) {
            EXPECT_EQ(samples[0].GetValue(), 10.0);
        }
        client->SendQuit();
        server.join();
        ::close(listener);
    }
}

// A reply longer than the client takes is code 6 and ends the connection;
// its body is not read as the next reply.
TEST_F(ClientServerTest, ReplyLongerThanTheClientTakesIsCodeSix)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_nPort));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::thread server([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        char request[256];
        ::recv(connection, request, sizeof(request), 0);
        // The body holds what would parse as a good reply frame.
        const std::string good = Frame("OK:NUMPARM=0\r\n" + std::string(1, '\0'));
        const std::string frame = Frame(good + std::string(20000, ' '));
        ::send(connection, frame.data(), frame.size(), MSG_NOSIGNAL);
        char rest[4096];
        while (::recv(connection, rest, sizeof(rest), 0) > 0) {
        }
        ::close(connection);
    });
    auto client = MakeDoc({});
    ASSERT_TRUE(client->StartClient("127.0.0.1"));
    CTimeStampData samples[64];
    int nCount = -1;
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 6);
    EXPECT_FALSE(client->IsClientConnected());
    server.join();
    ::close(listener);
}

// ---- Operating-mode commands

TEST_F(ClientServerTest, ModeCommandsSwitchBetweenServerClientAndStandalone)
{
    auto server = MakeDoc({Sample(kStamp, 0, 10.0)});
    shell.answers = {IDYES};
    server->OnOperatingModeServer();
    ASSERT_EQ(server->GetOperatingMode(), CQuorixDoc::kModeServer) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("----------->Server started<--------------"));

    // Client command in server mode, Yes, then Cancel in the dialog: the
    // server keeps running.
    shell.answers = {IDYES};
    server->OnOperatingModeClient();
    EXPECT_EQ(server->GetOperatingMode(), CQuorixDoc::kModeServer);
    EXPECT_TRUE(server->IsServerListening());

    auto client = MakeDoc({Sample(0, 0, 0)});
    client->m_strServerAddress = "127.0.0.1";
    ASSERT_TRUE(client->StartClient(client->m_strServerAddress));
    client->m_nOperatingMode = CQuorixDoc::kModeClient;
    shell.answers.clear();
    client->OnOperatingModeClient();
    EXPECT_TRUE(shell.Showed("Quorix is already running in client mode.")) << shell.diag;

    shell.answers = {IDYES};
    client->OnOperatingModeStandalone();
    EXPECT_EQ(client->GetOperatingMode(), CQuorixDoc::kModeStandalone);
    EXPECT_FALSE(client->IsClientConnected());

    shell.answers = {IDYES};
    server->OnOperatingModeStandalone();
    EXPECT_EQ(server->GetOperatingMode(), CQuorixDoc::kModeStandalone);
    EXPECT_FALSE(server->IsServerListening());
}

// The mode saved with the project starts again when it opens; a start that
// fails tells the user and leaves the project standalone.
TEST_F(ClientServerTest, SavedModeStartsAgainWhenTheProjectOpens)
{
    struct Case {
        const char* what;
        int savedMode;
        const char* address;
        bool portTaken;
        int openedMode;
        const char* box;
    };
    const Case cases[] = {
        {"server", CQuorixDoc::kModeServer, "", false, CQuorixDoc::kModeServer, nullptr},
        {"server, port taken", CQuorixDoc::kModeServer, "", true, CQuorixDoc::kModeStandalone, "Fail started server."},
        {"client, no server", CQuorixDoc::kModeClient, "127.0.0.1", false, CQuorixDoc::kModeStandalone,
         "Fail started client."},
        {"client without address", CQuorixDoc::kModeClient, "", false, CQuorixDoc::kModeStandalone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CQuorixDoc saved;
            saved.m_nOperatingMode = c.savedMode;
            saved.m_strServerAddress = c.address;
            ASSERT_TRUE(saved.OnSaveDocument(ProjectPath().c_str()));
        }
        int blocker = -1;
        if (c.portTaken) {
            blocker = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(m_nPort));
            ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            ASSERT_EQ(::listen(blocker, 1), 0);
        }
        shell.boxes.clear();
        CQuorixDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(ProjectPath().c_str())) << shell.diag;
        EXPECT_EQ(opened.GetOperatingMode(), c.openedMode);
        if (c.box != nullptr)
            EXPECT_TRUE(shell.Showed(c.box)) << shell.diag;
        else
            EXPECT_FALSE(shell.Showed("Fail started server.") || shell.Showed("Fail started client."));
        if (c.openedMode == CQuorixDoc::kModeServer) {
            EXPECT_EQ(Peer({Send(std::string("000004D2PING") + '\0'), "recv"}),
                      std::vector<std::string>{Reply(std::string("OK:PING") + '\0')});
        }
        if (blocker >= 0)
            ::close(blocker);
    }
}

class CCheckCmdUI : public CCmdUI {
public:
    void SetCheck(int nCheck) override { check = nCheck; }
    void Enable(BOOL bOn) override { enabled = bOn; }
    int check = -1;
    BOOL enabled = TRUE;
};

// The three items of File > Operating Mode reach the document by their
// command ids; the one of the current mode is checked, all are enabled.
TEST_F(ClientServerTest, OperatingModeItemsAreCheckedByMode)
{
    const UINT items[] = {CQuorixDoc::kCmdModeStandalone, CQuorixDoc::kCmdModeClient, CQuorixDoc::kCmdModeServer};
    auto doc = MakeDoc({});
    for (int nMode : {CQuorixDoc::kModeStandalone, CQuorixDoc::kModeClient, CQuorixDoc::kModeServer}) {
        doc->m_nOperatingMode = nMode;
        for (int i = 0; i < 3; ++i) {
            CCheckCmdUI ui;
            ui.m_nID = items[i];
            ASSERT_TRUE(doc->OnCmdMsg(items[i], CN_UPDATE_COMMAND_UI, &ui, nullptr)) << items[i];
            EXPECT_EQ(ui.check, i == nMode ? 1 : 0) << "mode " << nMode << ", item " << items[i];
            EXPECT_TRUE(ui.enabled);
        }
    }
    // The command itself: standalone already, only the note.
    doc->m_nOperatingMode = CQuorixDoc::kModeStandalone;
    ASSERT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdModeStandalone, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(shell.Showed("Quorix is already running in standlone mode."));
}

// A server on the test's port that answers the first request with the raw
// bytes and then waits for the client's quit.
class CRawReplyServer {
public:
    CRawReplyServer(int nPort, std::string bytes) : m_bytes(std::move(bytes))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(nPort));
        m_bListening = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::listen(m_listener, 1) == 0;
        m_thread = std::thread([this] {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            char request[256];
            ::recv(connection, request, sizeof(request), 0);
            ::send(connection, m_bytes.data(), m_bytes.size(), MSG_NOSIGNAL);
            ::recv(connection, request, sizeof(request), 0);
            ::close(connection);
        });
    }
    ~CRawReplyServer()
    {
        m_thread.join();
        ::close(m_listener);
    }
    bool IsListening() const { return m_bListening; }

private:
    std::string m_bytes;
    int m_listener = -1;
    bool m_bListening = false;
    std::thread m_thread;
};

// The header's leading digits are the length; a header without digits is
// an empty frame, which the client takes as the server gone.
TEST_F(ClientServerTest, ReplyHeaderIsReadByItsLeadingDigits)
{
    struct Case {
        std::string bytes;
        int code;
    };
    const Case cases[] = {
        {"00015XOK:NUMPARM=0\r\n" + std::string(1, '\0'), 0},
        {"000000", 6},
        {"ABCDEF", 6},
    };
    for (const Case& c : cases) {
        CRawReplyServer server(m_nPort, c.bytes);
        ASSERT_TRUE(server.IsListening());
        auto client = MakeDoc({});
        ASSERT_TRUE(client->StartClient("127.0.0.1"));
        CTimeStampData samples[64];
        int nCount = -1;
        EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), c.code) << c.bytes;
        client->SendQuit();
    }
}

// A server given by a dotted address that has no host name is reached by
// the address, and named by it in the client's messages.
TEST_F(ClientServerTest, ClientReachesAServerAddressWithoutHostName)
{
    auto server = StartServerDoc();
    auto client = MakeDoc({Sample(0, 0, 0), Sample(0, 0, 0)});
    ASSERT_TRUE(client->StartClient("127.0.0.2")) << shell.diag;
    EXPECT_STREQ(client->m_strServerName, "127.0.0.2");
    CTimeStampData samples[64];
    int nCount = -1;
    EXPECT_EQ(client->RequestDevDataByType(nCount, samples, 64, client->GetDataSrc(0)), 0) << shell.diag;
    EXPECT_EQ(nCount, 2);
    client->SendQuit();
}

} // namespace
