#include "shell/CDDEBusServer.h"

#include "services/CDDEMethodCall.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QHash>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QStringList>

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDDEObjectPath = "/DataService";
constexpr const char* kDDEInterface = "org.quorix.Quorix.DataService";
constexpr const char* kDDEBusNamePrefix = "org.quorix.";
constexpr const char* kErrorAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";

constexpr const char* kDDEIntrospection =
    "  <interface name=\"org.quorix.Quorix.DataService\">\n"
    "    <method name=\"Topics\"><arg direction=\"out\" type=\"as\"/></method>\n"
    "    <method name=\"Items\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg direction=\"out\" type=\"as\"/></method>\n"
    "    <method name=\"Formats\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg direction=\"out\" type=\"as\"/></method>\n"
    "    <method name=\"Request\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg name=\"item\" direction=\"in\" type=\"s\"/><arg direction=\"out\" type=\"s\"/></method>\n"
    "    <method name=\"Poke\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg name=\"item\" direction=\"in\" type=\"s\"/><arg name=\"value\" direction=\"in\" type=\"s\"/></method>\n"
    "    <method name=\"Execute\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg name=\"command\" direction=\"in\" type=\"s\"/></method>\n"
    "    <method name=\"AdviseStart\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg name=\"item\" direction=\"in\" type=\"s\"/></method>\n"
    "    <method name=\"AdviseStop\"><arg name=\"topic\" direction=\"in\" type=\"s\"/>"
    "<arg name=\"item\" direction=\"in\" type=\"s\"/></method>\n"
    "    <signal name=\"Advise\"><arg name=\"topic\" type=\"s\"/><arg name=\"item\" type=\"s\"/>"
    "<arg name=\"value\" type=\"s\"/></signal>\n"
    "  </interface>\n";

CString ToCString(const QString& text)
{
    return CString(text.toUtf8().toStdString());
}

QString FromBytes(const std::string& bytes)
{
    // Advised data carry their terminating NUL; the bus string does not.
    const size_t length = bytes.find('\0');
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length == std::string::npos ? bytes.size() : length));
}

// The callers' user ids are kept for this many bus connections; beyond
// that the cache starts again (a unique name is never given twice on a bus,
// so a kept id is never wrong, only possibly no longer needed).
constexpr int kMaxKnownCallers = 4096;

// All string arguments of a call together, in characters: a call larger
// than the largest value a transaction takes plus its names is refused
// before anything else is done with it.
qsizetype ArgumentChars(const QDBusMessage& message)
{
    qsizetype total = 0;
    for (const QVariant& arg : message.arguments()) {
        // The string shares the variant's data: nothing is copied.
        if (arg.typeId() == QMetaType::QString)
            total += arg.toString().size();
    }
    return total;
}

// libdbus stops reading a connection while the messages it has received
// and not yet let go hold more bytes than its limit (63 MB by default), and
// starts again from the thread that lets the last of them go. Qt can turn
// its socket notifier back on only from the connection's own thread, so a
// single call larger than the limit, let go in the GUI thread, left the
// service deaf for good. With the limit above the largest message the bus
// protocol allows (128 MiB), one call never reaches it. The function is
// libdbus's own, loaded with Qt D-Bus; its header is not needed for it.
constexpr long kReceivedBytesLimit = 1024L * 1024L * 1024L;

void RaiseReceivedBytesLimit(const QDBusConnection& bus)
{
    using SetLimit = void (*)(void* connection, long size);
    static const auto setLimit =
        reinterpret_cast<SetLimit>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    if (setLimit != nullptr && bus.internalPointer() != nullptr)
        setLimit(bus.internalPointer(), kReceivedBytesLimit);
}

QString BusConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("quorix-data-service-%1").arg(++count);
}

QString BusNameOf(const CString& serviceName)
{
    QString name = QString::fromLatin1(kDDEBusNamePrefix);
    for (char ch : std::string(serviceName.GetString())) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        name += plain ? QChar(ch) : QChar('_');
    }
    return name;
}

} // namespace

class CDDEBusServer::CBusTransport : public CDDETransport, public QDBusVirtualObject {
public:
    explicit CBusTransport(CDDEServer& server) : m_server(server), m_connectionName(BusConnectionName()) {}
    ~CBusTransport() override { UnregisterService(); }

