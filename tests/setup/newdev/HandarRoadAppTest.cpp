// A Handar 3P and a Handar 555, which no wizard page offers, in a project
// built by the program's own classes and opened by the user with File >
// Open in the running program; Project > Interrogate All uploads both
// loggers (tests/sim/handar_sim.py on COM54 and COM55) into storage, and
// once more after they logged on: the newest stored samples are the new
// ones. Screenshots of the main window after each round.

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include "comm/CCommPortInfo.h"
#include "core/CTimeStampData.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CHandarDataSrc.h"
#include "drivers/instruments/weather/CHandarParmSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/CommonDialogs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHandar3PCom = 54;
constexpr int kHandar555Com = 55;
// Water temperature and pH in their first units, in the shipped library.
constexpr DWORD kHandarRoadTemperature = 0x30000;
constexpr DWORD kHandarRoadPH = 0x120000;

// Yesterday's date as the loggers write it ("%m/%d/%y"): the storage looks
// for the newest samples within the last months.
std::string HandarYesterday()
{
    const std::time_t when = std::time(nullptr) - 24 * 3600;
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

class HandarRoadAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        // Line and prompt waits that a loaded machine still meets.
        std::ofstream(home.Path() / "timing.ini") << "[DevHandar]\nDirect=2 50 50 2 1000 1500\n";
        ASSERT_TRUE(Start({MakeProject("Lake.qpr").string()}));
        app->m_pMainWnd->m_hWnd->resize(1000, 700);
        responder.ClearMessageBoxes();
    }

    void StartLogger(std::unique_ptr<CSimProcess>& sim, std::unique_ptr<CScopedComPort>& port, int nCom,
                     const std::vector<std::string>& args)
    {
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/handar_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(nCom, sim->PtyPath());
    }

    // The two loggers with their contents: yesterday at 10:00 (and 10:15),
    // with bMore also at 10:30.
    void StartLoggers(bool bMore)
    {
        const std::string day = HandarYesterday();
        std::vector<std::string> threeP{"--line", "1|" + day + " 10:00:00 1.0 2.0", "--line",
                                        "2|" + day + " 10:00:00 5.5 6.5"};
        std::vector<std::string> fiveFiveFive{"--model", "555", "--buffer", day + " 10:00:00 3.25 4.25", "--buffer",
                                              day + " 10:15:00 3.5 4.5"};
        if (bMore) {
            threeP.insert(threeP.end(), {"--line", "1|" + day + " 10:30:00 2.5", "--line",
                                         "2|" + day + " 10:30:00 7.5"});
            fiveFiveFive.insert(fiveFiveFive.end(), {"--buffer", day + " 10:30:00 3.75 4.75"});
        }
        ASSERT_NO_FATAL_FAILURE(StartLogger(logger3P, com3P, kHandar3PCom, threeP));
        ASSERT_NO_FATAL_FAILURE(StartLogger(logger555, com555, kHandar555Com, fiveFiveFive));
    }

    // A project of one site holding a Handar 3P and a Handar 555, each with
    // two parameters, saved as the program saves it.
    void SaveHandarProject(const fs::path& path)
    {
        CQuorixDoc project;
        auto* pSite = new CKiv2_SiteObj;
        project.m_SiteArray.Add(pSite);
        CDWordArray nids;
        nids.Add(kHandarRoadTemperature);
        nids.Add(kHandarRoadPH);
        // Each device has ids of its own, which name its data and upload files.
        const struct {
            CBaseDataSrc* dataSrc;
            int nCom;
            const char* name;
            WORD wID;
        } loggers[] = {
            {new CHandar3PDataSrc, kHandar3PCom, "Weir 3P", 1},
            {new CHandar555DataSrc, kHandar555Com, "Weir 555", 2},
        };
        for (const auto& logger : loggers) {
            logger.dataSrc->createParmSrc();
            ASSERT_TRUE(logger.dataSrc->SetDeviceParmNIDList(nids, 8));
            CCommPortInfo port;
            port.SetDefaultsDataSrc(logger.nCom - 1);
            logger.dataSrc->SetPortInfo(port);
            logger.dataSrc->SetName(logger.name);
            logger.dataSrc->SetDeviceID(logger.wID);
            logger.dataSrc->SetDevUniqueID(logger.wID);
            auto* pNode = new CKiv_DevNode;
            pNode->SetDataSrcIdx(project.m_DataSrcArray.GetSize());
            pSite->AddDevNode(pNode);
            project.m_DataSrcArray.Add(logger.dataSrc);
        }
        auto* pSource = dynamic_cast<CHandar3PParmSrc*>(loggers[0].dataSrc->GetParmSrc());
        ASSERT_NE(pSource, nullptr);
        pSource->GetConfig().m_strPassword = "secret";
        ASSERT_TRUE(project.OnSaveDocument(path.c_str()));
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        return quorix_test::WaitUntil(condition, 90000);
    }

    // Project > Interrogate All; returns when every device was read once
    // more.
    void InterrogateAll(CQuorixDoc& project)
    {
        int nBefore = 0;
        for (int i = 0; i < project.GetDataSrcCount(); ++i)
            nBefore += project.GetDataSrc(i)->GetSuccessCount() + project.GetDataSrc(i)->GetFailCount();
        const std::string error =
            menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(WaitFor([&] {
            int nNow = 0;
            for (int i = 0; i < project.GetDataSrcCount(); ++i)
                nNow += project.GetDataSrc(i)->GetSuccessCount() + project.GetDataSrc(i)->GetFailCount();
            return !project.m_bAcquiringData && nNow >= nBefore + project.GetDataSrcCount();
        })) << Counts(project) << DiagText().substr(DiagText().size() > 3000 ? DiagText().size() - 3000 : 0);
    }

    static std::string Counts(CQuorixDoc& project)
    {
        std::string text;
        for (int i = 0; i < project.GetDataSrcCount(); ++i) {
            const CBaseDataSrc* pDataSrc = project.GetDataSrc(i);
            text += "device " + std::to_string(i) + ": ok " + std::to_string(pDataSrc->GetSuccessCount()) +
                    " failed " + std::to_string(pDataSrc->GetFailCount()) + " status " +
                    std::to_string(pDataSrc->GetStatus()) + "\n";
        }
        return text;
    }

    CTimeStampData LastStored(CQuorixDoc& project, int nDevice, int nParm)
    {
        return project.GetStorage(nDevice)->FindParmLastLogData(project.GetPathName(), *project.GetDataSrc(nDevice),
                                                                 nParm);
    }

    std::unique_ptr<CSimProcess> logger3P;
    std::unique_ptr<CSimProcess> logger555;
    std::unique_ptr<CScopedComPort> com3P;
    std::unique_ptr<CScopedComPort> com555;
};

