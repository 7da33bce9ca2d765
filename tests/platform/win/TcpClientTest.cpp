#include "platform/win/TcpClient.h"

#include "tests/platform/win/SocketTestPump.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TcpClientClock = std::chrono::steady_clock;

constexpr DWORD kTcpClientGenerousMs = 2000;
// How long a server session waits for the client before it gives up, so a
// failing test can never leave the server thread blocked.
constexpr int kSessionLimitMs = 5000;

long TcpClientElapsedMs(TcpClientClock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(TcpClientClock::now() - since).count());
}

bool WaitReadableFd(int fd, int timeoutMs)
{
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, timeoutMs) > 0;
}

// Receives until the client closes its side (or the session limit passes);
// returns everything received.
std::string ReadUntilEnd(int fd)
{
    std::string got;
    char chunk[4096];
    while (WaitReadableFd(fd, kSessionLimitMs)) {
        ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            break;
        got.append(chunk, static_cast<size_t>(n));
    }
    return got;
}

void SendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

// A listener on the loopback interface that serves one connection in a
// thread with the given session, then closes it.
class CLoopbackServer {
public:
    using Session = std::function<void(int fd)>;

    CLoopbackServer(int family, Session session, int receiveBuffer = 0)
    {
        m_listener = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0)
            return;
        if (receiveBuffer > 0)
            setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        if (!BindLoopback(family) || listen(m_listener, 1) != 0) {
            close(m_listener);
            m_listener = -1;
            return;
        }
        m_thread = std::thread([this, session] {
            if (!WaitReadableFd(m_listener, kSessionLimitMs))
                return;
            int connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            m_connection = connection;
            session(connection);
            m_connection = -1;
            close(connection);
        });
    }

    // Ends a session that still waits for the client: data the client left
    // unsent keeps its end of the connection from closing on its own.
    ~CLoopbackServer()
    {
        if (m_listener >= 0)
            shutdown(m_listener, SHUT_RDWR);
        int connection = m_connection;
        if (connection >= 0)
            shutdown(connection, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }

    bool IsListening() const { return m_listener >= 0; }
    int Port() const { return m_port; }

private:
    bool BindLoopback(int family)
    {
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            length = sizeof(*v6);
        } else {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof(*v4);
        }
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0)
            return false;
        if (getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                          : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        return true;
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_connection{-1};
    std::thread m_thread;
};

void Echo(int fd)
{
    char chunk[4096];
    while (WaitReadableFd(fd, kSessionLimitMs)) {
        ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return;
        SendAll(fd, std::string(chunk, static_cast<size_t>(n)));
    }
}

// Neither reads nor writes; returns once the client has closed its side.
void StaySilentUntilTheClientLeaves(int fd)
{
    pollfd watched{fd, POLLRDHUP, 0};
    poll(&watched, 1, kSessionLimitMs);
}

std::string TcpClientAllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Receives until count bytes came or the client reports something else.
std::string ReceiveBytes(CTcpClient& client, size_t count)
{
    std::string got;
    auto limit = TcpClientClock::now() + std::chrono::milliseconds(kTcpClientGenerousMs);
    while (got.size() < count && TcpClientClock::now() < limit) {
        char chunk[512];
        size_t received = 0;
        int result = client.Receive(chunk, sizeof(chunk), 200, received);
        got.append(chunk, received);
        if (result != TCP_SUCCESS && result != TCP_TIMEOUT)
            break;
    }
    return got;
}

// A port on which nothing listens: bound once, then released.
int UnusedPort()
{
    CLoopbackServer probe(AF_INET, [](int) {});
    return probe.Port();
}