    BOOL RegisterService(const CString& serviceName) override;
    void UnregisterService() override;
    void SendAdvise(const CString& client, const CString& topic, const CString& item,
                    const std::string& data) override;

    QString introspect(const QString& /*path*/) const override { return QString::fromLatin1(kDDEIntrospection); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void AnswerCaller(const QDBusMessage& call, bool bSameUser);
    void AskCallerUser(const QString& caller);
    void CallerUserKnown(const QString& caller, bool bKnown, uint uid);
    QDBusMessage Answer(const QDBusMessage& call);
    void WatchClient(const QString& client);

    CDDEServer& m_server;
    QString m_connectionName;
    QString m_busName;
    bool m_bConnected = false;
    std::unique_ptr<QDBusServiceWatcher> m_pWatcher;
    // The user id of each caller met, asked of the bus once per caller and
    // without waiting, and the calls that wait for that answer.
    QHash<QString, uint> m_callerUids;
    QHash<QString, std::vector<QDBusMessage>> m_waitingCalls;
    std::unique_ptr<QObject> m_pPendingAsks;
};

BOOL CDDEBusServer::CBusTransport::RegisterService(const CString& serviceName)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return FALSE;
    // A connection of its own, to the address of this moment: a later
    // server (or a test's new bus) never reuses a connection to a bus gone.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), m_connectionName);
    m_bConnected = true;
    if (!bus.isConnected() || bus.interface() == nullptr) {
        UnregisterService();
        return FALSE;
    }
    RaiseReceivedBytesLimit(bus);
    if (!bus.registerVirtualObject(QString::fromLatin1(kDDEObjectPath), this)) {
        UnregisterService();
        return FALSE;
    }
    m_busName = BusNameOf(serviceName);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        m_busName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_busName.clear();
        UnregisterService();
        return FALSE;
    }
    m_pWatcher = std::make_unique<QDBusServiceWatcher>();
    m_pWatcher->setConnection(bus);
    m_pWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(m_pWatcher.get(), &QDBusServiceWatcher::serviceUnregistered, [this](const QString& client) {
        m_pWatcher->removeWatchedService(client);
        m_server.ClientDisconnect(ToCString(client));
    });
    return TRUE;
}

void CDDEBusServer::CBusTransport::UnregisterService()
{
    if (!m_bConnected)
        return;
    m_pWatcher.reset();
    m_pPendingAsks.reset();
    m_waitingCalls.clear();
    m_callerUids.clear();
    QDBusConnection bus(m_connectionName);
    if (bus.isConnected()) {
        if (!m_busName.isEmpty() && bus.interface() != nullptr)
            bus.interface()->unregisterService(m_busName);
        bus.unregisterObject(QString::fromLatin1(kDDEObjectPath));
    }
    m_busName.clear();
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_bConnected = false;
}

void CDDEBusServer::CBusTransport::SendAdvise(const CString& client, const CString& topic, const CString& item,
                                              const std::string& data)
{
    QDBusConnection bus(m_connectionName);
    QDBusMessage signal = QDBusMessage::createTargetedSignal(QString::fromUtf8(client.GetString()),
                                                             QString::fromLatin1(kDDEObjectPath),
                                                             QString::fromLatin1(kDDEInterface), "Advise");
    signal << QString::fromUtf8(topic.GetString()) << QString::fromUtf8(item.GetString()) << FromBytes(data);
    bus.send(signal);
}

bool CDDEBusServer::CBusTransport::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    if (!message.interface().isEmpty() && message.interface() != QString::fromLatin1(kDDEInterface))
        return false;
    // Size first: a huge call is answered and let go at once, before any
    // round trip to the bus, which could not even be read while the call's
    // bytes fill what the connection may hold.
    if (ArgumentChars(message) > kMaxCallChars) {
        QDBusConnection(connection).send(message.createErrorReply(
            CDDEMethodCall::kErrorTooLarge, QStringLiteral("A call holds at most %1 characters.").arg(kMaxCallChars)));
        return true;
    }
    const QString caller = message.service();
    const auto known = m_callerUids.constFind(caller);
    if (known != m_callerUids.constEnd()) {
        AnswerCaller(message, known.value() == static_cast<uint>(::getuid()));
        return true;
    }
    std::vector<QDBusMessage>& waiting = m_waitingCalls[caller];
    waiting.push_back(message);
    if (waiting.size() == 1)
        AskCallerUser(caller);
    return true;
}

