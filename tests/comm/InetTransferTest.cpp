// FTP address parsing, and the time-outs that end a transfer to a server
// that accepts a connection and then says nothing, or trickles its reply
// (tests/sim/hostile_http.py).

#include "comm/InetTransfer.h"

#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

TEST(InetTransferTest, FtpAddressesAreParsedOrRefused)
{
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"ftp://files.example.org/pub/data", true, "files.example.org", 0, "/pub/data"},
        {"files.example.org/pub", true, "files.example.org", 0, "/pub"},
        {"files.example.org", true, "files.example.org", 0, "/"},
        {"127.0.0.1:2121/up", true, "127.0.0.1", 2121, "/up"},
        {"http://files.example.org/pub", false, "", 0, ""},
        {"https://files.example.org/pub", false, "", 0, ""},
        {"ftp://", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        inet::FtpAddress address = inet::ParseFtpAddress(c.url);
        EXPECT_EQ(address.ok, c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.path, c.path);
    }
}

TEST(InetTransferTest, WebAddressesAreHttpOrHttpsWithAHost)
{
    EXPECT_TRUE(inet::IsWebAddress("http://127.0.0.1:8000/"));
    EXPECT_TRUE(inet::IsWebAddress("https://updates.example.org/quorix/"));
    EXPECT_FALSE(inet::IsWebAddress("ftp://updates.example.org/"));
    EXPECT_FALSE(inet::IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(inet::IsWebAddress("updates.example.org/"));
    EXPECT_FALSE(inet::IsWebAddress(""));
}

// A loopback port whose connections the kernel completes but nobody serves.
class SilentServer {
public:
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

TEST(InetTransferTest, ASilentServerEndsTheTransferAtItsTimeOut)
{
    SilentServer server;
    inet::TransferLimits limits{2, 1, 1};
    const std::string local = ::testing::TempDir() + "silent-upload.txt";
    FILE* file = std::fopen(local.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("data", file);
    std::fclose(file);

    inet::FtpUpload upload;
    upload.address = inet::ParseFtpAddress("127.0.0.1:" + std::to_string(server.Port()));
    upload.remoteName = "x.txt";
    upload.user = "u";
    upload.password = "p";
    upload.localPath = local;
    upload.limits = limits;
    auto start = std::chrono::steady_clock::now();
    inet::FtpOutcome ftp = inet::StoreFileByFtp(upload);
    EXPECT_EQ(ftp.status, inet::FtpStatus::ConnectFailed);

    inet::HttpOutcome http = inet::HttpGet(
        "http://127.0.0.1:" + std::to_string(server.Port()) + "/v.txt", [](const char*, std::size_t) { return true; }, {},
        limits);
    EXPECT_EQ(http.status, inet::HttpStatus::Failed);
    // Generous: the limits are seconds, the point is that the calls return.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

class TricklingServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/hostile_http.py",
                                   {"--mode", "trickle"}, error))
            << error;
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.TcpPort()) + "/data"; }

    CSimProcess m_server;
};

// A few bytes a second pass both the stall limit and the receive time-out;
// only the overall deadline ends the transfer, well before the server's own
// 40 s, and the server sees the client hang up.
TEST_F(TricklingServerTest, TheGetEndsAtItsOverallDeadline)
{
    inet::TransferLimits limits{5, 5, 2, 3};
    std::size_t received = 0;
    const auto start = std::chrono::steady_clock::now();
    const inet::HttpOutcome outcome = inet::HttpGet(
        Url(), [&received](const char*, std::size_t size) { received += size; return true; }, {}, limits);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(outcome.status, inet::HttpStatus::Failed);
    EXPECT_NE(outcome.errorText.find("timed out"), std::string::npos) << outcome.errorText;
    EXPECT_GT(received, 0u);
    EXPECT_TRUE(m_server.WaitEvent("client-gone", 30000));
}

TEST_F(TricklingServerTest, ThePostEndsAtThreeReceiveTimeOuts)
{
    inet::HttpPostRequest request;
    request.address = inet::ParseWebAddress(Url());
    request.objectPath = "post";
    request.body = "a=1";
    request.receiveTimeoutMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    const inet::HttpPostOutcome outcome = inet::HttpPostForm(request);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_FALSE(outcome.answered);
    EXPECT_EQ(outcome.errorCode, 28) << outcome.errorText;  // CURLE_OPERATION_TIMEDOUT
    EXPECT_TRUE(m_server.WaitEvent("REQUEST POST /post", 30000));
    EXPECT_TRUE(m_server.WaitEvent("client-gone", 30000));
}

} // namespace
