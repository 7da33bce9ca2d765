// The data service on a private session bus, with gdbus and python3-dbus as
// its clients: topics, items and readings; the D-Bus errors of unknown
// names and refused transactions; a poke heard by the other linked client
// only; huge pokes refused; links that end when their client leaves; and
// no service without a bus.

#include "PrivateSessionBus.h"

#include "shell/CDDEBusServer.h"

#include "core/CTimeStampData.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using dataservicetest::CallService;
using dataservicetest::RunClient;
using dataservicetest::RunPythonClient;

class DataServiceBusTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::string error;
        ASSERT_TRUE(bus.Start(folder.Path(), error)) << error;
        AddDevice("Inlet", {{"Temp", 2, 12.345}, {"Level", 0, 12.345}});
        AddDevice("", {{"Flow", 1, -3.25}});
        pService = CDDEBusServer::Start("Quorix");
        ASSERT_NE(pService, nullptr);
        pServer = dynamic_cast<CQPRDDEServer*>(pService.get());
        ASSERT_NE(pServer, nullptr);
        ASSERT_TRUE(pServer->FollowDevices(devices));
    }
    void TearDown() override
    {
        pService.reset();
        for (CBaseDataSrc* pDevice : devices)
            delete pDevice;
        ShellTest::TearDown();
    }

    struct Parm {
        const char* name;
        int decimals;
        double newest;
    };
    void AddDevice(const char* name, const std::vector<Parm>& parms)
    {
        parmSrcs.push_back(std::make_unique<datasrctest::CTestParmSrc>(acq));
        auto* pDataSrc = new datasrctest::CTestDataSrc(parmSrcs.back().get());
        pDataSrc->SetName(name);
        for (const Parm& parm : parms) {
            auto* pParm = new CParmObj;
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(parm.name);
            pParm->SetPrecision(parm.decimals);
            caches.push_back(std::make_unique<CParmData>(8));
            caches.back()->AppendValue(CTime(1700000000), parm.newest, TRUE);
            pParm->SetParmData(caches.back().get());
            pDataSrc->InsertParmObj(pParm, -1);
        }
        devices.push_back(pDataSrc);
    }
    void UpdateAll()
    {
        for (size_t i = 0; i < devices.size(); ++i)
            pServer->UpdateDeviceTopic(static_cast<int>(i), devices[i]);
    }

    TestFolder folder;
    CPrivateSessionBus bus;
    datasrctest::CTestAcquisitionServices acq;
    std::vector<std::unique_ptr<datasrctest::CTestParmSrc>> parmSrcs;
    std::vector<std::unique_ptr<CParmData>> caches;
    std::vector<CBaseDataSrc*> devices;
    std::unique_ptr<CDDEServer> pService;
    CQPRDDEServer* pServer = nullptr;
};

TEST_F(DataServiceBusTest, ClientsReadTopicsItemsAndReadings)
{
    UpdateAll();
    struct Case {
        const char* method;
        std::vector<std::string> args;
        const char* output;
    };
    const Case cases[] = {
        {"Topics", {}, "(['System', 'Inlet', 'Dev1'],)\n"},
        {"Items", {"Inlet"}, "(['TopicItemList', 'Formats', 'Temp', 'Level'],)\n"},
        {"Formats", {"inlet"}, "(['TEXT'],)\n"},
        {"Request", {"System", "Topics"}, "('System\\tInlet\\tDev1',)\n"},
        {"Request", {"System", "SysItems"}, "('TopicItemList\\tFormats\\tTopics\\tSysItems',)\n"},
        {"Request", {"Inlet", "Temp"}, "('12.35',)\n"},
        {"Request", {"INLET", "level"}, "('12',)\n"},
        {"Request", {"Dev1", "Flow"}, "('-3.2',)\n"},
        {"Execute", {"Inlet", "[Anything]"}, "()\n"},
    };
    for (const Case& c : cases) {
        const CommandResult result = CallService(c.method, c.args);
        EXPECT_TRUE(result.Succeeded()) << c.method << ": " << result.Describe();
        EXPECT_EQ(result.m_output, c.output) << c.method;
    }
}

