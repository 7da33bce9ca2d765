// The Basemap menu of a project in the running program: a new page is
// named in the basemap name prompt and its view folder made, but the page
// windows come later, and the menu says so without adding a page; the map
// items follow the project's maps.

#include "QuorixAppFixture.h"

#include "shell/CPromptBasemapNameDlg.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinUser.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class CustViewCommandsTest : public QuorixAppTest {
protected:
    void Command(UINT nID) { app->GetMainFrame()->SendMessage(WM_COMMAND, nID, 0); }

    // The name prompt shows the default name; the user takes it.
    void ExpectNamePrompt(const char* defaultName, const char* shot)
    {
        responder.ExpectWindow([defaultName, shot](CWnd& window) {
            CString name;
            window.GetDlgItemText(CPromptBasemapNameDlg::IDC_NAME, name);
            EXPECT_STREQ(name, defaultName);
            if (shot != nullptr) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shot));
            }
            CUserInput::Press(window, CPromptBasemapNameDlg::IDC_OK);
        });
    }
};

TEST_F(CustViewCommandsTest, BasemapMenuSaysWhatIsNotThereYetAndChangesNothing)
{
    const fs::path lake = MakeProject("Lake.qpr");
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(lake.c_str()));
    ASSERT_NE(doc, nullptr);
    const std::string notYet = "The custom view window is not available yet in this version.";

    const struct {
        UINT nID;
        const char* defaultName;
        const char* shot;
    } creating[] = {
        {CQuorixDoc::kCmdNewBasemap, "Basemap 0", "basemap-name-prompt.png"},
        {CQuorixDoc::kCmdEditAreaMap, "Floxweb area map", nullptr},
        {CQuorixDoc::kCmdEditSiteMap, "Floxweb site map", nullptr},
    };
    for (const auto& c : creating) {
        SCOPED_TRACE(c.defaultName);
        responder.ClearMessageBoxes();
        ExpectNamePrompt(c.defaultName, c.shot);
        Command(c.nID);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{notYet});
    }
    EXPECT_TRUE(fs::is_directory(UsersFolder() / "Lake.View"));
    EXPECT_EQ(doc->m_CustViewArray.GetSize(), 0);
    EXPECT_FALSE(doc->m_pAreaMapView);
    EXPECT_FALSE(doc->m_pSiteMapView);
    EXPECT_EQ(doc->m_nNextCustViewNo, -1);

    responder.ClearMessageBoxes();
    Command(CQuorixDoc::kCmdManageBasemap);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The custom view manager is not available yet in this version."});

    // Without maps there is nothing to remove: nothing is asked.
    responder.ClearMessageBoxes();
    Command(CQuorixDoc::kCmdRemoveAreaMap);
    Command(CQuorixDoc::kCmdRemoveSiteMap);
    EXPECT_TRUE(Messages().empty());

    // A map the project has is edited in its window, which is not there
    // yet either; removing it asks and keeps its file.
    const fs::path mapFile = UsersFolder() / "Lake.View" / "Lake_floxwebarea_0.cvw";
    std::ofstream(mapFile) << "page";
    doc->m_pAreaMapView = std::make_unique<CCustViewInfo>();
    doc->m_pAreaMapView->SetFilePath(mapFile.c_str());
    responder.ClearMessageBoxes();
    Command(CQuorixDoc::kCmdEditAreaMap);
    EXPECT_EQ(Messages(), std::vector<std::string>{notYet});
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDYES);
    Command(CQuorixDoc::kCmdRemoveAreaMap);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Are you sure you want to remove the Floxweb area map?"});
    EXPECT_FALSE(doc->m_pAreaMapView);
    EXPECT_TRUE(fs::exists(mapFile));
}

} // namespace
