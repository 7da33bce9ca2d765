#pragma once
// The program's data service offered on the user's D-Bus session bus: the
// bus name "org.quorix." + the service name ("org.quorix.Quorix"), one object
// "/DataService" with the interface "org.quorix.Quorix.DataService":
//
//   Topics() -> as                 "System", then the device topics
//   Items(s topic) -> as           the topic's items
//   Formats(s topic) -> as         the topic's formats ("TEXT")
//   Request(s topic, s item) -> s  the item's value
//   Poke(s topic, s item, s value) the value, until the next update
//   Execute(s topic, s command)
//   AdviseStart(s topic, s item), AdviseStop(s topic, s item)
//   signal Advise(s topic, s item, s value), sent to each linked client
//
// An unknown topic or item, or a refused transaction, is answered with a
// D-Bus error (org.quorix.Quorix.Error.UnknownTopic, .UnknownItem,
// .Refused, .TooLarge); callers of another user are refused
// (org.freedesktop.DBus.Error.AccessDenied); the bus is asked each caller's
// user once, without waiting for it. A client's links end when it
// leaves the bus. Without a session bus, or when another program holds the
// name, there is no service: Start gives null.

#include "services/CDDEMethodCall.h"
#include "services/CQPRDDEServer.h"

#include <memory>

class CDDEBusServer : public CQPRDDEServer {
public:
    CDDEBusServer();
    ~CDDEBusServer() override;

    // A created server on the bus named by DBUS_SESSION_BUS_ADDRESS, or
    // null when there is none or the name is taken.
    static std::unique_ptr<CDDEServer> Start(LPCTSTR serviceName);

    // Pokes and commands larger than this are refused whole.
    static constexpr int kMaxValueBytes = CDDEMethodCall::kMaxValueBytes;
    // A call whose strings hold more characters than this together (the
    // largest value with room for its topic and item names) is refused with
    // .TooLarge before anything else is done with it, the caller's check
    // included.
    static constexpr int kMaxCallChars = kMaxValueBytes + 8192;

private:
    class CBusTransport;
    std::unique_ptr<CBusTransport> m_pBus;
};
