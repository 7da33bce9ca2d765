// Instruments read in real time, in the running program against the
// simulated devices of tests/sim/polled_sim.py on mapped COM ports: a
// Hydrolab DataSonde (parameters picked on the manual parameter page) and
// an In-Situ Troll 9000 (sensors on its own page) are added through the
// new-device wizard, saved, reopened and read; an NTWC tide gauge on a site
// of a project opened with File > Open Project is read by Project >
// Interrogate All. Screenshots of the pages
// and the run view.

#include "NewDevWizTestSupport.h"

#include "tests/setup/SheetTestSupport.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"

#include "comm/CCommPortInfo.h"
#include "platform/ui/CommonDialogs.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CNTWCGaugeDataSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "setup/CSelParmDlg.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace newdevwiz_test;

constexpr DWORD kTypeDataSonde = 0x10500;
constexpr DWORD kTypeTroll = 0x10800;
// Temperature and pH, both in their first unit.
constexpr DWORD kSondeTemperature = 0x30000;
constexpr DWORD kSondePH = 0x120000;

class NewDevWizardSondesAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        StartDevice(hydrolab, com3, 3, {"--device", "hydrolab", "--values", "21.25 7.5"});
        StartDevice(insitu, com4, 4, {"--device", "insitu"});
        projectPath = MakeProject("Sondes.qpr");
        ASSERT_TRUE(Start({projectPath.string()}));
        doc = OpenProject();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    static void StartDevice(CSimProcess& sim, std::unique_ptr<CScopedComPort>& port, int nCom,
                            const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/polled_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(nCom, sim.PtyPath());
    }

    CQuorixDoc* OpenProject()
    {
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos)) : nullptr;
    }

    // The user's walk through the open wizard; when it fails part way the
    // wizard is cancelled, so that the command comes back.
    void ExpectWizard(std::function<void(CWnd&)> walk)
    {
        responder.ExpectWindow([walk](CWnd& window) {
            walk(window);
            if (::testing::Test::HasFatalFailure())
                Press(window, IDCANCEL);
        });
    }

    // From the selection page to the kind's own page, on COM nCom.
    static void WalkToDevicePage(CWnd& window, DWORD dwType, int nCom, UINT nPage)
    {
        ChooseDevice(window, dwType);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, nCom - 1);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), nPage);
    }

    // On the Summary page: the device is made, then Finish.
    static void CreateAndFinish(CWnd& window, const char* name)
    {
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Screenshot(window, (std::string(name) + "-summary").c_str());
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << ::testing::PrintToString(Sheet(window).GetDataSrc() != nullptr);
        Screenshot(window, (std::string(name) + "-detected").c_str());
        Press(window, kFinish);
    }

    // Picks the group's unit in the select-parameters dialog.
    static void AddParm(CWnd& dlg, DWORD dwNID)
    {
        const CString name = GetParmDB().GetGroupName(static_cast<WORD>(dwNID >> 16));
        const std::vector<CString> available = ListItems(dlg, CSelParmDlg::IDC_AVAILABLE);
        const auto it = std::find(available.begin(), available.end(), name);
        ASSERT_NE(it, available.end()) << name.GetString();
        CUserInput::Choose(dlg, CSelParmDlg::IDC_AVAILABLE, static_cast<int>(it - available.begin()));
        CUserInput::SetCheck(dlg, CSelParmDlg::kUnitButtonIDs[dwNID & 0xFFFF], BST_CHECKED);
        CUserInput::Press(dlg, CSelParmDlg::IDC_ADD);
    }

    // Project > Interrogate All, as the user chooses it; returns when every
    // device has been read once more.
    void InterrogateAll(CQuorixDoc& project)
    {
        int nBefore = 0;
        for (int i = 0; i < project.GetDataSrcCount(); ++i)
            nBefore += project.GetDataSrc(i)->GetSuccessCount() + project.GetDataSrc(i)->GetFailCount();
        const std::string error = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(WaitFor([&] {
            int nNow = 0;
            for (int i = 0; i < project.GetDataSrcCount(); ++i)
                nNow += project.GetDataSrc(i)->GetSuccessCount() + project.GetDataSrc(i)->GetFailCount();
            return !project.m_bAcquiringData && nNow >= nBefore + project.GetDataSrcCount();
        })) << DiagText().substr(DiagText().size() > 4000 ? DiagText().size() - 4000 : 0);
    }

    static double LastValue(CBaseDataSrc& dataSrc, int nParm)
    {
        CParmData* pData = dataSrc.GetParmSrc()->GetParmData(nParm);
        return pData != nullptr ? pData->GetLastRec().GetValue() : -1.0;
    }

    CSimProcess hydrolab;
    CSimProcess insitu;
    std::unique_ptr<CScopedComPort> com3;
    std::unique_ptr<CScopedComPort> com4;
    fs::path projectPath;
    CQuorixDoc* doc = nullptr;
};

