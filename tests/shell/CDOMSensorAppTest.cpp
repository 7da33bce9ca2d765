// A CDOM sensor in a project file, read in the running program through the
// link the program registers, its sensor simulated by tests/sim/polled_sim.py
// on COM4: File > Open Project opens the project, Project > Interrogate All
// stores the line the sensor printed and counts the sample; damaged lines
// and a silent sensor are counted failures that store nothing and keep
// what was stored.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CScheduler.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTypeCDOM = 0x10010E;
constexpr int kCDOMComNumber = 4;

class CDOMSensorAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartSensor({}));
        projectPath = MakeProject("Bay.qpr");
    }

    void StartSensor(const std::vector<std::string>& args)
    {
        port.reset();
        sensor = std::make_unique<CSimProcess>();
        std::vector<std::string> all{"--device", "cdom"};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        ASSERT_TRUE(sensor->Start(QUORIX_SOURCE_DIR "/tests/sim/polled_sim.py", all, error)) << error;
        port = std::make_unique<CScopedComPort>(kCDOMComNumber, sensor->PtyPath());
        if (std::find(args.begin(), args.end(), "--silent") == args.end()) {
            ASSERT_TRUE(sensor->WaitEvent("LINE 1", 20000));
        }
    }

    // The fixture: the project with a CDOM sensor on COM4, made and saved
    // by the program, every channel in use.
    void MakeCDOMProject()
    {
        ASSERT_TRUE(Start({projectPath.string()}));
        CQuorixDoc* doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        CCommPortInfo portInfo;
        portInfo.SetPortIndex(kCDOMComNumber - 1);
        portInfo.SetBaudRate(9600);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        CCreateDevContext context;
        context.m_dwDevNID = kTypeCDOM;
        context.m_pPortInfo = &portInfo;
        context.m_pCommOption = &chain;
        context.m_nUniqueID = doc->NewDevUniqueID();
        context.m_nDevAddr = 1;
        CBaseDataSrc* pDataSrc = doc->CreateDataSrc(&context);
        ASSERT_NE(pDataSrc, nullptr) << ::testing::PrintToString(Messages());
        context.m_strName = "Bay CDOM";
        context.m_nIntervalSec = 600;
        ASSERT_TRUE(doc->AddNewDataSrc(pDataSrc, &context));
        // At the site, as the project setup wizard places a sensor of the
        // computer: read on its sample and log schedules, not interrogated
        // on a schedule of its own.
        pDataSrc->GetInterrogateSch()->SetEnabled(FALSE);
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        EndApp();
    }

    void ChooseFromMenuBar(UINT nID)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID), "") << nID;
    }

    CTimeStampData LastStored(CQuorixDoc& doc, int i) const
    {
        return doc.GetStorage(0)->FindParmLastLogData(projectPath.c_str(), *doc.GetDataSrc(0), i);
    }

    std::unique_ptr<CSimProcess> sensor;
    std::unique_ptr<CScopedComPort> port;
    fs::path projectPath;
};

TEST_F(CDOMSensorAppTest, SensorOfAnOpenedProjectIsInterrogatedAndItsFailuresCounted)
{
    ASSERT_NO_FATAL_FAILURE(MakeCDOMProject());

    ASSERT_TRUE(Start({"/nodoc"}));
    app->m_pMainWnd->m_hWnd->resize(1000, 700);
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(projectPath.c_str())});
        return static_cast<int>(IDOK);
    });
    ChooseFromMenuBar(CQuorixApp::ID_OPEN_PROJECT);
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 11);
    responder.ClearMessageBoxes();

    // With the sensor's log due, Interrogate All reads it and stores the
    // line it printed.
    CBaseDataSrc& sensor0 = *doc->GetDataSrc(0);
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(sensor0));
    ChooseFromMenuBar(CQuorixDoc::kCmdInterrogateAll);
    ASSERT_TRUE(WaitFor([&] { return sensor0.GetSuccessCount() >= 1; })) << DiagText();
    EXPECT_EQ(sensor0.GetFailCount(), 0);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 1.5);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 10).GetValue(), 11.5);
    const CTime stored = LastStored(*doc, 0).GetTime();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "cdom-interrogated.png");

    // Damaged lines and silence: failed interrogations in the sensor's
    // count; nothing stored, the line stored before kept.
    const int nSuccesses = sensor0.GetSuccessCount();
    const std::vector<std::vector<std::string>> cases = {
        {"--damaged", "1.5,2.5,3.5,x4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5"},
        {"--damaged", "1.5,2.5,3.5"},
        {"--silent"},
    };
    int nFailures = 0;
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        ASSERT_NO_FATAL_FAILURE(StartSensor(args));
        ASSERT_NO_FATAL_FAILURE(MakeLogDue(sensor0));
        ++nFailures;
        ChooseFromMenuBar(CQuorixDoc::kCmdInterrogateAll);
        ASSERT_TRUE(WaitFor([&] { return sensor0.GetFailCount() == nFailures; })) << DiagText();
        EXPECT_TRUE(Contains(DiagText(), "::pollNLogDevData() -  Error parsing data.")) << DiagText();
        EXPECT_EQ(sensor0.GetSuccessCount(), nSuccesses);
        EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 1.5);
        EXPECT_EQ(LastStored(*doc, 0).GetTime(), stored);
    }
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "cdom-failed.png");
}

} // namespace
