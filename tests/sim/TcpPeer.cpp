#include "tests/sim/TcpPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kSendLimit = std::chrono::seconds(5);

int MsLeft(Clock::time_point limit)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd watched{fd, events, 0};
    return poll(&watched, 1, timeoutMs) > 0;
}

} // namespace

CTcpPeer::~CTcpPeer()
{
    CloseConnection();
    StopListening();
}

bool CTcpPeer::Listen(std::string& error)
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        error = "cannot make a socket";
        return false;
    }
    int reuse = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, 4) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = "cannot listen on the loopback interface";
        StopListening();
        return false;
    }
    m_port = ntohs(address.sin_port);
    return true;
}

bool CTcpPeer::Accept(int timeoutMs)
{
    if (m_listener < 0 || !WaitFor(m_listener, POLLIN, timeoutMs))
        return false;
    CloseConnection();
    m_connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return m_connection >= 0;
}

bool CTcpPeer::Send(const std::string& bytes)
{
    size_t done = 0;
    auto limit = Clock::now() + kSendLimit;
    while (done < bytes.size()) {
        ssize_t n = send(m_connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (MsLeft(limit) == 0)
            return false;
        WaitFor(m_connection, POLLOUT, 50);
    }
    return true;
}

std::string CTcpPeer::Read(size_t count, int timeoutMs)
{
    std::string got;
    auto limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        char chunk[4096];
        size_t want = count - got.size() < sizeof(chunk) ? count - got.size() : sizeof(chunk);
        ssize_t n = recv(m_connection, chunk, want, 0);
        if (n > 0) {
            got.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        int left = MsLeft(limit);
        if (left == 0)
            break;
        WaitFor(m_connection, POLLIN, left);
    }
    return got;
}

bool CTcpPeer::WaitEndOfStream(int timeoutMs)
{
    auto limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        char chunk[4096];
        ssize_t n = recv(m_connection, chunk, sizeof(chunk), 0);
        if (n == 0)
            return true;
        if (n > 0)
            continue;
        if (errno != EAGAIN && errno != EINTR)
            return true;
        int left = MsLeft(limit);
        if (left == 0)
            return false;
        WaitFor(m_connection, POLLIN, left);
    }
}

void CTcpPeer::CloseConnection(bool reset)
{
    if (m_connection < 0)
        return;
    if (reset) {
        linger abort{1, 0};
        setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    }
    close(m_connection);
    m_connection = -1;
}

void CTcpPeer::StopListening()
{
    if (m_listener < 0)
        return;
    close(m_listener);
    m_listener = -1;
}