TEST_F(NewDevWizardSondesAppTest, DataSondeAndTrollAreAddedSavedReopenedAndRead)
{
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToDevicePage(window, kTypeDataSonde, 3, CNewDevWizManParmPg::IDD));
        responder.ExpectWindow([&](CWnd& dlg) {
            AddParm(dlg, kSondeTemperature);
            AddParm(dlg, kSondePH);
            CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
        });
        CUserInput::Press(ActivePage(window), CNewDevWizManParmPg::IDC_ADD_REMOVE);
        CUserInput::Type(ActivePage(window), CNewDevWizManParmPg::IDC_LOG_INTERVAL, "15");
        Screenshot(window, "datasonde-parameters");
        Press(window, kNext);
        ASSERT_NO_FATAL_FAILURE(CreateAndFinish(window, "datasonde"));
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();

    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToDevicePage(window, kTypeTroll, 4, CNewDevWizTroll9kPg::IDD));
        Screenshot(window, "troll-sensors");
        Press(window, kNext);
        ASSERT_NO_FATAL_FAILURE(CreateAndFinish(window, "troll"));
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << ::testing::PrintToString(Messages());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    const CString sondeName = doc->GetDataSrc(0)->GetName();
    const CString trollName = doc->GetDataSrc(1)->GetName();
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);
    EXPECT_EQ(doc->GetDataSrc(1)->GetParmObjCount(), 6); // the page's default sensors

    ASSERT_TRUE(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, ID_FILE_SAVE).empty());
    app->CloseAllDocuments(TRUE);
    ASSERT_NE(app->OpenDocumentFile(projectPath.c_str()), nullptr);
    CQuorixDoc* reopened = OpenProject();
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetDataSrcCount(), 2);
    EXPECT_EQ(reopened->GetDataSrc(0)->GetName(), sondeName);
    EXPECT_EQ(reopened->GetDataSrc(1)->GetName(), trollName);

    // Devices the wizard adds are on no site yet, and Interrogate All walks
    // the sites: each is read as the device view reads it.
    responder.ClearMessageBoxes();
    for (int i = 0; i < reopened->GetDataSrcCount(); ++i)
        reopened->InterrogateDevice(i, TRUE, FALSE);
    CBaseDataSrc& sonde = *reopened->GetDataSrc(0);
    CBaseDataSrc& troll = *reopened->GetDataSrc(1);
    EXPECT_EQ(sonde.GetSuccessCount(), 1) << DiagText();
    EXPECT_EQ(sonde.GetFailCount(), 0);
    EXPECT_EQ(troll.GetSuccessCount(), 1) << DiagText();
    EXPECT_NEAR(LastValue(sonde, 0), 21.25, 1e-4);
    EXPECT_NEAR(LastValue(sonde, 1), 7.5, 1e-4);
    EXPECT_NEAR(LastValue(troll, 0), 21.5, 1e-4); // temperature
    EXPECT_NEAR(LastValue(troll, 4), 8.4, 1e-4);  // DO, the sixth reading
    EXPECT_TRUE(hydrolab.HasEvent("MEASURE"));
    EXPECT_TRUE(insitu.HasEvent("REQUEST codes=100,1,151,150,11,12,25,146,147,148"));
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "newdevwiz-sondes-interrogated.png");

    // A sonde that stops answering fails its next reading and keeps its
    // stored values.
    hydrolab.Stop();
    com3.reset();
    CSimProcess silent;
    ASSERT_NO_FATAL_FAILURE(StartDevice(silent, com3, 3, {"--device", "hydrolab", "--fault", "silence"}));
    for (int i = 0; i < reopened->GetDataSrcCount(); ++i)
        reopened->InterrogateDevice(i, TRUE, FALSE);
    EXPECT_EQ(sonde.GetSuccessCount(), 1);
    EXPECT_EQ(sonde.GetFailCount(), 1);
    EXPECT_NEAR(LastValue(sonde, 0), 21.25, 1e-4);
    EXPECT_EQ(troll.GetSuccessCount(), 2);
}

