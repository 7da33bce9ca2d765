#include "shell/CInstanceChannel.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/CopyDataMessage.h"
#include "platform/win/ProgramFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
// How long a second copy tries to reach the first before it starts on its own.
constexpr int kConnectTimeoutMs = 2000;

using Clock = std::chrono::steady_clock;

void LogRefusal(const char* reason)
{
    CString text;
    text.Format("Refused a message from another copy of the program: %s.", reason);
    GetLogFile().Log(text);
}

// A descriptor closed when it goes.
class CSocketFd {
public:
    explicit CSocketFd(int fd = -1) : m_fd(fd) {}
    ~CSocketFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CSocketFd(const CSocketFd&) = delete;
    CSocketFd& operator=(const CSocketFd&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The socket address of a path; false when the path does not fit in one.
bool MakeAddress(const CString& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const auto length = static_cast<size_t>(name.GetLength());
    if (length == 0 || length >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.GetString(), length);
    return true;
}

// Waits until the socket is ready for the events; false at the deadline or
// on an error.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{fd, events, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(left));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Connects to the listener at name, waiting at most timeoutMs while its
// queue is full; the connected (non-blocking) socket, or -1.
int ConnectWithin(const CString& name, int timeoutMs)
{
    sockaddr_un address{};
    if (!MakeAddress(name, address))
        return -1;
    CSocketFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0)
        return -1;
    // A blocking connect to a local socket waits for room in the listener's
    // queue for at most the send timeout.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int result = 0;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0 || ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) | O_NONBLOCK) != 0)
        return -1;
    return fd.Release();
}

// Writes all the bytes before the deadline.
bool WriteAll(int fd, const char* bytes, size_t count, Clock::time_point deadline)
{
    while (count > 0) {
        const ssize_t written = ::send(fd, bytes, count, MSG_NOSIGNAL);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// One peer's message as it arrives.
struct CInstanceChannel::Connection {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray bytes;
    QTimer deadline;
    bool finished = false;
};

CInstanceChannel::CInstanceChannel(Receiver receiver, uid_t ownerUid)
    : m_receiver(std::move(receiver)), m_ownerUid(ownerUid)
{
}

CInstanceChannel::~CInstanceChannel()
{
    for (const auto& connection : m_connections)
        Close(*connection);
    m_listenNotifier.reset();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        // The socket file goes with the listener, as a copy that ends
        // cleanly leaves none behind.
        ::unlink(m_strName.GetString());
    }
}

CString CInstanceChannel::NameForProgramFolder(const CString& programFolder)
{
    const QByteArray folder(programFolder.GetString(), programFolder.GetLength());
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    // Qt makes the runtime folder the user's own (mode 0700) when it has to
    // create it, and refuses one that another user owns.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = QDir(runtime).filePath(QStringLiteral("Korvane-Quorix-") + QString::fromLatin1(digest));
    return CString(path.toUtf8().constData());
}

CString CInstanceChannel::DefaultName()
{
    return NameForProgramFolder(CString(GetProgramFolder().c_str()));
}

BOOL CInstanceChannel::IsAnswering(const CString& name)
{
    // A socket file that nobody answers is left from a copy that ended
    // without closing it.
    const CSocketFd probe(ConnectWithin(name, kConnectTimeoutMs));
    return probe.Get() >= 0 ? TRUE : FALSE;
}

BOOL CInstanceChannel::Listen(const CString& name)
{
    if (name.IsEmpty() || IsListening())
        return FALSE;
    if (IsAnswering(name))
        return FALSE;
    auto fail = [&name](const char* step) {
        CString text;
        text.Format("Cannot listen for other copies of the program at %s: %s: %s", name.GetString(), step,
                    std::strerror(errno));
        GetLogFile().Log(text);
        return FALSE;
    };
    sockaddr_un address{};
    if (!MakeAddress(name, address)) {
        errno = ENAMETOOLONG;
        return fail("the name");
    }
    CSocketFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.Get() < 0)
        return fail("socket");
    ::unlink(name.GetString()); // the socket file of a copy that is gone
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail("bind");
    // Only the user may reach the socket (the runtime folder is the user's
    // alone too); a peer that still gets there is refused by its user
    // (IsPeerOwner).
    if (::chmod(name.GetString(), S_IRWXU) != 0 || ::listen(fd.Get(), 8) != 0) {
        const int error = errno;
        ::unlink(name.GetString());
        errno = error;
        return fail("listen");
    }
    m_listenFd = fd.Release();
    m_listenNotifier = std::make_unique<QSocketNotifier>(m_listenFd, QSocketNotifier::Read);
    QObject::connect(m_listenNotifier.get(), &QSocketNotifier::activated, m_listenNotifier.get(),
                     [this] { OnNewConnection(); });
    m_strName = name;
    return TRUE;
}

BOOL CInstanceChannel::IsListening() const
{
    return m_listenFd >= 0 ? TRUE : FALSE;
}

bool CInstanceChannel::IsPeerOwner(int fd) const
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return false;
    return peer.uid == m_ownerUid;
}