void CDDEBusServer::CBusTransport::AnswerCaller(const QDBusMessage& call, bool bSameUser)
{
    QDBusConnection bus(m_connectionName);
    if (!bSameUser)
        bus.send(call.createErrorReply(kErrorAccessDenied, "The data service answers its own user only."));
    else
        bus.send(Answer(call));
}

void CDDEBusServer::CBusTransport::AskCallerUser(const QString& caller)
{
    QDBusConnection bus(m_connectionName);
    if (bus.interface() == nullptr) {
        CallerUserKnown(caller, false, 0);
        return;
    }
    if (!m_pPendingAsks)
        m_pPendingAsks = std::make_unique<QObject>();
    auto* pAsk = new QDBusPendingCallWatcher(bus.interface()->asyncCall("GetConnectionUnixUser", caller),
                                             m_pPendingAsks.get());
    QObject::connect(pAsk, &QDBusPendingCallWatcher::finished, m_pPendingAsks.get(),
                     [this, caller](QDBusPendingCallWatcher* pFinished) {
                         const QDBusPendingReply<uint> uid = *pFinished;
                         pFinished->deleteLater();
                         CallerUserKnown(caller, uid.isValid(), uid.isValid() ? uid.value() : 0);
                     });
}

void CDDEBusServer::CBusTransport::CallerUserKnown(const QString& caller, bool bKnown, uint uid)
{
    if (bKnown) {
        if (m_callerUids.size() >= kMaxKnownCallers)
            m_callerUids.clear();
        m_callerUids.insert(caller, uid);
    }
    // A caller whose user the bus cannot tell (it has left) is refused.
    const bool bSameUser = bKnown && uid == static_cast<uint>(::getuid());
    const std::vector<QDBusMessage> calls = m_waitingCalls.take(caller);
    for (const QDBusMessage& call : calls)
        AnswerCaller(call, bSameUser);
}

// The call's arguments as the bus carries them (UTF-8), answered by the
// service's own rules; a client that starts a link is watched, so that its
// links end when it leaves the bus.
QDBusMessage CDDEBusServer::CBusTransport::Answer(const QDBusMessage& call)
{
    std::vector<std::string> args;
    for (const QVariant& arg : call.arguments())
        args.push_back(arg.toString().toUtf8().toStdString());
    const DDEMethodAnswer answer = CDDEMethodCall::Answer(m_server, call.service().toUtf8().toStdString(),
                                                          call.member().toUtf8().toStdString(),
                                                          call.signature().toUtf8().toStdString(), args);
    switch (answer.kind) {
    case DDEMethodAnswer::ERROR:
        return call.createErrorReply(QString::fromUtf8(answer.error), QString::fromUtf8(answer.text));
    case DDEMethodAnswer::TEXT:
        return call.createReply(QString::fromUtf8(answer.text));
    case DDEMethodAnswer::NAMES: {
        QStringList names;
        for (const std::string& name : answer.names)
            names << QString::fromUtf8(name);
        return call.createReply(QVariant(names));
    }
    default:
        if (call.member() == QLatin1String("AdviseStart"))
            WatchClient(call.service());
        return call.createReply();
    }
}

void CDDEBusServer::CBusTransport::WatchClient(const QString& client)
{
    if (m_pWatcher != nullptr && !m_pWatcher->watchedServices().contains(client))
        m_pWatcher->addWatchedService(client);
}

CDDEBusServer::CDDEBusServer() : m_pBus(std::make_unique<CBusTransport>(*this))
{
    SetTransport(m_pBus.get());
}

CDDEBusServer::~CDDEBusServer()
{
    // The transport goes before the base: the service leaves the bus now.
    Shutdown();
}

std::unique_ptr<CDDEServer> CDDEBusServer::Start(LPCTSTR serviceName)
{
    auto pServer = std::make_unique<CDDEBusServer>();
    if (!pServer->Create(serviceName, 0, nullptr))
        return nullptr;
    return pServer;
}
