#include "shell/CDDEBusServer.h"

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
constexpr const char* kErrorUnknownTopic = "org.quorix.Quorix.Error.UnknownTopic";
constexpr const char* kErrorUnknownItem = "org.quorix.Quorix.Error.UnknownItem";
constexpr const char* kErrorRefused = "org.quorix.Quorix.Error.Refused";
constexpr const char* kErrorTooLarge = "org.quorix.Quorix.Error.TooLarge";
constexpr const char* kErrorAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* kErrorUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";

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

// The method's string arguments, by the signature it must have.
struct DDEMethod {
    const char* name;
    const char* signature;
};
constexpr DDEMethod kDDEMethods[] = {{"Topics", ""},      {"Items", "s"},         {"Formats", "s"},
                                     {"Request", "ss"},   {"Poke", "sss"},        {"Execute", "ss"},
                                     {"AdviseStart", "ss"}, {"AdviseStop", "ss"}};

CString ToCString(const QString& text)
{
    return CString(text.toUtf8().toStdString());
}

QString FromBytes(const std::string& bytes)
{
    // Replies carry their terminating NUL; the bus string does not.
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
    QDBusMessage AnswerTopicNames(const QDBusMessage& call, const QString& topic, bool bFormats);
    QDBusMessage AnswerRequest(const QDBusMessage& call, const QString& topic, const QString& item);
    QDBusMessage AnswerPoke(const QDBusMessage& call, const QString& topic, const QString& item,
                            const QString& value);
    QDBusMessage AnswerExecute(const QDBusMessage& call, const QString& topic, const QString& command);
    QDBusMessage AnswerAdvise(const QDBusMessage& call, const QString& topic, const QString& item, bool bStart);
    // An error for a missing topic or item; an empty message when both exist.
    QDBusMessage CheckNames(const QDBusMessage& call, const QString& topic, const QString* pItem);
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
            kErrorTooLarge, QStringLiteral("A call holds at most %1 characters.").arg(kMaxCallChars)));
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

QDBusMessage CDDEBusServer::CBusTransport::Answer(const QDBusMessage& call)
{
    const QString member = call.member();
    const QString signature = call.signature();
    for (const DDEMethod& method : kDDEMethods) {
        if (member != QLatin1String(method.name))
            continue;
        if (signature != QLatin1String(method.signature))
            break;
        const QList<QVariant> args = call.arguments();
        const auto arg = [&args](int i) { return args.value(i).toString(); };
        if (member == "Topics")
            return AnswerTopicNames(call, QString(), false);
        if (member == "Items" || member == "Formats")
            return AnswerTopicNames(call, arg(0), member == "Formats");
        if (member == "Request")
            return AnswerRequest(call, arg(0), arg(1));
        if (member == "Poke")
            return AnswerPoke(call, arg(0), arg(1), arg(2));
        if (member == "Execute")
            return AnswerExecute(call, arg(0), arg(1));
        return AnswerAdvise(call, arg(0), arg(1), member == "AdviseStart");
    }
    return call.createErrorReply(kErrorUnknownMethod,
                                 QStringLiteral("No method %1(%2) in the data service.").arg(member, signature));
}

QDBusMessage CDDEBusServer::CBusTransport::CheckNames(const QDBusMessage& call, const QString& topic,
                                                      const QString* pItem)
{
    CDDETopic* pTopic = m_server.FindTopic(ToCString(topic));
    if (pTopic == nullptr)
        return call.createErrorReply(kErrorUnknownTopic, QStringLiteral("No topic '%1'.").arg(topic));
    if (pItem != nullptr && pTopic->FindItem(ToCString(*pItem)) == nullptr)
        return call.createErrorReply(kErrorUnknownItem,
                                     QStringLiteral("No item '%1' in topic '%2'.").arg(*pItem, topic));
    return QDBusMessage();
}