TEST_F(DataServiceBusTest, UnknownNamesAndRefusedTransactionsAreDBusErrors)
{
    struct Case {
        const char* method;
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {"Request", {"Nowhere", "Temp"}, "org.quorix.Quorix.Error.UnknownTopic"},
        {"Request", {"Inlet", "Nothing"}, "org.quorix.Quorix.Error.UnknownItem"},
        {"Items", {"Nowhere"}, "org.quorix.Quorix.Error.UnknownTopic"},
        {"Poke", {"System", "Topics", "1"}, "org.quorix.Quorix.Error.Refused"},
        {"Poke", {"Inlet", "Nothing", "1"}, "org.quorix.Quorix.Error.UnknownItem"},
        {"Execute", {"System", "[Close]"}, "org.quorix.Quorix.Error.Refused"},
        {"AdviseStart", {"Inlet", "Nothing"}, "org.quorix.Quorix.Error.UnknownItem"},
        {"AdviseStop", {"Inlet", "Temp"}, "org.quorix.Quorix.Error.Refused"},
        {"Frobnicate", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {"Request", {"Inlet"}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const Case& c : cases) {
        const CommandResult result = CallService(c.method, c.args);
        EXPECT_FALSE(result.Succeeded()) << c.method;
        EXPECT_NE(result.m_errors.find(c.error), std::string::npos) << c.method << ": " << result.m_errors;
    }
}

TEST_F(DataServiceBusTest, APokeReachesTheOtherLinkedClientOnly)
{
    const CommandResult result = RunPythonClient({"poke-pair", bus.Address(), "Inlet", "Temp", "77.7"});
    ASSERT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_NE(result.m_output.find("first: \n"), std::string::npos) << result.m_output;
    EXPECT_NE(result.m_output.find("second: Inlet|Temp|77.7\n"), std::string::npos) << result.m_output;
    EXPECT_EQ(CallService("Request", {"Inlet", "Temp"}).m_output, "('77.7',)\n");
    // Both clients have left the bus: their links are gone with them.
    EXPECT_TRUE(mainframetest::PumpUntil([this] { return pServer->GetLinks().empty(); }, 30000));
}

TEST_F(DataServiceBusTest, HugePokesAreRefusedAndChangeNothing)
{
    UpdateAll();
    struct Case {
        int bytes;
        const char* answer;
        const char* valueAfter;
    };
    const Case cases[] = {
        {200000, "org.quorix.Quorix.Error.TooLarge\n", "('12.35',)\n"},
        {CDDEBusServer::kMaxValueBytes + 1, "org.quorix.Quorix.Error.TooLarge\n", "('12.35',)\n"},
        {3, "ok\n", "('777',)\n"},
    };
    for (const Case& c : cases) {
        const CommandResult result =
            RunPythonClient({"big-poke", bus.Address(), "Inlet", "Temp", std::to_string(c.bytes)});
        ASSERT_TRUE(result.Succeeded()) << result.Describe();
        EXPECT_EQ(result.m_output, c.answer) << c.bytes;
        EXPECT_EQ(CallService("Request", {"Inlet", "Temp"}).m_output, c.valueAfter) << c.bytes;
    }
}

TEST_F(DataServiceBusTest, HugeCallsAreRefusedAndTheServiceGoesOnAnswering)
{
    UpdateAll();
    constexpr int kHugeBytes = 100 * 1024 * 1024;
    struct Case {
        const char* method;
        const char* answer;
    };
    const Case cases[] = {{"Execute", "org.quorix.Quorix.Error.TooLarge\n"},
                          {"Request", "org.quorix.Quorix.Error.TooLarge\n"}};
    for (const Case& c : cases) {
        const CommandResult huge =
            RunPythonClient({"huge", bus.Address(), c.method, "Inlet", std::to_string(kHugeBytes)});
        ASSERT_TRUE(huge.Succeeded()) << c.method << ": " << huge.Describe();
        EXPECT_EQ(huge.m_output, c.answer) << c.method;
        const CommandResult after = CallService("Request", {"Inlet", "Temp"});
        EXPECT_EQ(after.m_output, "('12.35',)\n") << "after a huge " << c.method << ": " << after.Describe();
    }
    // The program's exit stops the service, which lets go of its bus name
    // and connection. On a connection the huge calls had left deaf, that
    // waited out the bus's reply timeout (25 s) and held SIGTERM up so long;
    // here it is one round trip to a local bus.
    const auto stopStart = std::chrono::steady_clock::now();
    pService.reset();
    pServer = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::seconds(20));
    const CommandResult gone = CallService("Topics");
    EXPECT_NE(gone.m_errors.find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos) << gone.Describe();
}

TEST_F(DataServiceBusTest, AFloodOfClientsIsAnsweredWhole)
{
    UpdateAll();
    const CommandResult result = RunPythonClient({"flood", bus.Address(), "20", "500", "Inlet", "Temp"});
    ASSERT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_EQ(result.m_output, "answered 10000 errors 0\n");
}

TEST_F(DataServiceBusTest, ALinkedClientHearsTheNextUpdate)
{
    std::atomic<bool> done{false};
    CommandResult result;
    std::thread client([&] {
        result = RunCommand({testpython::Command(), QUORIX_SOURCE_DIR "/tests/shell/dataservice_client.py", "watch",
                             bus.Address(), "Inlet", "Temp"},
                            dataservicetest::kClientTimeoutMs);
        done = true;
    });
    const bool linked = mainframetest::PumpUntil([this] { return pServer->GetLinks().size() == 1; }, 60000);
    caches[0]->AppendValue(CTime(1700000900), 4.5, TRUE);
    UpdateAll();
    mainframetest::PumpUntil([&] { return done.load(); }, dataservicetest::kClientTimeoutMs + 10000);
    client.join();
    ASSERT_TRUE(linked);
    ASSERT_TRUE(result.Succeeded()) << result.Describe() << result.m_output;
    EXPECT_NE(result.m_output.find("advise Inlet|Temp|4.50\n"), std::string::npos) << result.m_output;
    EXPECT_TRUE(mainframetest::PumpUntil([this] { return pServer->GetLinks().empty(); }, 30000));
}

TEST(DataServiceOtherUsers, AnotherUsersCallsAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a client as another user";
    TestApplication();
    // The other user's client reaches the bus wherever the build tree lies.
    TestFolder folder{SystemTempFolder()};
    CPrivateSessionBus bus;
    std::string error;
    ASSERT_TRUE(bus.Start(folder.Path(), error, true)) << error;
    std::unique_ptr<CDDEServer> pService = CDDEBusServer::Start("Quorix");
    ASSERT_NE(pService, nullptr);
    struct Case {
        const char* user;
        const char* answer;
    };
    const Case cases[] = {{"nobody", "org.freedesktop.DBus.Error.AccessDenied\n"}, {"", "TEXT\n"}};
    for (const Case& c : cases) {
        const CommandResult result =
            dataservicetest::RunPythonClient({"request", bus.Address(), "System", "Formats"}, c.user);
        ASSERT_TRUE(result.Succeeded()) << c.user << ": " << result.Describe();
        EXPECT_EQ(result.m_output, c.answer) << c.user;
    }
}

TEST(DataServiceWithoutBus, NoBusGivesNoService)
{
    TestApplication();
    CScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "");
    EXPECT_EQ(CDDEBusServer::Start("Quorix"), nullptr);
    EXPECT_EQ(CDDEServer::GetActiveServer(), nullptr) << "the failed server is gone";
}

} // namespace
