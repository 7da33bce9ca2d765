// The project's message dialog, made by the shell's project services for
// each project document: a notice with or without OK and Cancel, hidden by
// its buttons through the document and shown again for the next notice;
// without an owner its buttons end it as any dialog. Screenshots of the
// notice with and without buttons.

#include "tests/support/ShellTest.h"

#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "shell/CQPRDocMsgDlg.h"
#include "shell/CShellProjectServices.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>

#include <memory>

namespace {

class DocMsgDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetProjectServices(&services);
        doc = std::make_unique<CQuorixDoc>();
        dialog = dynamic_cast<CQPRDocMsgDlg*>(doc->m_pMsgDlg.get());
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override
    {
        doc.reset();
        SetProjectServices(nullptr);
        ShellTest::TearDown();
    }

    bool Visible(int nID) const { return dialog->GetDlgItem(nID)->IsWindowVisible() != FALSE; }

    CString ShownText() const
    {
        CString text;
        dialog->GetDlgItemText(CQPRDocMsgDlg::IDC_MSG_TEXT, text);
        return text;
    }

    CShellProjectServices services;
    std::unique_ptr<CQuorixDoc> doc;
    CQPRDocMsgDlg* dialog = nullptr;
};

} // namespace

TEST_F(DocMsgDlgTest, TheDocumentsDialogIsMadeHiddenWithItsTemplate)
{
    EXPECT_EQ(dialog->GetOwner(), doc.get());
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->m_hWnd->windowTitle(), "Quorix Message");
    EXPECT_EQ(dialog->GetParent(), nullptr);
}

TEST_F(DocMsgDlgTest, ANoticeWithoutButtonsHasNeitherOkNorCancel)
{
    doc->ShowDocMsg("Cancelling data acquisition and preparing to close...\nPlease wait.", FALSE);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_STREQ(ShownText(), "Cancelling data acquisition and preparing to close...\nPlease wait.");
    EXPECT_FALSE(Visible(IDOK));
    EXPECT_FALSE(Visible(IDCANCEL));
    EXPECT_TRUE(quorix_test::SaveScreenshot(dialog->m_hWnd, "project-message-no-buttons.png"));

    doc->HideDocMsg();
    EXPECT_FALSE(dialog->IsWindowVisible());
    // Both buttons are back for the next notice.
    for (int nID : {IDOK, IDCANCEL})
        EXPECT_TRUE(dialog->GetDlgItem(nID)->m_hWnd->isVisibleTo(dialog->m_hWnd)) << nID;
}

TEST_F(DocMsgDlgTest, ANoticeWithButtonsHasBothAndEachHidesItThroughTheDocument)
{
    for (int nID : {IDOK, IDCANCEL}) {
        doc->ShowDocMsg("Server stopped.", FALSE);
        doc->ShowDocMsg("The project file was saved.", TRUE);
        EXPECT_STREQ(ShownText(), "The project file was saved.");
        EXPECT_TRUE(Visible(IDOK));
        EXPECT_TRUE(Visible(IDCANCEL));
        if (nID == IDOK) {
            EXPECT_TRUE(quorix_test::SaveScreenshot(dialog->m_hWnd, "project-message-with-buttons.png"));
        }

        CUserInput::Press(*dialog, nID);
        EXPECT_FALSE(dialog->IsWindowVisible()) << nID;
        // Hidden, not destroyed: the next notice shows in the same window.
        ASSERT_NE(dialog->m_hWnd, nullptr);
        EXPECT_EQ(doc->m_pMsgDlg.get(), dialog);
    }
}

TEST_F(DocMsgDlgTest, WithoutAnOwnerTheButtonsEndTheDialog)
{
    for (int nID : {IDOK, IDCANCEL}) {
        CScriptedResponder responder;
        responder.ExpectWindow([nID](CWnd& window) { CUserInput::Press(window, nID); });
        CQPRDocMsgDlg restore(static_cast<CWnd*>(nullptr));
        EXPECT_EQ(restore.GetOwner(), nullptr);
        EXPECT_EQ(restore.DoModal(), nID);
    }
}

TEST_F(DocMsgDlgTest, WithoutTheShellsServicesTheDocumentHasNoDialogAndItsNoticesDoNothing)
{
    SetProjectServices(nullptr);
    CQuorixDoc windowless;
    EXPECT_EQ(windowless.m_pMsgDlg, nullptr);
    windowless.ShowDocMsg("nobody sees this", TRUE);
    windowless.HideDocMsg();
    SetProjectServices(&services);
}