QDBusMessage CDDEBusServer::CBusTransport::AnswerTopicNames(const QDBusMessage& call, const QString& topic,
                                                            bool bFormats)
{
    QStringList names;
    if (topic.isNull() && !bFormats) {
        for (CDDETopic* pTopic : m_server.GetTopics())
            names << QString::fromUtf8(pTopic->GetName().GetString());
        return call.createReply(QVariant(names));
    }
    QDBusMessage error = CheckNames(call, topic, nullptr);
    if (error.type() == QDBusMessage::ErrorMessage)
        return error;
    if (bFormats) {
        std::string data;
        m_server.ClientRequest(ToCString(call.service()), CF_TEXT, ToCString(topic), "Formats", data);
        names = FromBytes(data).split('\t', Qt::SkipEmptyParts);
    } else {
        for (CDDEItem* pItem : m_server.FindTopic(ToCString(topic))->GetItems())
            names << QString::fromUtf8(pItem->GetName().GetString());
    }
    return call.createReply(QVariant(names));
}

QDBusMessage CDDEBusServer::CBusTransport::AnswerRequest(const QDBusMessage& call, const QString& topic,
                                                         const QString& item)
{
    QDBusMessage error = CheckNames(call, topic, &item);
    if (error.type() == QDBusMessage::ErrorMessage)
        return error;
    std::string data;
    if (!m_server.ClientRequest(ToCString(call.service()), CF_TEXT, ToCString(topic), ToCString(item), data))
        return call.createErrorReply(kErrorRefused, QStringLiteral("'%1|%2' gives no data.").arg(topic, item));
    return call.createReply(FromBytes(data));
}

QDBusMessage CDDEBusServer::CBusTransport::AnswerPoke(const QDBusMessage& call, const QString& topic,
                                                      const QString& item, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > kMaxValueBytes)
        return call.createErrorReply(kErrorTooLarge, QStringLiteral("A poke holds at most %1 bytes; this one %2.")
                                                         .arg(kMaxValueBytes)
                                                         .arg(bytes.size()));
    QDBusMessage error = CheckNames(call, topic, &item);
    if (error.type() == QDBusMessage::ErrorMessage)
        return error;
    if (!m_server.ClientPoke(ToCString(call.service()), CF_TEXT, ToCString(topic), ToCString(item), bytes.constData(),
                             static_cast<DWORD>(bytes.size())))
        return call.createErrorReply(kErrorRefused, QStringLiteral("'%1|%2' takes no poke.").arg(topic, item));
    return call.createReply();
}

QDBusMessage CDDEBusServer::CBusTransport::AnswerExecute(const QDBusMessage& call, const QString& topic,
                                                         const QString& command)
{
    const QByteArray bytes = command.toUtf8();
    if (bytes.size() > kMaxValueBytes)
        return call.createErrorReply(kErrorTooLarge,
                                     QStringLiteral("A command holds at most %1 bytes.").arg(kMaxValueBytes));
    QDBusMessage error = CheckNames(call, topic, nullptr);
    if (error.type() == QDBusMessage::ErrorMessage)
        return error;
    // The command goes with its NUL, as a DDE execute carries it.
    if (!m_server.ClientExecute(ToCString(call.service()), ToCString(topic), bytes.constData(),
                                static_cast<DWORD>(bytes.size() + 1)))
        return call.createErrorReply(kErrorRefused, QStringLiteral("Topic '%1' takes no commands.").arg(topic));
    return call.createReply();
}

QDBusMessage CDDEBusServer::CBusTransport::AnswerAdvise(const QDBusMessage& call, const QString& topic,
                                                        const QString& item, bool bStart)
{
    QDBusMessage error = CheckNames(call, topic, &item);
    if (error.type() == QDBusMessage::ErrorMessage)
        return error;
    const CString client = ToCString(call.service());
    if (!bStart) {
        if (!m_server.ClientAdviseStop(client, ToCString(topic), ToCString(item)))
            return call.createErrorReply(kErrorRefused, QStringLiteral("No link on '%1|%2'.").arg(topic, item));
        return call.createReply();
    }
    if (!m_server.ClientAdviseStart(client, CF_TEXT, ToCString(topic), ToCString(item)))
        return call.createErrorReply(kErrorRefused, QStringLiteral("'%1|%2' cannot be linked.").arg(topic, item));
    WatchClient(call.service());
    return call.createReply();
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
