// The data service without a bus: the System topic's replies, the device
// topics of a small project, the readings published on update, and advise
// links served on updates and on other clients' pokes. A recording
// transport stands where the bus adaptor sits.

#include "services/CQPRDDEServer.h"

#include "core/CTimeStampData.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "tests/datasrc/DataSrcTestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SentAdvise {
    std::string client, topic, item, text;
};

class CRecordingTransport : public CDDETransport {
public:
    BOOL RegisterService(const CString& serviceName) override
    {
        registered = serviceName.GetString();
        return acceptName;
    }
    void UnregisterService() override { registered.clear(); }
    void SendAdvise(const CString& client, const CString& topic, const CString& item,
                    const std::string& data) override
    {
        sent.push_back({client.GetString(), topic.GetString(), item.GetString(), data.c_str()});
    }

    BOOL acceptName = TRUE;
    std::string registered;
    std::vector<SentAdvise> sent;
};

// The reply text without its terminating NUL; "<refused>" when refused.
std::string Ask(CDDEServer& server, const char* topic, const char* item, UINT format = CF_TEXT)
{
    std::string data;
    if (!server.ClientRequest("client", format, topic, item, data))
        return "<refused>";
    EXPECT_FALSE(data.empty());
    EXPECT_EQ(data.back(), '\0') << "a reply carries its NUL";
    return data.substr(0, data.size() - 1);
}

class DDEServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.SetTransport(&transport);
        ASSERT_TRUE(server.Create("Quorix"));
    }

    // A data source with parameters of these names, decimals and newest
    // values (none: no sample yet); owned by the test.
    CBaseDataSrc* AddDevice(const char* name, const std::vector<std::string>& parms,
                            const std::vector<int>& decimals = {}, const std::vector<double>& newest = {})
    {
        parmSrcs.push_back(std::make_unique<datasrctest::CTestParmSrc>(acq));
        auto pDataSrc = std::make_unique<datasrctest::CTestDataSrc>(parmSrcs.back().get());
        pDataSrc->SetName(name);
        for (size_t i = 0; i < parms.size(); ++i) {
            auto* pParm = new CParmObj;
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(parms[i].c_str());
            pParm->SetPrecision(i < decimals.size() ? decimals[i] : 2);
            caches.push_back(std::make_unique<CParmData>(8));
            if (i < newest.size())
                caches.back()->AppendValue(CTime(1700000000), newest[i], TRUE);
            pParm->SetParmData(caches.back().get());
            pDataSrc->InsertParmObj(pParm, -1);
        }
        devices.push_back(std::move(pDataSrc));
        return devices.back().get();
    }

    void BuildTopics()
    {
        for (size_t i = 0; i < devices.size(); ++i)
            server.AddDeviceTopic(static_cast<int>(i), devices[i].get());
    }

    std::vector<CBaseDataSrc*> DevicePointers() const
    {
        std::vector<CBaseDataSrc*> pointers;
        for (const auto& device : devices)
            pointers.push_back(device.get());
        return pointers;
    }

    void SetNewest(CBaseDataSrc* pDataSrc, int parm, double value)
    {
        pDataSrc->GetParmObj(parm)->GetParmData()->AppendValue(CTime(1700000900), value, TRUE);
    }

    datasrctest::CTestAcquisitionServices acq;
    std::vector<std::unique_ptr<datasrctest::CTestParmSrc>> parmSrcs;
    std::vector<std::unique_ptr<CParmData>> caches;
    std::vector<std::unique_ptr<CBaseDataSrc>> devices;
    CRecordingTransport transport;
    CQPRDDEServer server;
};

