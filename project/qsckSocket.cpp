// Blocking IPv4 TCP sockets and the six-digit length framing of client and
// server mode.

#include "project/qsckSocket.h"

#include "project/qsckHostInfo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds left before the deadline for poll: -1 waits forever.
int PollTimeout(long long deadlineMs)
{
    if (deadlineMs < 0)
        return -1;
    const long long left = deadlineMs - NowMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

// 1 readable or writable, 0 the deadline passed, -1 poll failed.
int WaitFor(int fd, short events, long long deadlineMs)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int rc = ::poll(&entry, 1, PollTimeout(deadlineMs));
        if (rc > 0)
            return 1;
        if (rc == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

// The body length the header announces: its leading decimal digits, 0 when
// it starts with none.
int ParseHeader(const char* header)
{
    int nLength = 0;
    for (int i = 0; i < qsckTcpSocket::kHeaderLength && header[i] >= '0' && header[i] <= '9'; ++i)
        nLength = nLength * 10 + (header[i] - '0');
    return nLength;
}

} // namespace

// ---- qsckException

qsckException::qsckException(unsigned int nErrorCode, int nLine, const char* message, const char* file)
    : m_nErrorCode(nErrorCode), m_nLine(nLine), m_strMessage(message != nullptr ? message : ""),
      m_strFile(file != nullptr ? file : "")
{
    if (nErrorCode != 0) {
        m_strMessage += std::strerror(static_cast<int>(nErrorCode));
    }
}

// The report goes to a trace that writes nothing: socket failures reach
// callers as return values only.
void qsckException::report() const {}

// ---- qsckSocket

qsckSocket::qsckSocket(int nPort) : m_nPort(nPort) {}

qsckSocket::~qsckSocket()
{
    closeSocket();
}

void qsckSocket::closeSocket()
{
    if (m_nSocket >= 0)
        ::close(m_nSocket);
    m_nSocket = -1;
    m_nPort = 0;
}

void qsckSocket::shutdownSocket()
{
    if (m_nSocket >= 0)
        ::shutdown(m_nSocket, SHUT_RDWR);
}

void qsckSocket::Fail(const char* prefix, int nLine)
{
    m_nLastError = errno;
    qsckException(static_cast<unsigned int>(m_nLastError), nLine, prefix, __FILE__).report();
}

bool qsckSocket::setReuseAddrOption(bool bOn)
{
    const int value = bOn ? 1 : 0;
    if (::setsockopt(m_nSocket, SOL_SOCKET, SO_REUSEADDR, &value, sizeof(value)) != 0) {
        Fail("REUSEADDR option:", __LINE__);
        return false;
    }
    return true;
}

int qsckSocket::IntOption(int nOption, const char* prefix)
{
    int value = 0;
    socklen_t length = sizeof(value);
    if (::getsockopt(m_nSocket, SOL_SOCKET, nOption, &value, &length) != 0) {
        Fail(prefix, __LINE__);
        return 0;
    }
    return value;
}

int qsckSocket::getDebugOption()
{
    return IntOption(SO_DEBUG, "get DEBUG option:");
}

int qsckSocket::getReuseAddrOption()
{
    return IntOption(SO_REUSEADDR, "get REUSEADDR option:");
}

int qsckSocket::getKeepAliveOption()
{
    return IntOption(SO_KEEPALIVE, "get KEEPALIVE option:");
}

bool qsckSocket::getLingerOnOff()
{
    linger value{};
    socklen_t length = sizeof(value);
    if (::getsockopt(m_nSocket, SOL_SOCKET, SO_LINGER, &value, &length) != 0) {
        Fail("get LINGER option:", __LINE__);
        return false;
    }
    return value.l_onoff == 1;
}

int qsckSocket::getLingerSeconds()
{
    linger value{};
    socklen_t length = sizeof(value);
    if (::getsockopt(m_nSocket, SOL_SOCKET, SO_LINGER, &value, &length) != 0) {
        Fail("get LINGER option:", __LINE__);
        return 0;
    }
    return value.l_linger;
}

int qsckSocket::getSendBufSize()
{
    return IntOption(SO_SNDBUF, "get SNDBUF option:");
}

int qsckSocket::getReceiveBufSize()
{
    return IntOption(SO_RCVBUF, "get RCVBUF option:");
}

// ---- qsckTcpSocket

qsckTcpSocket::qsckTcpSocket(int nPort) : qsckSocket(nPort)
{
    m_nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_nSocket < 0)
        Fail("", __LINE__);
}

qsckTcpSocket::qsckTcpSocket(AcceptedTag, int nSocket) : qsckSocket(0)
{
    m_nSocket = nSocket;
}

bool qsckTcpSocket::setLocalAddress(const char* address)
{
    if (address == nullptr || *address == '\0') {
        m_nLocalAddress = htonl(INADDR_ANY);
        return true;
    }
    sockaddr_in local{};
    if (!qsckHostInfo(address, qsckHostInfo::kByName).getAddress(local))
        return false;
    m_nLocalAddress = local.sin_addr.s_addr;
    return true;
}

