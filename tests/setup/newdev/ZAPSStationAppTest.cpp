// A ZAPS station added through the new-device wizard in the running
// program, its station simulated by tests/sim/polled_sim.py on COM3: the
// parameters picked on the manual parameter page, the Summary, Finish; the
// station in the project's run view, saved and there when the project opens
// again; Project > Interrogate All stores its record and counts the sample;
// a station that answers with a bad date or not at all is a counted
// failure that stores nothing and keeps what was stored.

#include "NewDevWizTestSupport.h"

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CScheduler.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "core/CTimeStampData.h"
#include "setup/CSelParmDlg.h"
#include "setup/newdev/CNewDevWizManParmPg.h"
#include "shell/CRunDevOpView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace newdevwiz_test;

constexpr DWORD kTypeZAPS = 0x10780;

class ZAPSStationAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartStation({"--values", "12.5,7.25"}));
        projectPath = MakeProject("Lake.qpr");
        ASSERT_TRUE(Start({projectPath.string()}));
        app->m_pMainWnd->m_hWnd->resize(1000, 700);
        doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    // A new station on COM3, the one before gone.
    void StartStation(const std::vector<std::string>& args)
    {
        com3.reset();
        station = std::make_unique<CSimProcess>();
        std::vector<std::string> all{"--device", "zaps"};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        ASSERT_TRUE(station->Start(QUORIX_SOURCE_DIR "/tests/sim/polled_sim.py", all, error)) << error;
        com3 = std::make_unique<CScopedComPort>(3, station->PtyPath());
    }

    static CRunDevOpView* RunView(CQuorixDoc& project)
    {
        POSITION pos = project.GetFirstViewPosition();
        while (pos != nullptr)
            if (auto* view = dynamic_cast<CRunDevOpView*>(project.GetNextView(pos)))
                return view;
        return nullptr;
    }

    // The first two parameters the picker offers, in their first unit.
    void PickTwoParameters(CWnd& page)
    {
        responder.ExpectWindow([](CWnd& dlg) {
            for (int nItem : {0, 1}) {
                CUserInput::Choose(dlg, CSelParmDlg::IDC_AVAILABLE, nItem);
                CUserInput::SetCheck(dlg, CSelParmDlg::kUnitButtonIDs[0], BST_CHECKED);
                CUserInput::Press(dlg, CSelParmDlg::IDC_ADD);
            }
            CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
        });
        CUserInput::Press(page, CNewDevWizManParmPg::IDC_ADD_REMOVE);
    }

    void ChooseFromMenuBar(UINT nID)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID), "") << nID;
    }


    // The last sample stored for parameter i of the project's station.
    CTimeStampData LastStored(CQuorixDoc& project, int i) const
    {
        return project.GetStorage(0)->FindParmLastLogData(projectPath.c_str(), *project.GetDataSrc(0), i);
    }

    std::unique_ptr<CSimProcess> station;
    std::unique_ptr<CScopedComPort> com3;
    fs::path projectPath;
    CQuorixDoc* doc = nullptr;
};

TEST_F(ZAPSStationAppTest, StationIsAddedSavedReopenedAndInterrogated)
{
    std::vector<DWORD> picked;
    std::string device;

    responder.ExpectWindow([&](CWnd& window) {
        ChooseDevice(window, kTypeZAPS);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, 2);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizManParmPg::IDD);
        PickTwoParameters(ActivePage(window));
        CUserInput::Type(ActivePage(window), CNewDevWizManParmPg::IDC_LOG_INTERVAL, "15");
        const CNonPNPConfig& config = Sheet(window).m_manParmPg.GetConfig();
        picked.assign(config.m_NIDs.GetData(), config.m_NIDs.GetData() + config.m_NIDs.GetSize());
        Screenshot(window, "zaps-parameters");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        CString text;
        ActivePage(window).GetDlgItemText(CNewDevWizSumaryPg::IDC_DEVICE, text);
        device = text.GetString();
        Screenshot(window, "zaps-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
        Screenshot(window, "zaps-detected");
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_EQ(picked.size(), 2u);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pAdded = doc->GetDataSrc(0);
    EXPECT_EQ(pAdded->GetDevType(), kTypeZAPS);
    ASSERT_EQ(pAdded->GetParmObjCount(), 2);
    EXPECT_EQ(pAdded->GetLogInterval(), 900);
    EXPECT_EQ(station->CountEvents("REQUEST"), 0) << "adding the station asks it nothing";
    // The wizard places the station at the project's site, where
    // Interrogate All finds it, once. Read as a sensor of the computer is:
    // on its sample and log schedules, not interrogated on a schedule of its
    // own (which would switch those off when the project loads).
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    pAdded->GetInterrogateSch()->SetEnabled(FALSE);
    ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));

    // The project saved with the station opens again with it, and its run
    // view lists the station's two parameters.
    app->CloseAllDocuments(TRUE);
    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(projectPath.c_str()));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), kTypeZAPS);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);
    EXPECT_EQ(doc->GetDataSrc(0)->GetLogInterval(), 900);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->IsInitialised(); }));
    EXPECT_EQ(view->GetShownParmCount(), 2);

    // Interrogate All, with the station's log due, reads the station and
    // stores its record as one sample set.
    responder.ClearMessageBoxes();
    CBaseDataSrc& station0 = *doc->GetDataSrc(0);
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(station0));
    ChooseFromMenuBar(CQuorixDoc::kCmdInterrogateAll);
    ASSERT_TRUE(WaitFor([&] { return station0.GetSuccessCount() >= 1; })) << DiagText();
    EXPECT_GE(station->CountEvents("REQUEST"), 1);
    EXPECT_EQ(station0.GetFailCount(), 0);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 12.5);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 1).GetValue(), 7.25);
    const CTime stored = LastStored(*doc, 0).GetTime();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "zaps-interrogated.png");

    // A bad date and a silent station: each a failed interrogation in the
    // station's count, with its text; nothing stored, the record stored
    // before kept.
    const int nSuccesses = station0.GetSuccessCount();
    struct Case {
        std::vector<std::string> args;
        const char* text;
    } const cases[] = {
        {{"--stamp", "12/16/2026", "--values", "99,99"}, "Got ZPAS data."},
        {{"--silent-count", "-1"}, "Failed getting ZAPS data."},
    };
    int nFailures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NO_FATAL_FAILURE(StartStation(c.args));
        ASSERT_NO_FATAL_FAILURE(MakeLogDue(station0));
        ++nFailures;
        ChooseFromMenuBar(CQuorixDoc::kCmdInterrogateAll);
        ASSERT_TRUE(WaitFor([&] { return station0.GetFailCount() == nFailures; })) << DiagText();
        EXPECT_TRUE(Contains(DiagText(), c.text)) << DiagText();
        EXPECT_TRUE(Contains(DiagText(), "CZAPSParmSrc::interrogateDevData() -  Error parsing data.")) << DiagText();
        EXPECT_EQ(station0.GetSuccessCount(), nSuccesses);
        EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 12.5);
        EXPECT_EQ(LastStored(*doc, 0).GetTime(), stored);
    }
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "zaps-failed.png");
}

} // namespace
