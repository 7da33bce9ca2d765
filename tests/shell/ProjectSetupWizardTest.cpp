// The project setup wizard played as a user would through Project > Setup
// Device Wizard on the sample project: the page order and the sheet's look,
// the Site page's Add with its refusals, Delete on a site (whose loggers are
// then no longer read), and the device-document links of the catalogue,
// which open only DEVLIB files and web addresses.

#include "SampleProjectFixture.h"
#include "SiteTreeTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "platform/win/WinProcess.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "tests/support/Screenshot.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using BasePg = CKiv2_ProjSetup_BasePg;

CKiv2_ProjSetupSht& Wizard(CWnd& window)
{
    return static_cast<CKiv2_ProjSetupSht&>(window);
}

CString Text(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

// The first item of the Project Map whose label is the text.
HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM hFirst, const CString& text)
{
    for (HTREEITEM hItem = hFirst; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        if (tree.GetItemText(hItem) == text)
            return hItem;
        if (HTREEITEM hFound = FindItem(tree, tree.GetChildItem(hItem), text))
            return hFound;
    }
    return nullptr;
}

void ClickItem(BasePg& page, HTREEITEM hItem)
{
    CKiv2_SiteTreeCtrl& tree = page.GetSiteTree();
    tree.EnsureVisible(hItem);
    TreeMouse(tree).Click(TreeMouse(tree).LabelOf(hItem));
}

// Records what the desktop would have been asked to open.
class CRecordingOpener : public CDocumentOpener {
public:
    CRecordingOpener() { AfxSetDocumentOpener(this); }
    ~CRecordingOpener() override { AfxSetDocumentOpener(nullptr); }
    BOOL Open(const std::string& target) override
    {
        opened.push_back(target);
        return TRUE;
    }
    std::vector<std::string> opened;
};

class ProjectSetupWizardTest : public SampleProjectTest {
protected:
    CQuorixDoc* OpenSample()
    {
        if (!Start({"/nodoc"}))
            return nullptr;
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
        if (doc != nullptr)
            app->m_pMainWnd->m_hWnd->resize(900, 600);
        return doc;
    }

    // Project > Setup Device Wizard with the action playing the user.
    void RunWizard(CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
};

TEST_F(ProjectSetupWizardTest, SitePageAddsUniqueSitesAndRefusesBadNames)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const CString sampleSite = doc->m_SiteArray.GetSiteAt(0)->GetName();
    const int nNextID = doc->m_SiteArray.m_nNextSiteID;
    std::vector<CString> shown;
    CString closeText;
    CString caption;
    CString nameAfterAdd;
    int nSitesAfterNext = -1;
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = Wizard(window);
        caption = sheet.GetTitle();
        closeText = Text(window, IDCANCEL);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_introPg);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-intro.png");
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sitePg);
        CKiv2_ProjSetup_SitePg& site = sheet.m_sitePg;
        EXPECT_EQ(Text(site, BasePg::IDC_NAME), "Site1");
        EXPECT_FALSE(site.GetDlgItem(BasePg::IDC_MFG)->IsWindowVisible());

        // The sample's site in other case, with blanks around it.
        CString other = " " + sampleSite;
        other.MakeLower();
        other += "  ";
        CUserInput::Type(site, BasePg::IDC_NAME, other);
        CUserInput::Press(site, BasePg::IDC_ADD);
        EXPECT_EQ(Text(site, BasePg::IDC_NAME), CString(sampleSite).MakeLower());
        // Blank.
        CUserInput::Type(site, BasePg::IDC_NAME, "   ");
        CUserInput::Press(site, BasePg::IDC_ADD);
        // A new one.
        CUserInput::Type(site, BasePg::IDC_NAME, "North 09");
        CUserInput::Type(site, BasePg::IDC_DESC, " By the lake ");
        CUserInput::Press(site, BasePg::IDC_ADD);
        nameAfterAdd = Text(site, BasePg::IDC_NAME);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-site.png");
        // Next with sites present adds nothing, whatever the field holds.
        CUserInput::Type(site, BasePg::IDC_NAME, "South");
        CUserInput::Press(window, ID_WIZNEXT);
        nSitesAfterNext = doc->m_SiteArray.GetSize();
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        CUserInput::Press(window, IDCANCEL);
    });
    for (const CString& text : responder.MessageTexts())
        shown.push_back(text);
    EXPECT_EQ(caption, " Setup Device Wizard");
    EXPECT_EQ(closeText, "&Close");
    CString duplicate;
    duplicate.Format("Site '%s' already exist.", CString(sampleSite).MakeLower().GetString());
    EXPECT_EQ(shown, (std::vector<CString>{duplicate, "Please enter site name."}));
    EXPECT_EQ(nameAfterAdd, "North 10");
    EXPECT_EQ(nSitesAfterNext, 2);
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 2);
    const CKiv2_SiteObj* pNorth = doc->m_SiteArray.GetSiteAt(1);
    EXPECT_EQ(pNorth->GetName(), "North 09");
    EXPECT_EQ(pNorth->GetDesc(), "By the lake");
    EXPECT_EQ(pNorth->GetSiteID(), nNextID + 1);
    // The command saved what the wizard built.
    EXPECT_NE(ReadText(ProjectPath()).find("North 09"), std::string::npos);
}

