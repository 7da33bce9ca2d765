// Closing a project: the order of SaveModified's steps, its refusals, the
// old-format question, the offline setting, a failed save, CanCloseFrame,
// OnCloseDocument's teardown and the File menu's state.

#include "EngineTestSupport.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

class ProjectClose : public ::testing::Test, public CEngineFixture {
protected:
    ProjectClose()
    {
        AddSiteOfDevices({"One", "Two"});
        log.clear();
    }
};

class CProjectCloseTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    BOOL enabled = -1;
};

TEST_F(ProjectClose, AnIdleProjectIsSavedAndStoppedLastDeviceFirstBeforeItCloses)
{
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(doc->m_bClosing);
    EXPECT_EQ(log, (CallLog{"supervisor", "custom views", std::string("save ") + kProjectPath, "stop Two", "stop One",
                            "hide help"}));
    // Not modified: the framework asks nothing.
    EXPECT_TRUE(shell.boxes.empty());

    log.clear();
    doc->OnCloseDocument();
    EXPECT_TRUE(docDeleted);
    EXPECT_EQ(log, (CallLog{"send quit", "close server socket", "deleted", "reset alarms", "detach nav panel",
                            "hide companion bar"}));
}

TEST_F(ProjectClose, TheProjectPartOfAReportLeavesTheSharedBarsAlone)
{
    doc->m_bReportDoc = TRUE;
    doc->OnCloseDocument();
    EXPECT_EQ(log, (CallLog{"send quit", "close server socket", "deleted", "hide companion bar"}));
}

TEST_F(ProjectClose, ARefusedSupervisorOrACancelledCustomViewKeepsTheProjectOpenAndNotClosing)
{
    project.supervisor = FALSE;
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_FALSE(doc->CanCloseFrame(nullptr));
    EXPECT_EQ(log, (CallLog{"supervisor", "supervisor"}));

    project.supervisor = TRUE;
    project.customViewsMayClose = FALSE;
    log.clear();
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_FALSE(doc->CanCloseFrame(nullptr));
    EXPECT_EQ(log, (CallLog{"supervisor", "custom views", "supervisor", "custom views"}));
    EXPECT_FALSE(doc->m_bClosing);
}

TEST_F(ProjectClose, CanCloseFrameAsksSaveModifiedForTheLastFrame)
{
    EXPECT_TRUE(doc->CanCloseFrame(nullptr));
    EXPECT_EQ(log, (CallLog{"supervisor", "custom views", "supervisor", "custom views",
                            std::string("save ") + kProjectPath, "stop Two", "stop One", "hide help"}));
}

TEST_F(ProjectClose, AClosingFrameIsForgottenByTheViewRecordsThatShowedIt)
{
    // Frames are only compared, never used.
    int frames[2] = {};
    auto* pClosing = reinterpret_cast<CFrameWnd*>(&frames[0]);
    auto* pOther = reinterpret_cast<CFrameWnd*>(&frames[1]);
    auto record = [](CFrameWnd* pFrame) {
        auto* pInfo = new CCustViewInfo;
        pInfo->SetFrame(pFrame);
        return pInfo;
    };
    struct Case {
        const char* what;
        std::vector<CFrameWnd*> views;
        CFrameWnd* area;
        CFrameWnd* site;
        std::vector<CFrameWnd*> viewsAfter;
        CFrameWnd* areaAfter;
        CFrameWnd* siteAfter;
    };
    const std::vector<Case> cases = {
        {"custom views first", {pClosing, pOther, pClosing}, pClosing, pClosing, {nullptr, pOther, nullptr}, pClosing,
         pClosing},
        {"then the area map", {pOther}, pClosing, pClosing, {pOther}, nullptr, pClosing},
        {"then the site map", {pOther}, pOther, pClosing, {pOther}, pOther, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->m_CustViewArray.DeleteAll();
        for (CFrameWnd* pFrame : c.views)
            doc->m_CustViewArray.Add(record(pFrame));
        doc->m_pAreaMapView.reset(record(c.area));
        doc->m_pSiteMapView.reset(record(c.site));

        // The document's view is in no frame: another frame still shows it,
        // so the frame may close without asking SaveModified.
        EXPECT_TRUE(doc->CanCloseFrame(pClosing));
        std::vector<CFrameWnd*> after;
        for (int i = 0; i < doc->m_CustViewArray.GetSize(); ++i)
            after.push_back(doc->m_CustViewArray.GetAt(i)->GetFrame());
        EXPECT_EQ(after, c.viewsAfter);
        EXPECT_EQ(doc->m_pAreaMapView->GetFrame(), c.areaAfter);
        EXPECT_EQ(doc->m_pSiteMapView->GetFrame(), c.siteAfter);
    }
    EXPECT_TRUE(Entries(log, "save").empty());
}

TEST_F(ProjectClose, AnOldFormatProjectIsOfferedTheNewFormatOnEveryTry)
{
    doc->m_bNewFormat = FALSE;
    shell.answers = {IDNO, IDNO};
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Do you want to save the project in the new format?",
                                                     "Do you want to save the project in the new format?"}));
}

TEST_F(ProjectClose, DuringAnAcquisitionTheCloseIsRefusedAndTheAcquisitionCancelled)
{
    doc->m_bAcquiringData = TRUE;
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(doc->m_bClosing);
    EXPECT_TRUE(boxes.state.cancelled);
    EXPECT_EQ(project.docMsg, "Cancelling data acquisition and preparing to close...\nPlease wait.");
    EXPECT_TRUE(Entries(log, "save").empty());
    EXPECT_TRUE(Entries(log, "stop").empty());

    // Without a progress box there is nothing to cancel and nothing is said.
    project.docMsg.clear();
    doc->m_pProgressDlg.reset();
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(project.docMsg.empty());
}

TEST_F(ProjectClose, OfflineProjectsCloseWithoutTheFrameworksSaveQuestion)
{
    CScriptedResponder responder;
    doc->SetModifiedFlag(TRUE);
    responder.AnswerMessageBox(IDNO);
    EXPECT_TRUE(doc->SaveModified());
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_NE(std::string(responder.MessageTexts()[0]).find("Lake.qpr"), std::string::npos);

    responder.ClearMessageBoxes();
    appSettings.Settings().GetAppProfile().m_bRunQPROffline = TRUE;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// Cancel in the framework's save question keeps the project open and at
// work: it is not left half closed.
TEST_F(ProjectClose, ACancelledSaveQuestionKeepsTheProjectOpenAndNotClosing)
{
    CScriptedResponder responder;
    doc->SetModifiedFlag(TRUE);
    responder.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_FALSE(doc->m_bClosing);
    EXPECT_TRUE(shell.DiagHas("Close refused: the project stays open."));
}

TEST_F(ProjectClose, AFailedSaveDoesNotStopTheCloseButIsReported)
{
    doc->throwOnSave = true;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Entries(log, "stop").size(), 2u);
    EXPECT_TRUE(shell.DiagHas("Fail saving project '/projects/Lake.qpr' before closing"));
}

TEST_F(ProjectClose, FileCloseIsAlwaysOfferedAndSaveAsNever)
{
    CProjectCloseTestCmdUI ui;
    ASSERT_TRUE(doc->OnCmdMsg(ID_FILE_CLOSE, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(ui.enabled);
    ASSERT_TRUE(doc->OnCmdMsg(ID_FILE_SAVE_AS, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_FALSE(ui.enabled);
}

} // namespace
