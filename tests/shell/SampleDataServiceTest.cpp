// The data service in the application without a screen, on a private
// session bus: the sample project opens and takes the main frame's service;
// gdbus lists "System" and then its loggers; a python3-dbus client links to
// a parameter of the first logger, which is then interrogated from its
// simulator: the samples are stored, and the client receives the newest
// reading, one the simulator logged. A project opened after the first one
// closed is served too.

#include "PrivateSessionBus.h"
#include "SampleProjectFixture.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "services/CQPRDDEServer.h"
#include "tests/support/Screenshot.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

class SampleDataService : public SampleProjectTest {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(bus.Start(busFolder.Path(), error)) << error;
        SampleProjectTest::SetUp();
    }

    static CQPRDDEServer* ServiceOf(CQuorixDoc& doc)
    {
        return dynamic_cast<CQPRDDEServer*>(GetShellProjectServices().GetProjectDDEServer(doc));
    }

    static std::string GdbusList(const CQuorixDoc& doc)
    {
        std::string list = "(['System'";
        for (int i = 0; i < doc.GetDataSrcCount(); ++i)
            list += ", '" + std::string(doc.GetDataSrc(i)->GetName().GetString()) + "'";
        return list + "],)\n";
    }

    // The program ends in the base's TearDown, before the bus goes.
    TestFolder busFolder;
    CPrivateSessionBus bus;
};

TEST_F(SampleDataService, ALinkedClientGetsTheNewestReadingOfAnInterrogation)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CQPRDDEServer* pServer = ServiceOf(*doc);
    ASSERT_NE(pServer, nullptr) << "the first project takes the service";
    ASSERT_GE(doc->GetDataSrcCount(), 1);

    const CommandResult topics = dataservicetest::CallService("Topics");
    ASSERT_TRUE(topics.Succeeded()) << topics.Describe();
    EXPECT_EQ(topics.m_output, GdbusList(*doc));

    CBaseDataSrc& logger = *doc->GetDataSrc(0);
    ASSERT_GE(logger.GetParmObjCount(), 1);
    CParmObj& parm = *logger.GetParmObj(0);
    const std::string topic = logger.GetName().GetString();
    const std::string item = parm.GetLongName().GetString();

    std::atomic<bool> done{false};
    CommandResult watched;
    std::thread client([&] {
        watched = RunCommand({testpython::Command(), QUORIX_SOURCE_DIR "/tests/shell/dataservice_client.py", "watch",
                              bus.Address(), topic, item},
                             dataservicetest::kClientTimeoutMs);
        done = true;
    });
    const bool linked = mainframetest::PumpUntil([&] { return pServer->GetLinks().size() == 1; }, 60000);
    const int result = linked ? doc->InterrogateDevice(0, TRUE, FALSE) : 0;
    mainframetest::PumpUntil([&] { return done.load(); }, dataservicetest::kClientTimeoutMs + 10000);
    client.join();
    ASSERT_TRUE(linked) << watched.Describe();
    ASSERT_EQ(result, CQuorixDoc::kResultNewData) << DiagText();
    ASSERT_TRUE(watched.Succeeded()) << watched.Describe() << watched.m_output;

    // The samples are stored in the logger's data files.
    EXPECT_FALSE(FilesStartingWith(UsersFolder() / "Sample1.Data", "0001-").empty());

    // The reading is the newest one, the run views' too, with the
    // parameter's decimals...
    ASSERT_NE(parm.GetLastRec(), nullptr);
    const double newest = parm.GetLastRec()->GetValue();
    char text[64];
    std::snprintf(text, sizeof text, "%1.*f", parm.GetPrecision(), newest);
    EXPECT_EQ(watched.m_output, "linked\nadvise " + topic + "|" + item + "|" + text + "\n");
    // ...and one that the simulator logged last.
    const LoggedValues logged = ReadLoggedValues(simFolder.Path() / "inlet.txt");
    ASSERT_FALSE(logged.empty());
    const double tolerance = std::pow(10.0, -parm.GetPrecision());
    bool found = false;
    for (double value : logged.rbegin()->second)
        found = found || std::fabs(value - std::strtod(text, nullptr)) <= tolerance;
    EXPECT_TRUE(found) << text << " is not among the simulator's last values";

    const CommandResult request = dataservicetest::CallService("Request", {topic, item});
    EXPECT_EQ(request.m_output, std::string("('") + text + "',)\n");
    EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "SampleDataService.png"));
}

TEST_F(SampleDataService, TheNextProjectIsServedAfterTheFirstCloses)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_NE(ServiceOf(*doc), nullptr);
    const std::string topics = GdbusList(*doc);
    doc->OnCloseDocument();
    ASSERT_TRUE(mainframetest::PumpUntil([] { return dataservicetest::CallService("Topics").m_output == "(['System'],)\n"; }, 30000))
        << "the frame holds the service again, without the closed project's topics";

    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_NE(ServiceOf(*doc), nullptr);
    EXPECT_EQ(dataservicetest::CallService("Topics").m_output, topics);
}

} // namespace