// A project holding a tide gauge on COM5, opened by the user; the gauge is
// read into storage.
TEST_F(NewDevWizardSondesAppTest, TideGaugeOfAnOpenedProjectIsRead)
{
    CSimProcess gauge;
    std::unique_ptr<CScopedComPort> com5;
    ASSERT_NO_FATAL_FAILURE(StartDevice(gauge, com5, 5, {"--device", "tide", "--values", "2.0 3.0", "--period-ms", "20"}));
    const fs::path gaugeProject = UsersFolder() / "Harbour.qpr";
    {
        CQuorixDoc project;
        auto* pSite = new CKiv2_SiteObj;
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        pSite->AddDevNode(pNode);
        project.m_SiteArray.Add(pSite);
        auto* pGauge = new CNTWCGaugeDataSrc;
        pGauge->createParmSrc();
        CDWordArray nids;
        ASSERT_TRUE(pGauge->GetParmSrc()->detectDeviceParmList(nids, nullptr));
        ASSERT_TRUE(pGauge->SetDeviceParmNIDList(nids, 8));
        CCommPortInfo port;
        port.SetDefaultsDataSrc(4);
        pGauge->SetPortInfo(port);
        pGauge->SetName("Harbour gauge");
        project.m_DataSrcArray.Add(pGauge);
        ASSERT_TRUE(project.OnSaveDocument(gaugeProject.c_str()));
    }

    const std::string opened = OpenFromFileMenu(gaugeProject);
    ASSERT_TRUE(opened.empty()) << opened;
    CQuorixDoc* harbour = nullptr;
    CDocTemplate* projects = app->GetProjectTemplate();
    for (POSITION pos = projects->GetFirstDocPosition(); pos != nullptr;) {
        auto* pDoc = dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos));
        if (pDoc != nullptr && pDoc->GetDataSrcCount() == 1)
            harbour = pDoc;
    }
    ASSERT_NE(harbour, nullptr) << DiagText();
    ASSERT_EQ(harbour->m_SiteArray.GetSize(), 1);
    ASSERT_EQ(harbour->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    ASSERT_EQ(harbour->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetDataSrcIdx(), 0);
    ASSERT_FALSE(harbour->m_bSetup);
    ASSERT_TRUE(harbour->m_bDoneInit);
    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*harbour));
    CBaseDataSrc& tide = *harbour->GetDataSrc(0);
    EXPECT_EQ(tide.GetSuccessCount(), 1) << DiagText();
    EXPECT_NEAR(LastValue(tide, 0), 2.5, 1e-4);
    EXPECT_TRUE(Contains(DiagText(), "Average 4 data points: 2.500")) << DiagText();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "newdevwiz-tide-gauge-interrogated.png");
}

} // namespace