bool qsckTcpSocket::bindSocket()
{
    if (!isOpen())
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = m_nLocalAddress;
    local.sin_port = htons(static_cast<uint16_t>(m_nPort));
    if (::bind(m_nSocket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        Fail("error calling bind(): \n", __LINE__);
        return false;
    }
    return true;
}

bool qsckTcpSocket::listenToClient(int nBacklog)
{
    if (!isOpen())
        return false;
    if (::listen(m_nSocket, nBacklog) != 0) {
        Fail("error calling listen():\n", __LINE__);
        return false;
    }
    return true;
}

bool qsckTcpSocket::connectToServer(const char* address, int nKind, int timeoutMs)
{
    if (!isOpen())
        return false;
    const qsckHostInfo host(address, nKind);
    sockaddr_in remote{};
    if (!host.getAddress(remote))
        return false;
    remote.sin_port = htons(static_cast<uint16_t>(m_nPort));

    // The connect runs non-blocking so that it can be bounded; the socket
    // is blocking again afterwards.
    const int flags = ::fcntl(m_nSocket, F_GETFL);
    ::fcntl(m_nSocket, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(m_nSocket, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote));
    if (rc != 0 && errno == EINPROGRESS) {
        const long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
        if (WaitFor(m_nSocket, POLLOUT, deadline) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            ::getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &error, &length);
            errno = error;
            rc = error == 0 ? 0 : -1;
        } else {
            errno = ETIMEDOUT;
        }
    }
    ::fcntl(m_nSocket, F_SETFL, flags);
    if (rc != 0) {
        Fail("error calling connect():\n", __LINE__);
        return false;
    }
    return true;
}

std::unique_ptr<qsckTcpSocket> qsckTcpSocket::acceptClient()
{
    if (!isOpen())
        return nullptr;
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    int nConnection;
    do {
        nConnection = ::accept4(m_nSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    } while (nConnection < 0 && errno == EINTR);
    if (nConnection < 0) {
        Fail("error calling accept(): \n", __LINE__);
        return nullptr;
    }
    std::unique_ptr<qsckTcpSocket> pConnection(new qsckTcpSocket(AcceptedTag{}, nConnection));
    pConnection->m_strPeerAddress = qsckHostInfo::AddressOfPeer(peer);
    pConnection->m_nPeerAddress = peer.sin_addr.s_addr;
    return pConnection;
}

std::string qsckTcpSocket::lookUpPeerName() const
{
    if (m_strPeerAddress.empty())
        return std::string();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = m_nPeerAddress;
    return qsckHostInfo::NameOfPeer(peer);
}

bool qsckTcpSocket::SendAll(const char* bytes, std::size_t nLength)
{
    std::size_t nDone = 0;
    while (nDone < nLength) {
        // MSG_NOSIGNAL: a peer that has gone is an error here, not a signal
        // that ends the program.
        const ssize_t nSent = ::send(m_nSocket, bytes + nDone, nLength - nDone, MSG_NOSIGNAL);
        if (nSent < 0 && errno == EINTR)
            continue;
        if (nSent <= 0) {
            Fail("error calling send():\n", __LINE__);
            return false;
        }
        nDone += static_cast<std::size_t>(nSent);
    }
    return true;
}

int qsckTcpSocket::sendMessage(const void* bytes, std::size_t nLength)
{
    if (!isOpen() || nLength > kMaxBody)
        return -1;
    std::vector<char> frame(kHeaderLength + 1 + nLength);
    std::snprintf(frame.data(), kHeaderLength + 1, "%06d", static_cast<int>(nLength));
    if (nLength > 0)
        std::memcpy(frame.data() + kHeaderLength, bytes, nLength);
    // A frame goes out whole: a short send would leave the peer reading the
    // next frame's header inside this body.
    if (!SendAll(frame.data(), kHeaderLength + nLength))
        return -1;
    return static_cast<int>(kHeaderLength + nLength);
}

int qsckTcpSocket::ReceiveExactly(char* buffer, std::size_t nCount, int timeoutMs, long long deadlineMs)
{
    std::size_t nDone = 0;
    while (nDone < nCount) {
        if (timeoutMs >= 0) {
            const int ready = WaitFor(m_nSocket, POLLIN, deadlineMs);
            if (ready == 0)
                return kRecvTimeout;
            if (ready < 0) {
                Fail("error calling recv():\n", __LINE__);
                return kRecvError;
            }
        }
        const ssize_t nRead = ::recv(m_nSocket, buffer + nDone, nCount - nDone, 0);
        if (nRead == 0)
            return kRecvClosed;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            Fail("error calling recv():\n", __LINE__);
            return errno == ECONNRESET ? kRecvReset : kRecvError;
        }
        nDone += static_cast<std::size_t>(nRead);
    }
    return 0;
}

int qsckTcpSocket::receiveMessage(void* buffer, std::size_t nSize, int timeoutMs)
{
    if (!isOpen())
        return kRecvError;
    const long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    if (nSize > 0)
        std::memset(buffer, 0, nSize);
    char header[kHeaderLength + 1] = {};
    int rc = ReceiveExactly(header, kHeaderLength, timeoutMs, deadline);
    if (rc != 0)
        return rc;
    const int nLength = ParseHeader(header);
    if (static_cast<std::size_t>(nLength) > nSize)
        return kRecvTooLong;
    rc = ReceiveExactly(static_cast<char*>(buffer), static_cast<std::size_t>(nLength), timeoutMs, deadline);
    return rc != 0 ? rc : nLength;
}