// A site removed in the wizard takes its loggers with it: their data
// sources are flagged deleted, so no schedule reads them again.
TEST_F(ProjectSetupWizardTest, DeletingASiteRetiresTheDataSourcesOfItsDevices)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_GE(doc->GetDataSrcCount(), 1);
    const CString siteName = doc->m_SiteArray.GetSiteAt(0)->GetName();
    std::vector<int> indexes;
    const CKiv2_SiteObj* pSite = doc->m_SiteArray.GetSiteAt(0);
    for (int d = 0; d < pSite->GetDevCount(); ++d)
        indexes.push_back(pSite->GetDev(d)->GetDataSrcIdx());
    ASSERT_FALSE(indexes.empty());
    bool bUpEnabled = true;
    responder.AnswerMessageBox(IDYES);
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = Wizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_SitePg& page = sheet.m_sitePg;
        HTREEITEM hSite = FindItem(page.GetSiteTree(), page.GetSiteTree().GetRootItem(), siteName);
        ASSERT_NE(hSite, nullptr);
        ClickItem(page, hSite);
        bUpEnabled = page.GetDlgItem(BasePg::IDC_UP)->IsWindowEnabled() != FALSE;
        CUserInput::Press(page, BasePg::IDC_DELETE);
        EXPECT_EQ(page.GetSiteTree().GetCount(), 0u);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_FALSE(bUpEnabled) << "the first site cannot move up";
    EXPECT_EQ(responder.MessageTexts(),
              std::vector<CString>{"Are you sure you want to remove the selected item? "});
    EXPECT_EQ(doc->m_SiteArray.GetSize(), 0);
    for (int nIndex : indexes) {
        const CBaseDataSrc* pDataSrc = doc->GetDataSrc(nIndex);
        ASSERT_NE(pDataSrc, nullptr);
        EXPECT_TRUE(pDataSrc->IsDeleted()) << "data source " << nIndex << " is still read";
    }
}

// The Documen&t button's links come from the device library: only a file
// inside DEVLIB or an http(s) address reaches the desktop's opener.
TEST_F(ProjectSetupWizardTest, DeviceDocumentsOpenOnlyLibraryFilesAndWebAddresses)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const fs::path manual = home.Path() / "DEVLIB" / "Manuals" / "logger.pdf";
    fs::create_directories(manual.parent_path());
    std::ofstream(manual) << "%PDF-1.4\n";
    fs::create_symlink("/etc", home.Path() / "DEVLIB" / "Manuals" / "outside");

    struct Case {
        const char* local;
        const char* web;
        bool bOpens;
        const char* message;
    };
    const Case cases[] = {
        {"Manuals/logger.pdf", "", true, nullptr},
        {"Manuals\\logger.pdf", "", true, nullptr},
        {"../../../etc/passwd", "", false,
         "The document file '../../../etc/passwd' is not inside the DEVLIB folder; it was not opened."},
        {"/etc/passwd", "", false, "The document file '/etc/passwd' is not inside the DEVLIB folder; it was not opened."},
        {"Manuals/outside/passwd", "", false,
         "The document file 'Manuals/outside/passwd' is not inside the DEVLIB folder; it was not opened."},
        {"", "https://example.com/logger.pdf", true, nullptr},
        {"", "HTTP://example.com/logger.pdf", true, nullptr},
        {"", "file:///etc/passwd", false,
         "The document link 'file:///etc/passwd' is not an http or https address; it was not opened."},
        {"", "xdg-open /bin/sh", false,
         "The document link 'xdg-open /bin/sh' is not an http or https address; it was not opened."},
        {"Manuals/missing.pdf", "", false, nullptr},
    };
    CRecordingOpener opener;
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = Wizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        BasePg& page = sheet.m_loggerPg;
        CKiv_DevLibNode* pEntry = page.GetSelectedLibNode();
        ASSERT_NE(pEntry, nullptr);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-catalogue.png");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.local) + c.web);
            pEntry->m_strLocalManual = c.local;
            pEntry->m_strWebManual = c.web;
            responder.ClearMessageBoxes();
            opener.opened.clear();
            responder.ChoosePopupCommand(BasePg::ID_MANUAL);
            CUserInput::Press(page, BasePg::IDC_DOCUMENT);
            EXPECT_EQ(opener.opened.size(), c.bOpens ? 1u : 0u);
            if (c.message != nullptr)
                EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
            else if (c.bOpens)
                EXPECT_TRUE(responder.MessageTexts().empty());
        }
        pEntry->m_strLocalManual.Empty();
        pEntry->m_strWebManual.Empty();
        responder.ClearMessageBoxes();
        responder.ChoosePopupCommand(BasePg::ID_MANUAL);
        CUserInput::Press(page, BasePg::IDC_DOCUMENT);
        CString none;
        none.Format("No manual available for '%s' device.", pEntry->m_strModel.GetString());
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{none});
        CUserInput::Press(window, IDCANCEL);
    });
}

} // namespace
