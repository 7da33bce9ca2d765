#include "platform/win/TcpClient.h"

#include "platform/win/SocketWait.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// Numeric addresses first, so that a dotted address is never sent to a name
// server; then the resolver, IPv4 and IPv6 alike.
int Resolve(const std::string& host, int port, AddressList& list)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    const std::string service = std::to_string(port);
    addrinfo* found = nullptr;
    int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (result == EAI_NONAME) {
        hints.ai_flags = AI_NUMERICSERV;
        result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    }
    if (result == 0)
        list.reset(found);
    return result;
}

bool IsConnectionLost(int error)
{
    return error == ECONNRESET || error == EPIPE || error == ECONNABORTED || error == ETIMEDOUT;
}

} // namespace

CTcpClient::~CTcpClient()
{
    Close();
}

int CTcpClient::Fail(int code, int error, const std::string& text)
{
    m_lastError = error;
    m_lastErrorText = text;
    return code;
}

int CTcpClient::FailSystem(int code, const std::string& action, int error)
{
    return Fail(code, error, action + " " + m_peerName + ": " + std::strerror(error));
}

int CTcpClient::FailNotConnected()
{
    return Fail(TCP_NOT_CONNECTED, ENOTCONN, "the TCP link is not connected");
}

int CTcpClient::ConnectAddress(const addrinfo& address, const CWaitDeadline& deadline)
{
    int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0)
        return FailSystem(TCP_SYSTEM_ERROR, "create a socket for");
    int started = connect(fd, address.ai_addr, address.ai_addrlen);
    if (started != 0 && errno != EINPROGRESS) {
        int error = errno;
        close(fd);
        return FailSystem(TCP_SYSTEM_ERROR, "connect to", error);
    }
    if (started != 0 && !WaitWritable(fd, deadline)) {
        close(fd);
        return FailSystem(TCP_TIMEOUT, "connect to", ETIMEDOUT);
    }
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0) {
        close(fd);
        return FailSystem(TCP_SYSTEM_ERROR, "connect to", error);
    }
    m_fd = fd;
    return TCP_SUCCESS;
}

int CTcpClient::Connect(const std::string& host, int port, DWORD timeoutMs)
{
    Close();
    m_peerName = host + ":" + std::to_string(port);
    if (host.empty())
        return Fail(TCP_INVALID_PARAMETER, EINVAL, "no host to connect to");
    if (port < kLowestPort || port > kHighestPort)
        return Fail(TCP_INVALID_PARAMETER, EINVAL, "TCP port " + std::to_string(port) + " is not 1 to 65535");

    CWaitDeadline deadline(timeoutMs);
    AddressList addresses;
    int resolved = Resolve(host, port, addresses);
    if (resolved != 0) {
        std::string reason = resolved == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(resolved);
        return Fail(TCP_RESOLVE_FAILED, resolved, "find the address of " + host + ": " + reason);
    }
    int result = TCP_RESOLVE_FAILED;
    for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
        result = ConnectAddress(*address, deadline);
        if (result == TCP_SUCCESS || result == TCP_TIMEOUT)
            break;
    }
    m_peerClosed = false;
    return result;
}

int CTcpClient::Send(const void* data, size_t count, DWORD timeoutMs, size_t* sent)
{
    size_t done = 0;
    if (sent != nullptr)
        *sent = 0;
    if (!IsConnected())
        return FailNotConnected();
    if (data == nullptr && count > 0)
        return Fail(TCP_INVALID_PARAMETER, EINVAL, "no data to send");
    const BYTE* bytes = static_cast<const BYTE*>(data);
    CWaitDeadline deadline(timeoutMs);
    int result = TCP_SUCCESS;
    while (done < count) {
        // MSG_NOSIGNAL: a closed peer is an error code here, not a SIGPIPE.
        ssize_t taken = send(m_fd, bytes + done, count - done, MSG_NOSIGNAL);
        ++m_nSendCalls;
        if (taken > 0) {
            done += static_cast<size_t>(taken);
            continue;
        }
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0 && errno != EAGAIN) {
            int error = errno;
            if (IsConnectionLost(error))
                m_peerClosed = true;
            result = FailSystem(IsConnectionLost(error) ? TCP_PEER_CLOSED : TCP_SYSTEM_ERROR, "send to", error);
            break;
        }
        if (!WaitWritable(m_fd, deadline)) {
            result = FailSystem(TCP_TIMEOUT, "send to", ETIMEDOUT);
            break;
        }
    }
    if (sent != nullptr)
        *sent = done;
    return result;
}

int CTcpClient::Receive(void* buffer, size_t maxCount, DWORD timeoutMs, size_t& received)
{
    received = 0;
    if (!IsConnected())
        return FailNotConnected();
    if (buffer == nullptr || maxCount == 0)
        return Fail(TCP_INVALID_PARAMETER, EINVAL, "no buffer to receive into");
    CWaitDeadline deadline(timeoutMs);
    for (;;) {
        ssize_t got = recv(m_fd, buffer, maxCount, 0);
        if (got > 0) {
            received = static_cast<size_t>(got);
            return TCP_SUCCESS;
        }
        if (got == 0) {
            m_peerClosed = true;
            return Fail(TCP_PEER_CLOSED, 0, m_peerName + " closed the connection");
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            int error = errno;
            if (IsConnectionLost(error))
                m_peerClosed = true;
            return FailSystem(IsConnectionLost(error) ? TCP_PEER_CLOSED : TCP_SYSTEM_ERROR, "receive from", error);
        }
        if (deadline.HasExpired())
            return Fail(TCP_TIMEOUT, ETIMEDOUT, "no data from " + m_peerName + " in time");
        WaitReadable(m_fd, deadline);
    }
}

int CTcpClient::BytesAvailable()
{
    if (!IsConnected())
        return FailNotConnected();
    int waiting = 0;
    if (ioctl(m_fd, FIONREAD, &waiting) != 0)
        return FailSystem(TCP_SYSTEM_ERROR, "count input from");
    return waiting;
}

BOOL CTcpClient::IsPeerClosed()
{
    if (!IsConnected() || m_peerClosed)
        return TRUE;
    pollfd watched{m_fd, POLLIN | POLLRDHUP, 0};
    if (poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        m_peerClosed = true;
    return m_peerClosed ? TRUE : FALSE;
}

int CTcpClient::SetNoDelay(BOOL on)
{
    if (!IsConnected())
        return FailNotConnected();
    int value = on ? 1 : 0;
    if (setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) != 0)
        return FailSystem(TCP_SYSTEM_ERROR, "set TCP_NODELAY for");
    return TCP_SUCCESS;
}

int CTcpClient::Shutdown()
{
    if (!IsConnected())
        return FailNotConnected();
    if (shutdown(m_fd, SHUT_WR) != 0)
        return FailSystem(errno == ENOTCONN ? TCP_PEER_CLOSED : TCP_SYSTEM_ERROR, "shut down sending to");
    return TCP_SUCCESS;
}

void CTcpClient::Close()
{
    if (m_fd < 0)
        return;
    close(m_fd);
    m_fd = -1;
    m_peerClosed = false;
}
