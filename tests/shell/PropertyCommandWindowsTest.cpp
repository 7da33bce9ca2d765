// The Property command of a project with the program's windows: the site
// dialog opens on the selected site, OK renames it and saves the project,
// a name another site has is refused and Cancel keeps the site; an item
// whose window the program does not have yet says so and saves nothing.

#include "model/CKiv2_SiteObj.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "shell/CShellProjectServices.h"
#include "shell/CShellPropertySheets.h"
#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellTest.h"

#include <QDir>
#include <QWidget>

#include <filesystem>
#include <string>

namespace {

constexpr int kSiteNameEdit = 1137;
constexpr int kSiteDescEdit = 1138;

class PropertyCommandWindowsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
        SetProjectServices(&services);
        SetPropertySheets(&GetShellPropertySheets());
        doc.SetPathName(project.Path().c_str(), FALSE);
        for (const char* name : {"North shore", "Dam"}) {
            auto* pSite = new CKiv2_SiteObj;
            pSite->SetName(name);
            pSite->SetDesc("By the water");
            doc.m_SiteArray.Add(pSite);
        }
    }

    void TearDown() override
    {
        SetPropertySheets(nullptr);
        SetProjectServices(nullptr);
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }

    void RunProperty(int nSite, int nDev = -1, int nSensor = -1, int nParm = -1)
    {
        CKiv2_SiteTreeAddr& selected = doc.m_SelItemAddr;
        selected.m_nSiteIdx = nSite;
        selected.m_nDevIdx = nDev;
        selected.m_nSensorIdx = nSensor;
        selected.m_nParmIdx = nParm;
        doc.OnCmdMsg(CQuorixDoc::kCmdProperty, CN_COMMAND, nullptr, nullptr);
    }
    std::string SiteName() const { return doc.m_SiteArray.GetSiteAt(0)->GetName().GetString(); }

    CCoreTestShell shell;
    CScriptedResponder responder;
    CSettingsSet settings;
    CShellProjectServices services;
    CTestProject project;
    CQuorixDoc doc;
};

TEST_F(PropertyCommandWindowsTest, TheSiteDialogRenamesTheSelectedSiteAndSaves)
{
    std::string shownName;
    responder.ExpectWindow([&](CWnd& window) {
        CString text;
        window.GetDlgItemText(kSiteNameEdit, text);
        shownName = text.GetString();
        quorix_test::SaveScreenshot(window.m_hWnd, "SitePropertyDialog.png");
        CUserInput::Type(window, kSiteNameEdit, "  North bay ");
        CUserInput::Type(window, kSiteDescEdit, "Moved buoy");
        CUserInput::Press(window, IDOK);
    });
    RunProperty(0);

    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(shownName, "North shore");
    EXPECT_EQ(SiteName(), "North bay");
    EXPECT_EQ(doc.m_SiteArray.GetSiteAt(0)->GetDesc(), "Moved buoy");
    EXPECT_TRUE(std::filesystem::exists(project.Path())) << shell.diag;
    EXPECT_FALSE(doc.m_bSetup);
}

TEST_F(PropertyCommandWindowsTest, ANameAnotherSiteHasIsRefusedAndCancelKeepsTheSite)
{
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, kSiteNameEdit, "dam");
        CUserInput::Press(window, IDOK);
        CUserInput::Press(window, IDCANCEL);
    });
    RunProperty(0);

    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(responder.MessageTexts()[0], "Site 'dam' already exist.");
    EXPECT_EQ(SiteName(), "North shore");
    EXPECT_FALSE(std::filesystem::exists(project.Path()));
}

TEST_F(PropertyCommandWindowsTest, AWindowThatIsNotThereYetIsSaidSo)
{
    RunProperty(0, 0, 0, 0);
    EXPECT_EQ(shell.boxes,
              (std::vector<std::string>{"The parameter property dialog is not available yet in this version."}));
    EXPECT_FALSE(std::filesystem::exists(project.Path()));
    EXPECT_FALSE(doc.m_bSetup);
}

} // namespace