TEST_F(HandarRoadAppTest, LoggersOfAnOpenedProjectAreInterrogatedIntoStorage)
{
    ASSERT_NO_FATAL_FAILURE(StartLoggers(false));
    const fs::path weirProject = UsersFolder() / "Weir.qpr";
    ASSERT_NO_FATAL_FAILURE(SaveHandarProject(weirProject));

    const std::string opened = OpenFromFileMenu(weirProject);
    ASSERT_TRUE(opened.empty()) << opened;
    CQuorixDoc* weir = nullptr;
    CDocTemplate* projects = app->GetProjectTemplate();
    for (POSITION pos = projects->GetFirstDocPosition(); pos != nullptr;) {
        auto* pDoc = dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos));
        if (pDoc != nullptr && pDoc->GetDataSrcCount() == 2)
            weir = pDoc;
    }
    ASSERT_NE(weir, nullptr) << DiagText();
    ASSERT_TRUE(weir->m_bDoneInit);
    ASSERT_NE(dynamic_cast<CHandar3PDataSrc*>(weir->GetDataSrc(0)), nullptr);
    ASSERT_NE(dynamic_cast<CHandar555DataSrc*>(weir->GetDataSrc(1)), nullptr);
    auto* p3P = dynamic_cast<CHandar3PParmSrc*>(weir->GetDataSrc(0)->GetParmSrc());
    ASSERT_NE(p3P, nullptr);
    EXPECT_EQ(p3P->GetConfig().m_strPassword, "secret");

    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*weir));
    CBaseDataSrc& threeP = *weir->GetDataSrc(0);
    CBaseDataSrc& fiveFiveFive = *weir->GetDataSrc(1);
    EXPECT_EQ(threeP.GetSuccessCount(), 1) << DiagText();
    EXPECT_EQ(fiveFiveFive.GetSuccessCount(), 1) << DiagText();
    EXPECT_TRUE(logger3P->HasEvent("LOGIN ok"));
    EXPECT_EQ(logger3P->CountEvents("UPLOAD"), 2);
    EXPECT_EQ(logger555->CountEvents("BUFFER RDATA"), 1);
    EXPECT_NEAR(LastStored(*weir, 0, 0).GetValue(), 2.0, 1e-6);
    EXPECT_NEAR(LastStored(*weir, 0, 1).GetValue(), 6.5, 1e-6);
    EXPECT_NEAR(LastStored(*weir, 1, 0).GetValue(), 3.5, 1e-6);
    EXPECT_NEAR(LastStored(*weir, 1, 1).GetValue(), 4.5, 1e-6);
    const CTime firstNewest = LastStored(*weir, 1, 0).GetTime();
    EXPECT_EQ(DiagText().find("secret"), std::string::npos);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "handar-interrogated.png");

    // The loggers logged on: the next round stores the new samples, the
    // 3P asked only for what is after its newest stored samples.
    ASSERT_NO_FATAL_FAILURE(StartLoggers(true));
    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*weir));
    EXPECT_EQ(threeP.GetSuccessCount(), 2) << DiagText();
    EXPECT_EQ(fiveFiveFive.GetSuccessCount(), 2) << DiagText();
    const std::string day = HandarYesterday();
    EXPECT_TRUE(logger3P->HasEvent("UPLOAD store=1 start=" + day + " 10:16:00"))
        << ::testing::PrintToString(logger3P->Events());
    EXPECT_NEAR(LastStored(*weir, 0, 0).GetValue(), 2.5, 1e-6);
    EXPECT_NEAR(LastStored(*weir, 0, 1).GetValue(), 7.5, 1e-6);
    EXPECT_NEAR(LastStored(*weir, 1, 0).GetValue(), 3.75, 1e-6);
    EXPECT_EQ(LastStored(*weir, 1, 0).GetTime(), firstNewest + CTimeSpan(15 * 60));
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "handar-interrogated-again.png");
}

} // namespace