TEST_F(DDEServiceTest, SystemAndDeviceTopicsAnswerWithTabSeparatedNames)
{
    AddDevice("Inlet", {"Temp", "Cond"});
    AddDevice("", {"Level"});
    AddDevice("inlet", {"Flow"});
    BuildTopics();
    EXPECT_EQ(transport.registered, "Quorix");

    struct Case {
        const char* topic;
        const char* item;
        const char* reply;
    };
    const Case cases[] = {
        {"System", "SysItems", "TopicItemList\tFormats\tTopics\tSysItems"},
        {"System", "Topics", "System\tInlet\tDev1\tinlet"},
        {"SYSTEM", "topics", "System\tInlet\tDev1\tinlet"},
        {"System", "TopicItemList", "TopicItemList\tFormats\tTopics\tSysItems"},
        {"System", "Formats", "TEXT"},
        // The shared items answer about the topic asked, not the last one.
        {"Inlet", "TopicItemList", "TopicItemList\tFormats\tTemp\tCond"},
        {"Dev1", "TopicItemList", "TopicItemList\tFormats\tLevel"},
        {"Inlet", "Formats", "TEXT"},
        // Two topics of one name: the first added serves.
        {"INLET", "Temp", ""},
        {"inlet", "Flow", "<refused>"},
        {"Nowhere", "Topics", "<refused>"},
        {"Inlet", "Nothing", "<refused>"},
        {"", "", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(server, c.topic, c.item), c.reply) << c.topic << "|" << c.item;
}

TEST_F(DDEServiceTest, TransactionsThatTheServiceRefuses)
{
    AddDevice("Inlet", {"Temp"});
    BuildTopics();
    const char command[] = "[Beep]";
    EXPECT_FALSE(server.ClientExecute("a", "System", command, sizeof command)) << "System takes no commands";
    EXPECT_TRUE(server.ClientExecute("a", "Inlet", command, sizeof command)) << "a device topic takes and ignores them";
    EXPECT_FALSE(server.ClientExecute("a", "Nowhere", command, sizeof command));
    const char text[] = "5";
    EXPECT_FALSE(server.ClientPoke("a", CF_TEXT, "System", "Topics", text, sizeof text));
    EXPECT_FALSE(server.ClientPoke("a", CF_TEXT, "Inlet", "Nothing", text, sizeof text));
    EXPECT_FALSE(server.ClientAdviseStart("a", 2, "Inlet", "Temp")) << "only text can be linked";
    EXPECT_FALSE(server.ClientAdviseStart("a", CF_TEXT, "Inlet", "Nothing"));
    EXPECT_FALSE(server.ClientAdviseStop("a", "Inlet", "Temp")) << "no link to stop";
    EXPECT_TRUE(server.ClientConnect("a", "inlet"));
    EXPECT_FALSE(server.ClientConnect("a", "Outlet"));
}

TEST_F(DDEServiceTest, OneServerAtATimeAndNoneWithoutItsName)
{
    CRecordingTransport second;
    {
        CQPRDDEServer another;
        another.SetTransport(&second);
        EXPECT_FALSE(another.Create("Quorix"));
        EXPECT_TRUE(second.registered.empty()) << "the refused server registers nothing";
    }
    // The first is still the active one after the refused second goes.
    EXPECT_EQ(CDDEServer::GetActiveServer(), &server);
}

TEST(DDEServiceStart, ANameTheTransportRefusesIsAFailedStart)
{
    CRecordingTransport transport;
    transport.acceptName = FALSE;
    {
        CQPRDDEServer server;
        server.SetTransport(&transport);
        EXPECT_FALSE(server.Create("Quorix"));
        EXPECT_FALSE(server.IsInitialised());
        EXPECT_EQ(server.GetLastError(), 2u);
        // A failed server stays the active one until it goes.
        CQPRDDEServer second;
        second.SetTransport(&transport);
        EXPECT_FALSE(second.Create("Quorix"));
        EXPECT_EQ(second.GetLastError(), 3u);
    }
    CQPRDDEServer noTransport;
    EXPECT_FALSE(noTransport.Create("Quorix"));
    EXPECT_EQ(noTransport.GetLastError(), 1u);
}

TEST_F(DDEServiceTest, UpdatesPublishTheNewestReadingWithTheParametersDecimals)
{
    CBaseDataSrc* pDataSrc =
        AddDevice("Inlet", {"Temp", "Whole", "Fine", "Empty", "Big"}, {2, 0, 4, 2, 1}, {12.345, 12.345, -0.5, 0, 1e20});
    pDataSrc->GetParmObj(3)->SetParmData(nullptr);
    BuildTopics();
    EXPECT_EQ(Ask(server, "Inlet", "Temp"), "") << "items start empty";

    server.UpdateDeviceTopic(0, pDataSrc);
    struct Case {
        const char* item;
        const char* text;
    };
    const Case cases[] = {{"Temp", "12.35"}, {"Whole", "12"}, {"Fine", "-0.5000"}, {"Empty", "-1.00"},
                          {"Big", "100000000000000000000.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(Ask(server, "Inlet", c.item), c.text) << c.item;
}

TEST_F(DDEServiceTest, ADownloadedReadingIsPublishedThoughTheRingHasNone)
{
    // Logged records set the current value only; live polls fill the ring.
    CBaseDataSrc* pDataSrc = AddDevice("Inlet", {"Logged", "Polled"}, {2, 2}, {});
    caches[0]->AddSample(CTimeStampData(0, CTime(1700000900), 8.126));
    caches[1]->AddSample(CTimeStampData(0, CTime(1700000000), 1.0));
    caches[1]->AppendValue(CTime(1700000900), 2.0, TRUE);
    BuildTopics();
    server.UpdateDeviceTopic(0, pDataSrc);
    EXPECT_EQ(Ask(server, "Inlet", "Logged"), "8.13");
    EXPECT_EQ(Ask(server, "Inlet", "Polled"), "2.00");
}

TEST_F(DDEServiceTest, UpdatesBeforeTopicsOrBeyondThemAreIgnored)
{
    CBaseDataSrc* pFirst = AddDevice("Inlet", {"Temp"}, {1}, {3.0});
    server.UpdateDeviceTopic(0, pFirst);
    EXPECT_EQ(Ask(server, "System", "Topics"), "System");
    BuildTopics();
    CBaseDataSrc* pLate = AddDevice("Late", {"Temp"}, {1}, {9.0});
    server.UpdateDeviceTopic(1, pLate);
    server.UpdateDeviceTopic(-1, pLate);
    EXPECT_EQ(Ask(server, "Inlet", "Temp"), "");
    EXPECT_EQ(Ask(server, "Late", "Temp"), "<refused>");
}

TEST_F(DDEServiceTest, AdviseLinksAreServedOnUpdatesAndOnOtherClientsPokes)
{
    CBaseDataSrc* pDataSrc = AddDevice("Inlet", {"Temp", "Cond"}, {2, 2}, {1.0, 2.0});
    BuildTopics();
    ASSERT_TRUE(server.ClientAdviseStart("a", CF_TEXT, "Inlet", "Temp"));
    ASSERT_TRUE(server.ClientAdviseStart("b", CF_TEXT, "inlet", "TEMP"));
    ASSERT_TRUE(server.ClientAdviseStart("b", CF_TEXT, "Inlet", "Temp")) << "a second start keeps one link";
    ASSERT_TRUE(server.ClientAdviseStart("c", CF_TEXT, "Inlet", "Cond"));
    EXPECT_EQ(server.GetLinks().size(), 3u);

    const char poked[] = "42.5\0tail";
    ASSERT_TRUE(server.ClientPoke("a", CF_TEXT, "Inlet", "Temp", poked, sizeof poked));
    EXPECT_EQ(Ask(server, "Inlet", "Temp"), "42.5") << "the text ends at its NUL";
    ASSERT_EQ(transport.sent.size(), 1u) << "only the other linked client hears of a poke";
    EXPECT_EQ(transport.sent[0].client, "b");
    EXPECT_EQ(transport.sent[0].text, "42.5");
    EXPECT_EQ(transport.sent[0].item, "TEMP") << "as that client named it";

    transport.sent.clear();
    SetNewest(pDataSrc, 0, 3.456);
    server.UpdateDeviceTopic(0, pDataSrc);
    ASSERT_EQ(transport.sent.size(), 3u) << "every linked item, changed or not";
    for (const SentAdvise& sent : transport.sent)
        EXPECT_EQ(sent.text, sent.client == "c" ? "2.00" : "3.46") << sent.client;

    transport.sent.clear();
    EXPECT_TRUE(server.ClientAdviseStop("a", "INLET", "temp"));
    server.ClientDisconnect("b");
    server.UpdateDeviceTopic(0, pDataSrc);
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].client, "c");
}

TEST_F(DDEServiceTest, TopicsFollowTheDevicesWhenTheyChange)
{
    AddDevice("Inlet", {"Temp"}, {1}, {1.0});
    CBaseDataSrc* pOutfall = AddDevice("Outfall", {"Temp"}, {1}, {2.0});
    BuildTopics();
    EXPECT_FALSE(server.FollowDevices(DevicePointers())) << "nothing changed";

    // The first device goes: the outfall is now at position 0.
    devices.erase(devices.begin());
    EXPECT_TRUE(server.FollowDevices(DevicePointers()));
    server.UpdateDeviceTopic(0, pOutfall);
    EXPECT_EQ(Ask(server, "System", "Topics"), "System\tOutfall");
    EXPECT_EQ(Ask(server, "Outfall", "Temp"), "2.0");

    // A renamed device and a new parameter make new topics too.
    pOutfall->SetName("Outlet");
    EXPECT_TRUE(server.FollowDevices(DevicePointers()));
    EXPECT_EQ(Ask(server, "System", "Topics"), "System\tOutlet");
}

TEST_F(DDEServiceTest, AServerWithoutDeviceTopicsServesTheNextProject)
{
    AddDevice("Inlet", {"Temp"}, {1}, {1.0});
    BuildTopics();
    ASSERT_TRUE(server.ClientAdviseStart("a", CF_TEXT, "Inlet", "Temp"));
    server.RemoveDeviceTopics();
    EXPECT_EQ(Ask(server, "System", "Topics"), "System");
    EXPECT_EQ(Ask(server, "Inlet", "Temp"), "<refused>");

    CBaseDataSrc* pNext = AddDevice("Bay", {"Salinity"}, {3}, {35.1234});
    server.AddDeviceTopic(0, pNext);
    server.UpdateDeviceTopic(0, pNext);
    EXPECT_EQ(Ask(server, "System", "Topics"), "System\tBay");
    EXPECT_EQ(Ask(server, "Bay", "Salinity"), "35.123");
}

} // namespace
