#include "services/CDDEMethodCall.h"

#include "services/CDDEItem.h"
#include "services/CDDEServer.h"
#include "services/CDDETopic.h"

#include <algorithm>

namespace {

// The method's string arguments, by the signature it must have.
struct DDEMethod {
    const char* name;
    const char* signature;
};
constexpr DDEMethod kDDEMethods[] = {{"Topics", ""},      {"Items", "s"},         {"Formats", "s"},
                                     {"Request", "ss"},   {"Poke", "sss"},        {"Execute", "ss"},
                                     {"AdviseStart", "ss"}, {"AdviseStop", "ss"}};

DDEMethodAnswer Error(const char* name, std::string text)
{
    DDEMethodAnswer answer;
    answer.kind = DDEMethodAnswer::ERROR;
    answer.error = name;
    answer.text = std::move(text);
    return answer;
}

DDEMethodAnswer Names(std::vector<std::string> names)
{
    DDEMethodAnswer answer;
    answer.kind = DDEMethodAnswer::NAMES;
    answer.names = std::move(names);
    return answer;
}

// Replies carry their terminating NUL; the bus string does not.
std::string UpToNul(const std::string& bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

std::vector<std::string> SplitAtTabs(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\t', start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

class CAnswerer {
public:
    CAnswerer(CDDEServer& server, const std::string& client) : m_server(server), m_client(client.c_str()) {}

    // TRUE when the topic (and the item) exist; else error holds the answer.
    bool CheckNames(const std::string& topic, const std::string* pItem, DDEMethodAnswer& error) const
    {
        CDDETopic* pTopic = m_server.FindTopic(topic.c_str());
        if (pTopic == nullptr) {
            error = Error(CDDEMethodCall::kErrorUnknownTopic, "No topic '" + topic + "'.");
            return false;
        }
        if (pItem != nullptr && pTopic->FindItem(pItem->c_str()) == nullptr) {
            error = Error(CDDEMethodCall::kErrorUnknownItem, "No item '" + *pItem + "' in topic '" + topic + "'.");
            return false;
        }
        return true;
    }

    DDEMethodAnswer Topics() const
    {
        std::vector<std::string> names;
        for (CDDETopic* pTopic : m_server.GetTopics())
            names.emplace_back(pTopic->GetName().GetString());
        return Names(std::move(names));
    }

    DDEMethodAnswer TopicNames(const std::string& topic, bool bFormats) const
    {
        DDEMethodAnswer error;
        if (!CheckNames(topic, nullptr, error))
            return error;
        if (bFormats) {
            std::string data;
            m_server.ClientRequest(m_client, CF_TEXT, topic.c_str(), "Formats", data);
            return Names(SplitAtTabs(UpToNul(data)));
        }
        std::vector<std::string> names;
        for (CDDEItem* pItem : m_server.FindTopic(topic.c_str())->GetItems())
            names.emplace_back(pItem->GetName().GetString());
        return Names(std::move(names));
    }

    DDEMethodAnswer Request(const std::string& topic, const std::string& item) const
    {
        DDEMethodAnswer answer;
        if (!CheckNames(topic, &item, answer))
            return answer;
        std::string data;
        if (!m_server.ClientRequest(m_client, CF_TEXT, topic.c_str(), item.c_str(), data))
            return Error(CDDEMethodCall::kErrorRefused, "'" + topic + "|" + item + "' gives no data.");
        answer.kind = DDEMethodAnswer::TEXT;
        answer.text = UpToNul(data);
        return answer;
    }

    DDEMethodAnswer Poke(const std::string& topic, const std::string& item, const std::string& value) const
    {
        if (value.size() > static_cast<size_t>(CDDEMethodCall::kMaxValueBytes))
            return Error(CDDEMethodCall::kErrorTooLarge, "A poke holds at most " +
                                                             std::to_string(CDDEMethodCall::kMaxValueBytes) +
                                                             " bytes; this one " + std::to_string(value.size()) + ".");
        DDEMethodAnswer answer;
        if (!CheckNames(topic, &item, answer))
            return answer;
        if (!m_server.ClientPoke(m_client, CF_TEXT, topic.c_str(), item.c_str(), value.data(),
                                 static_cast<DWORD>(value.size())))
            return Error(CDDEMethodCall::kErrorRefused, "'" + topic + "|" + item + "' takes no poke.");
        return answer;
    }

    DDEMethodAnswer Execute(const std::string& topic, const std::string& command) const
    {
        if (command.size() > static_cast<size_t>(CDDEMethodCall::kMaxValueBytes))
            return Error(CDDEMethodCall::kErrorTooLarge,
                         "A command holds at most " + std::to_string(CDDEMethodCall::kMaxValueBytes) + " bytes.");
        DDEMethodAnswer answer;
        if (!CheckNames(topic, nullptr, answer))
            return answer;
        // The command goes with its NUL, as a DDE execute carries it.
        if (!m_server.ClientExecute(m_client, topic.c_str(), command.c_str(), static_cast<DWORD>(command.size() + 1)))
            return Error(CDDEMethodCall::kErrorRefused, "Topic '" + topic + "' takes no commands.");
        return answer;
    }

    DDEMethodAnswer Advise(const std::string& topic, const std::string& item, bool bStart) const
    {
        DDEMethodAnswer answer;
        if (!CheckNames(topic, &item, answer))
            return answer;
        if (!bStart) {
            if (!m_server.ClientAdviseStop(m_client, topic.c_str(), item.c_str()))
                return Error(CDDEMethodCall::kErrorRefused, "No link on '" + topic + "|" + item + "'.");
            return answer;
        }
        if (!m_server.ClientAdviseStart(m_client, CF_TEXT, topic.c_str(), item.c_str()))
            return Error(CDDEMethodCall::kErrorRefused, "'" + topic + "|" + item + "' cannot be linked.");
        return answer;
    }

private:
    CDDEServer& m_server;
    const CString m_client;
};

} // namespace

DDEMethodAnswer CDDEMethodCall::Answer(CDDEServer& server, const std::string& client, const std::string& member,
                                       const std::string& signature, const std::vector<std::string>& args)
{
    for (const DDEMethod& method : kDDEMethods) {
        if (member != method.name)
            continue;
        if (signature != method.signature || args.size() != signature.size())
            break;
        const CAnswerer answerer(server, client);
        if (member == "Topics")
            return answerer.Topics();
        if (member == "Items" || member == "Formats")
            return answerer.TopicNames(args[0], member == "Formats");
        if (member == "Request")
            return answerer.Request(args[0], args[1]);
        if (member == "Poke")
            return answerer.Poke(args[0], args[1], args[2]);
        if (member == "Execute")
            return answerer.Execute(args[0], args[1]);
        return answerer.Advise(args[0], args[1], member == "AdviseStart");
    }
    return Error(kErrorUnknownMethod, "No method " + member + "(" + signature + ") in the data service.");
}
