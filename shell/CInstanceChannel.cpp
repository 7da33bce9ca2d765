#include "shell/CInstanceChannel.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/ProgramFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>

#include <cstring>

namespace {

constexpr char kMagic[4] = {'Q', 'R', 'X', 'C'};
constexpr int kHeaderBytes = 12;
constexpr char kAccepted = 'A';
constexpr char kRefused = 'R';
// How long a second copy tries to reach the first before it starts on its own.
constexpr int kConnectTimeoutMs = 2000;

quint32 ReadUint32(const char* p)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

void AppendUint32(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void LogRefusal(const char* reason)
{
    CString text;
    text.Format("Refused a message from another copy of the program: %s.", reason);
    GetLogFile().Log(text);
}

} // namespace

// One peer's message as it arrives.
struct CInstanceChannel::Connection {
    QPointer<QLocalSocket> socket;
    QByteArray bytes;
    QTimer deadline;
    bool finished = false;
};

CInstanceChannel::CInstanceChannel(Receiver receiver, uid_t ownerUid)
    : m_receiver(std::move(receiver)), m_ownerUid(ownerUid)
{
}

CInstanceChannel::~CInstanceChannel() = default;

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
    QLocalSocket probe;
    probe.connectToServer(QString::fromUtf8(name.GetString()));
    return probe.waitForConnected(kConnectTimeoutMs) ? TRUE : FALSE;
}

BOOL CInstanceChannel::Listen(const CString& name)
{
    if (name.IsEmpty() || IsListening())
        return FALSE;
    const QString path = QString::fromUtf8(name.GetString());
    if (IsAnswering(name))
        return FALSE;
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        CString text;
        text.Format("Cannot listen for other copies of the program at %s: %s", name.GetString(),
                    server->errorString().toUtf8().constData());
        GetLogFile().Log(text);
        return FALSE;
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { OnNewConnection(); });
    m_server = std::move(server);
    m_strName = name;
    return TRUE;
}

BOOL CInstanceChannel::IsListening() const
{
    return m_server != nullptr && m_server->isListening() ? TRUE : FALSE;
}

bool CInstanceChannel::IsPeerOwner(QLocalSocket& socket) const
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    const int fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return false;
    return peer.uid == m_ownerUid;
}

void CInstanceChannel::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsPeerOwner(*socket)) {
            LogRefusal("the peer runs as another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The connection lives as long as its socket.
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->deadline.setSingleShot(true);
        QObject::connect(&connection->deadline, &QTimer::timeout, socket, [this, connection] {
            LogRefusal("the message did not arrive in time");
            Finish(*connection, kRefused);
        });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, connection] { OnReadable(*connection); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [connection] {
            if (!connection->finished)
                LogRefusal("the peer left before its message was whole");
            connection->finished = true;
            connection->deadline.stop();
        });
        connection->deadline.start(kReadTimeoutMs);
        if (socket->bytesAvailable() > 0)
            OnReadable(*connection);
    }
}

void CInstanceChannel::OnReadable(Connection& connection)
{
    if (connection.finished || connection.socket == nullptr)
        return;
    connection.bytes += connection.socket->readAll();
    const QByteArray& bytes = connection.bytes;
    if (bytes.size() >= static_cast<qsizetype>(sizeof kMagic) && std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) {
        LogRefusal("it is not a message of this program");
        Finish(connection, kRefused);
        return;
    }
    if (bytes.size() < kHeaderBytes)
        return;
    const quint32 dwData = ReadUint32(bytes.constData() + 4);
    const quint32 cbData = ReadUint32(bytes.constData() + 8);
    if (cbData > kMaxDataBytes) {
        LogRefusal("its data is too large");
        Finish(connection, kRefused);
        return;
    }
    const qsizetype whole = kHeaderBytes + static_cast<qsizetype>(cbData);
    if (bytes.size() < whole)
        return;
    if (bytes.size() > whole) {
        LogRefusal("more follows its data");
        Finish(connection, kRefused);
        return;
    }
    QByteArray data = bytes.mid(kHeaderBytes);
    COPYDATASTRUCT message;
    message.dwData = dwData;
    message.cbData = cbData;
    message.lpData = data.data();
    const BOOL bTaken = m_receiver ? m_receiver(message) : FALSE;
    Finish(connection, bTaken ? kAccepted : kRefused);
}

void CInstanceChannel::Finish(Connection& connection, char answer)
{
    connection.finished = true;
    connection.deadline.stop();
    QLocalSocket* socket = connection.socket;
    if (socket == nullptr)
        return;
    socket->write(&answer, 1);
    socket->flush();
    socket->disconnectFromServer();
}

BOOL CInstanceChannel::Send(const CString& name, ULONG_PTR dwData, const void* pData, DWORD cbData)
{
    if (name.IsEmpty() || cbData > kMaxDataBytes || (pData == nullptr && cbData > 0) || dwData > 0xFFFFFFFFu)
        return FALSE;
    QByteArray message(kMagic, sizeof kMagic);
    AppendUint32(message, static_cast<quint32>(dwData));
    AppendUint32(message, cbData);
    message.append(static_cast<const char*>(pData), static_cast<qsizetype>(cbData));

    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(name.GetString()));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return FALSE;
    socket.write(message);
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0 && clock.elapsed() < kAnswerTimeoutMs) {
        if (!socket.waitForBytesWritten(static_cast<int>(kAnswerTimeoutMs - clock.elapsed())))
            break;
    }
    while (socket.bytesAvailable() < 1 && clock.elapsed() < kAnswerTimeoutMs) {
        if (!socket.waitForReadyRead(static_cast<int>(kAnswerTimeoutMs - clock.elapsed())))
            break;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAccepted ? TRUE : FALSE;
}

BOOL CInstanceChannel::HandOverFile(const CString& name, const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    // The other copy does not share this one's current folder.
    const QByteArray absolute = QFileInfo(QString::fromUtf8(path.GetString())).absoluteFilePath().toUtf8();
    return Send(name, kCopyDataOpenFile, absolute.constData(), static_cast<DWORD>(absolute.size()));
}