void CInstanceChannel::OnNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none left (EAGAIN), or the peer already gave up
        }
        if (!IsPeerOwner(fd)) {
            LogRefusal("the peer runs as another user");
            ::close(fd);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connection->deadline.setSingleShot(true);
        // The handlers hold the connection weakly: it lives in m_connections
        // until it is closed.
        const std::weak_ptr<Connection> weak = connection;
        QObject::connect(&connection->deadline, &QTimer::timeout, &connection->deadline, [this, weak] {
            if (const auto held = weak.lock()) {
                LogRefusal("the message did not arrive in time");
                Finish(*held, kRefused);
            }
        });
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated, connection->notifier.get(),
                         [this, weak] {
                             if (const auto held = weak.lock())
                                 OnReadable(held);
                         });
        connection->deadline.start(kReadTimeoutMs);
        m_connections.push_back(connection);
    }
}

void CInstanceChannel::OnReadable(const std::shared_ptr<Connection>& held)
{
    Connection& connection = *held;
    if (connection.finished)
        return;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection.bytes.append(chunk, static_cast<qsizetype>(n));
            if (connection.bytes.size() > static_cast<qsizetype>(copydata::kMaxUsefulBytes))
                break; // too much either way: judged below
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // The peer closed (or the line failed) before the message was whole.
        LogRefusal("the peer left before its message was whole");
        Close(connection);
        return;
    }
    const QByteArray& bytes = connection.bytes;
    const copydata::SJudgement judgement =
        copydata::Judge(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (judgement.verdict == copydata::EVerdict::Incomplete)
        return;
    if (judgement.verdict != copydata::EVerdict::Whole) {
        LogRefusal(copydata::RefusalReason(judgement.verdict));
        Finish(connection, kRefused);
        return;
    }
    QByteArray data = bytes.mid(static_cast<qsizetype>(copydata::kHeaderBytes));
    COPYDATASTRUCT message;
    message.dwData = judgement.dwData;
    message.cbData = judgement.cbData;
    message.lpData = data.data();
    const BOOL bTaken = m_receiver ? m_receiver(message) : FALSE;
    Finish(connection, bTaken ? kAccepted : kRefused);
}

void CInstanceChannel::Finish(Connection& connection, char answer)
{
    if (connection.fd >= 0)
        WriteAll(connection.fd, &answer, 1, Clock::now() + std::chrono::milliseconds(kReadTimeoutMs));
    Close(connection);
}

void CInstanceChannel::Close(Connection& connection)
{
    connection.finished = true;
    connection.deadline.stop();
    // Not deleted here: this may run in its own signal.
    if (connection.notifier)
        connection.notifier->setEnabled(false);
    if (connection.fd >= 0) {
        ::shutdown(connection.fd, SHUT_RDWR);
        ::close(connection.fd);
        connection.fd = -1;
    }
    // Dropped from the list once the event that closed it has returned.
    QTimer::singleShot(0, m_listenNotifier.get(), [this, target = &connection] {
        m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                           [target](const auto& held) { return held.get() == target; }),
                            m_connections.end());
    });
}

BOOL CInstanceChannel::Send(const CString& name, ULONG_PTR dwData, const void* pData, DWORD cbData)
{
    if (name.IsEmpty() || cbData > kMaxDataBytes || (pData == nullptr && cbData > 0) || dwData > 0xFFFFFFFFu)
        return FALSE;
    const std::string message = copydata::Encode(static_cast<std::uint32_t>(dwData), pData, cbData);

    const CSocketFd fd(ConnectWithin(name, kConnectTimeoutMs));
    if (fd.Get() < 0)
        return FALSE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    if (!WriteAll(fd.Get(), message.data(), message.size(), deadline))
        return FALSE;
    for (;;) {
        char answer = 0;
        const ssize_t n = ::recv(fd.Get(), &answer, 1, 0);
        if (n == 1)
            return answer == kAccepted ? TRUE : FALSE;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd.Get(), POLLIN, deadline))
            continue;
        return FALSE;
    }
}

BOOL CInstanceChannel::HandOverFile(const CString& name, const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    // The other copy does not share this one's current folder.
    const QByteArray absolute = QFileInfo(QString::fromUtf8(path.GetString())).absoluteFilePath().toUtf8();
    return Send(name, kCopyDataOpenFile, absolute.constData(), static_cast<DWORD>(absolute.size()));
}
