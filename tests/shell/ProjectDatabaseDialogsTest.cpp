// The project's Add Field Note and Repost Data commands through the
// shell's dialogs, answered as a user would.

#include "tests/support/ShellTest.h"

#include "core/CDebugObj.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "shell/CPromptFromToTimeDlg.h"
#include "shell/CShellProjectServices.h"

#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class ProjectDatabaseDialogsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        folder = MakeTempFolder("quorix-db-dialogs");
        SetProjectServices(&GetShellProjectServices());
        doc = std::make_unique<CQuorixDoc>();
        doc->SetPathName((folder + "/Lake.qpr").c_str(), FALSE);
        doc->m_bDoneInit = TRUE;
    }
    void TearDown() override
    {
        doc.reset();
        SetProjectServices(nullptr);
        std::filesystem::remove_all(folder);
        ShellTest::TearDown();
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    CScriptedResponder responder;
    std::string folder;
    std::unique_ptr<CQuorixDoc> doc;
};

TEST_F(ProjectDatabaseDialogsTest, AddFieldNoteWritesWhatTheDialogTook)
{
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 1408, "Sonde cleaned");
        CUserInput::Type(window, 1409, "Wiper and probe guard");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "add-field-note-dialog.png"));
        CUserInput::Press(window, 977);
    });
    doc->OnCmdMsg(CQuorixDoc::kCmdAddFieldNote, CN_COMMAND, nullptr, nullptr);
    const std::string text = ReadFile(folder + "/Lake.Note/fieldnote.xml");
    EXPECT_NE(text.find("<Desc><![CDATA[Sonde cleaned]]></Desc>\n<Detail><![CDATA[Wiper and probe guard]]></Detail>"),
              std::string::npos)
        << text;

    // Cancelled: nothing more is written.
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, 1000); });
    doc->OnCmdMsg(CQuorixDoc::kCmdAddFieldNote, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(ReadFile(folder + "/Lake.Note/fieldnote.xml"), text);
}

TEST_F(ProjectDatabaseDialogsTest, RepostDataAsksForItsWindowAndFile)
{
    const std::string out = folder + "/repost.sql";
    responder.ExpectWindow([&out](CWnd& window) {
        CUserInput::SetCheck(window, CPromptFromToTimeDlg::IDC_SEND_TO_FILE, BST_CHECKED);
        CUserInput::Type(window, CPromptFromToTimeDlg::IDC_FILE_NAME, out.c_str());
        CUserInput::Press(window, CPromptFromToTimeDlg::IDC_OK);
    });
    doc->OnCmdMsg(CQuorixDoc::kCmdRepostData, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(shell.Showed("Done.")) << ::testing::PrintToString(shell.boxes);
    EXPECT_TRUE(std::filesystem::exists(out));

    // Cancelled: nothing is reposted and nothing shown.
    shell.boxes.clear();
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CPromptFromToTimeDlg::IDC_CANCEL); });
    doc->OnCmdMsg(CQuorixDoc::kCmdRepostData, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(shell.boxes.empty());
}

} // namespace