TEST(TcpClient, EchoesEveryByteOverIpv4AndIpv6)
{
    struct Case {
        const char* host;
        int family;
    };
    // "localhost" goes through the resolver; when it lists ::1 before
    // 127.0.0.1 the IPv4-only server also shows that a refused address
    // moves on to the next one.
    const Case cases[] = {{"127.0.0.1", AF_INET}, {"localhost", AF_INET}, {"::1", AF_INET6}};
    const std::string bytes = TcpClientAllByteValues();
    for (const Case& endpoint : cases) {
        SCOPED_TRACE(endpoint.host);
        CLoopbackServer server(endpoint.family, Echo);
        if (!server.IsListening()) {
            ADD_FAILURE() << "no loopback listener for this address family";
            continue;
        }
        CTcpClient client;
        ASSERT_EQ(client.Connect(endpoint.host, server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();
        EXPECT_TRUE(client.IsConnected());
        ASSERT_EQ(client.SetNoDelay(TRUE), TCP_SUCCESS);
        int noDelay = 0;
        socklen_t length = sizeof(noDelay);
        getsockopt(client.GetHandle(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &length);
        EXPECT_NE(noDelay, 0);

        size_t sent = 0;
        ASSERT_EQ(client.Send(bytes.data(), bytes.size(), kTcpClientGenerousMs, &sent), TCP_SUCCESS) << client.GetLastErrorText();
        EXPECT_EQ(sent, bytes.size());
        EXPECT_EQ(ReceiveBytes(client, bytes.size()), bytes);
        EXPECT_FALSE(client.IsPeerClosed());
        client.Close();
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST(TcpClient, ReceiveTimesOutOnASilentPeerAndWaitsInThePump)
{
    CLoopbackServer server(AF_INET, StaySilentUntilTheClientLeaves);
    CTcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();
    CCountingPump pump;

    char buffer[16];
    size_t received = 99;
    auto start = TcpClientClock::now();
    EXPECT_EQ(client.Receive(buffer, sizeof(buffer), 150, received), TCP_TIMEOUT);
    EXPECT_EQ(received, 0u);
    EXPECT_GE(TcpClientElapsedMs(start), 150);
    EXPECT_GT(pump.Waits(), 0) << "the wait must go through the message pump";
    EXPECT_EQ(client.Receive(buffer, sizeof(buffer), 0, received), TCP_TIMEOUT);
    EXPECT_EQ(client.BytesAvailable(), 0);
}

TEST(TcpClient, BytesAvailableCountsWhatHasArrived)
{
    CLoopbackServer server(AF_INET, [](int fd) {
        SendAll(fd, "0123456789");
        StaySilentUntilTheClientLeaves(fd);
    });
    CTcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();
    auto limit = TcpClientClock::now() + std::chrono::milliseconds(kTcpClientGenerousMs);
    while (client.BytesAvailable() < 10 && TcpClientClock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(client.BytesAvailable(), 10);

    char buffer[4];
    size_t received = 0;
    ASSERT_EQ(client.Receive(buffer, sizeof(buffer), kTcpClientGenerousMs, received), TCP_SUCCESS);
    EXPECT_EQ(std::string(buffer, received), "0123") << "Receive takes at most the buffer's size";
    EXPECT_EQ(client.BytesAvailable(), 6);
}

TEST(TcpClient, PeerCloseIsReportedAfterItsLastBytes)
{
    CLoopbackServer server(AF_INET, [](int fd) { SendAll(fd, "bye"); });
    CTcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();

    EXPECT_EQ(ReceiveBytes(client, 3), "bye");
    char buffer[8];
    size_t received = 0;
    EXPECT_EQ(client.Receive(buffer, sizeof(buffer), kTcpClientGenerousMs, received), TCP_PEER_CLOSED);
    EXPECT_EQ(received, 0u);
    EXPECT_TRUE(client.IsPeerClosed());

    // Writing into a closed connection fails once the peer has refused it;
    // it must neither succeed for ever nor kill the process with SIGPIPE.
    int result = TCP_SUCCESS;
    auto limit = TcpClientClock::now() + std::chrono::milliseconds(kTcpClientGenerousMs);
    while (result == TCP_SUCCESS && TcpClientClock::now() < limit) {
        result = client.Send("ping", 4, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(result, TCP_PEER_CLOSED) << client.GetLastErrorText();
}

TEST(TcpClient, PeerCloseIsSeenWithoutReading)
{
    CLoopbackServer server(AF_INET, [](int) {});
    CTcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();
    auto limit = TcpClientClock::now() + std::chrono::milliseconds(kTcpClientGenerousMs);
    while (!client.IsPeerClosed() && TcpClientClock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(client.IsPeerClosed());
    EXPECT_TRUE(client.IsConnected()) << "the socket stays until the owner closes it";
}

TEST(TcpClient, ShutdownEndsSendingButKeepsReceiving)
{
    CLoopbackServer server(AF_INET, [](int fd) { SendAll(fd, "got " + std::to_string(ReadUntilEnd(fd).size())); });
    CTcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();
    ASSERT_EQ(client.Send("hello", 5, kTcpClientGenerousMs), TCP_SUCCESS);
    ASSERT_EQ(client.Shutdown(), TCP_SUCCESS) << client.GetLastErrorText();
    EXPECT_EQ(ReceiveBytes(client, 5), "got 5");
}

TEST(TcpClient, SendGivesUpWhenThePeerDoesNotRead)
{
    constexpr int kSmallBuffer = 4096;
    CLoopbackServer server(AF_INET, StaySilentUntilTheClientLeaves, kSmallBuffer);
    CTcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), kTcpClientGenerousMs), TCP_SUCCESS) << client.GetLastErrorText();
    setsockopt(client.GetHandle(), SOL_SOCKET, SO_SNDBUF, &kSmallBuffer, sizeof(kSmallBuffer));

    const std::string chunk(8 * 1024 * 1024, 's');
    size_t sent = 0;
    auto start = TcpClientClock::now();
    EXPECT_EQ(client.Send(chunk.data(), chunk.size(), 300, &sent), TCP_TIMEOUT);
    EXPECT_LT(sent, chunk.size());
    EXPECT_LT(TcpClientElapsedMs(start), 5000) << "a stuck send must end at its time-out";
    EXPECT_FALSE(client.GetLastErrorText().empty());
}

TEST(TcpClient, RefusedConnectionIsASystemErrorWithItsCode)
{
    CTcpClient client;
    EXPECT_EQ(client.Connect("127.0.0.1", UnusedPort(), kTcpClientGenerousMs), TCP_SYSTEM_ERROR);
    EXPECT_EQ(client.GetLastError(), ECONNREFUSED);
    EXPECT_NE(client.GetLastErrorText().find("127.0.0.1"), std::string::npos) << client.GetLastErrorText();
    EXPECT_FALSE(client.IsConnected());
}

TEST(TcpClient, ConnectGivesUpAtTheTimeout)
{
    // A listener that never accepts and has a full queue drops further
    // handshakes, so the connect can only end at its time-out.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        queued.push_back(filler);
    }

    CTcpClient client;
    auto start = TcpClientClock::now();
    EXPECT_EQ(client.Connect("127.0.0.1", port, 300), TCP_TIMEOUT) << client.GetLastErrorText();
    EXPECT_GE(TcpClientElapsedMs(start), 300);
    EXPECT_LT(TcpClientElapsedMs(start), 5000);
    EXPECT_FALSE(client.IsConnected());

    for (int fd : queued)
        close(fd);
    close(listener);
}

TEST(TcpClient, BadTargetsAndUnconnectedUseAreRefused)
{
    struct Case {
        const char* host;
        int port;
        int expected;
    };
    const Case cases[] = {
        {"no-such-host.invalid", 80, TCP_RESOLVE_FAILED},
        {"", 80, TCP_INVALID_PARAMETER},
        {"127.0.0.1", 0, TCP_INVALID_PARAMETER},
        {"127.0.0.1", 65536, TCP_INVALID_PARAMETER},
        {"999.1.1.1", 80, TCP_RESOLVE_FAILED},
    };
    for (const Case& target : cases) {
        SCOPED_TRACE(std::string(target.host) + ":" + std::to_string(target.port));
        CTcpClient client;
        EXPECT_EQ(client.Connect(target.host, target.port, 1000), target.expected);
        EXPECT_FALSE(client.GetLastErrorText().empty());
        EXPECT_FALSE(client.IsConnected());
    }

    CTcpClient idle;
    char buffer[4];
    size_t count = 0;
    EXPECT_EQ(idle.Send("x", 1, 10), TCP_NOT_CONNECTED);
    EXPECT_EQ(idle.Receive(buffer, sizeof(buffer), 10, count), TCP_NOT_CONNECTED);
    EXPECT_EQ(idle.BytesAvailable(), TCP_NOT_CONNECTED);
    EXPECT_EQ(idle.SetNoDelay(TRUE), TCP_NOT_CONNECTED);
    EXPECT_EQ(idle.Shutdown(), TCP_NOT_CONNECTED);
    EXPECT_TRUE(idle.IsPeerClosed());
}

} // namespace
