#pragma once
// The data service's methods as the bus offers them (see shell's
// CDDEBusServer), answered without the bus: a call's method name, argument
// signature and string arguments (UTF-8, as the bus carries them) become
// the server's transactions, and their outcome the method's answer or one
// of the service's errors:
//
//   Topics() -> as                 "System", then the device topics
//   Items(s topic) -> as           the topic's items
//   Formats(s topic) -> as         the topic's formats ("TEXT")
//   Request(s topic, s item) -> s  the item's value
//   Poke(s topic, s item, s value) the value, until the next update
//   Execute(s topic, s command)
//   AdviseStart(s topic, s item), AdviseStop(s topic, s item)

#include <string>
#include <vector>

class CDDEServer;

struct DDEMethodAnswer {
    enum Kind { NOTHING, TEXT, NAMES, ERROR };
    Kind kind = NOTHING;
    // ERROR: the error's bus name.
    std::string error;
    // TEXT: Request's value, up to its first NUL; ERROR: the message.
    std::string text;
    // NAMES: the topics, items or formats.
    std::vector<std::string> names;
};

class CDDEMethodCall {
public:
    // Pokes and commands larger than this are refused whole.
    static constexpr int kMaxValueBytes = 65536;

    static constexpr const char* kErrorUnknownTopic = "org.quorix.Quorix.Error.UnknownTopic";
    static constexpr const char* kErrorUnknownItem = "org.quorix.Quorix.Error.UnknownItem";
    static constexpr const char* kErrorRefused = "org.quorix.Quorix.Error.Refused";
    static constexpr const char* kErrorTooLarge = "org.quorix.Quorix.Error.TooLarge";
    static constexpr const char* kErrorUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";

    // The answer of the server to the client's call.
    static DDEMethodAnswer Answer(CDDEServer& server, const std::string& client, const std::string& member,
                                  const std::string& signature, const std::vector<std::string>& args);
};
