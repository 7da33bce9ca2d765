#include "shell/CDDEBusServer.h"

#include "services/CDDEMethodCall.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QStringList>

#include <atomic>
#include <unistd.h>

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
    bool IsSameUser(const QDBusMessage& message) const;
    QDBusMessage Answer(const QDBusMessage& call);
    void WatchClient(const QString& client);

    CDDEServer& m_server;
    QString m_connectionName;
    QString m_busName;
    bool m_bConnected = false;
    std::unique_ptr<QDBusServiceWatcher> m_pWatcher;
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

bool CDDEBusServer::CBusTransport::IsSameUser(const QDBusMessage& message) const
{
    QDBusConnection bus(m_connectionName);
    if (bus.interface() == nullptr)
        return false;
    const QDBusReply<uint> uid = bus.interface()->serviceUid(message.service());
    return uid.isValid() && uid.value() == static_cast<uint>(::getuid());
}

bool CDDEBusServer::CBusTransport::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    if (!message.interface().isEmpty() && message.interface() != QString::fromLatin1(kDDEInterface))
        return false;
    QDBusMessage reply;
    if (!IsSameUser(message))
        reply = message.createErrorReply(kErrorAccessDenied, "The data service answers its own user only.");
    else
        reply = Answer(message);
    QDBusConnection(connection).send(reply);
    return true;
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
