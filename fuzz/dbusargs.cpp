// The data service's bus methods, answered without a bus: the input is one
// or more calls of the service's clients. Each call is a selector byte (its
// low three bits the method, its next two the count of string arguments
// given, its bit 5 a method name taken from the input instead, its bit 6
// one of two clients), then each argument (and the name) as a length byte
// and that many bytes. The server holds the System topic and a device
// topic of two parameters, as a project's service does.

#include "FuzzSupport.h"

#include "services/CDDEMethodCall.h"
#include "services/CQPRDDEServer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kMethods[] = {"Topics", "Items", "Formats", "Request",
                                    "Poke", "Execute", "AdviseStart", "AdviseStop"};
constexpr const char* kClients[] = {":1.7", ":1.8"};

// Takes the service's name; the advises go nowhere.
class CSilentTransport : public CDDETransport {
public:
    BOOL RegisterService(const CString&) override { return TRUE; }
    void UnregisterService() override {}
    void SendAdvise(const CString&, const CString&, const CString&, const std::string&) override {}
};

std::string TakeText(fuzz::CInput& input)
{
    const auto bytes = input.TakeCounted();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSilentTransport transport;
    auto pServer = std::make_unique<CQPRDDEServer>();
    pServer->SetTransport(&transport);
    if (!pServer->Create("Quorix"))
        return 0;
    if (CQPRDDETopic* pTopic = pServer->CreateTopic("Station1")) {
        for (const auto& [name, value] : {std::pair{"Temperature", "12.5"}, std::pair{"Level", "0.75"}})
            if (CQPRDDEItem* pItem = pTopic->AddParmItem(name))
                pItem->SetData(value);
    }
    fuzz::CInput input(data, size);
    while (!input.Empty()) {
        const uint8_t selector = input.TakeByte();
        const std::string member = (selector & 0x20) != 0 ? TakeText(input) : kMethods[selector & 7];
        std::vector<std::string> args;
        for (int i = (selector >> 3) & 3; i > 0; --i)
            args.push_back(TakeText(input));
        CDDEMethodCall::Answer(*pServer, kClients[(selector >> 6) & 1], member, std::string(args.size(), 's'),
                               args);
    }
    pServer->Shutdown();
    return 0;
}
