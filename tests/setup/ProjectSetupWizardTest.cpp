// The project setup wizard played as a user would through Project > Setup
// Device Wizard on the sample project: the page order and the sheet's look,
// the Site page's Add with its refusals, Delete on a site (whose loggers are
// then no longer read), and the device-document links of the catalogue,
// which open only DEVLIB files and web addresses, and the step pictures,
// which are pictures and no longer letters.

#include "tests/shell/SampleProjectFixture.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/setup/ControlOutputTestSupport.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "platform/win/WinProcess.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "shell/UnavailableCommands.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "platform/ui/CComboBox.h"
#include "shell/CQuorixApp.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/ResourceStore.h"
#include "tests/support/PictureColours.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using ProjectSetupWizardBasePg = CKiv2_ProjSetup_BasePg;

CKiv2_ProjSetupSht& ProjectSetupWizardWizard(CWnd& window)
{
    return static_cast<CKiv2_ProjSetupSht&>(window);
}

using projectmaptest::FindItem;

void ClickItem(ProjectSetupWizardBasePg& page, HTREEITEM hItem)
{
    CKiv2_SiteTreeCtrl& tree = page.GetSiteTree();
    tree.EnsureVisible(hItem);
    TreeMouse(tree).Click(TreeMouse(tree).LabelOf(hItem));
}

// Records what the desktop would have been asked to open.
class CProjectSetupWizardRecordingOpener : public CDocumentOpener {
public:
    CProjectSetupWizardRecordingOpener() { AfxSetDocumentOpener(this); }
    ~CProjectSetupWizardRecordingOpener() override { AfxSetDocumentOpener(nullptr); }
    BOOL Open(const std::string& target) override
    {
        opened.push_back(target);
        return TRUE;
    }
    std::vector<std::string> opened;
};

CKorvaneConfig& LoggerConfig(CQuorixDoc& doc, int nDataSrc)
{
    return *dynamic_cast<CKorvaneParmSrc&>(*doc.GetDataSrc(nDataSrc)->GetParmSrc()).GetKorvaneConfig();
}

// Pages Intro to Finish.
void NextToFinish(CWnd& window)
{
    for (int i = 0; i < 6; ++i)
        CUserInput::Press(window, ID_WIZNEXT);
}

// Pages Intro to Output.
void NextToOutput(CWnd& window)
{
    for (int i = 0; i < 4; ++i)
        CUserInput::Press(window, ID_WIZNEXT);
}

// A logger that takes a channel program, of firmware 7.20 (its model code;
// hardware revision 8), with GOES output and the current alarm commands, on
// COM1 in place of the sample's pair.
bool StartProgrammableLogger(CSimProcess& logger, std::unique_ptr<CScopedEnv>& comPort, std::string& error)
{
    if (!logger.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py", {"--device", "addr=5,id=4660,model=720,ver=8/2"},
                      error))
        return false;
    comPort.reset();
    comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", logger.PtyPath());
    return true;
}

// Intervals the Log page accepts, so that Next goes on to Finish.
void SetProgrammableIntervals(CKiv_DevLibNode& entry)
{
    entry.m_nLogIntv = 900;
    entry.m_nSampleIntv = 300;
    // Averaged: the Log page refuses different intervals logged
    // instantaneously.
    entry.m_nLogValueType = 1;
}

class ProjectSetupWizardTest : public SampleProjectTest {
protected:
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
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        caption = sheet.GetTitle();
        closeText = projectmaptest::Text(window, IDCANCEL);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_introPg);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-intro.png");
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sitePg);
        CKiv2_ProjSetup_SitePg& site = sheet.m_sitePg;
        EXPECT_EQ(projectmaptest::Text(site, ProjectSetupWizardBasePg::IDC_NAME), "Site1");
        EXPECT_FALSE(site.GetDlgItem(ProjectSetupWizardBasePg::IDC_MFG)->IsWindowVisible());

        // The sample's site in other case, with blanks around it.
        CString other = " " + sampleSite;
        other.MakeLower();
        other += "  ";
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_NAME, other);
        CUserInput::Press(site, ProjectSetupWizardBasePg::IDC_ADD);
        EXPECT_EQ(projectmaptest::Text(site, ProjectSetupWizardBasePg::IDC_NAME), CString(sampleSite).MakeLower());
        // Blank.
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_NAME, "   ");
        CUserInput::Press(site, ProjectSetupWizardBasePg::IDC_ADD);
        // A new one.
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_NAME, "North 09");
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_DESC, " By the lake ");
        CUserInput::Press(site, ProjectSetupWizardBasePg::IDC_ADD);
        nameAfterAdd = projectmaptest::Text(site, ProjectSetupWizardBasePg::IDC_NAME);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-site.png");
        // Next with sites present adds nothing, whatever the field holds.
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_NAME, "South");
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
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_SitePg& page = sheet.m_sitePg;
        HTREEITEM hSite = FindItem(page.GetSiteTree(), page.GetSiteTree().GetRootItem(), siteName);
        ASSERT_NE(hSite, nullptr);
        ClickItem(page, hSite);
        bUpEnabled = page.GetDlgItem(ProjectSetupWizardBasePg::IDC_UP)->IsWindowEnabled() != FALSE;
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_DELETE);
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
    CProjectSetupWizardRecordingOpener opener;
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        ProjectSetupWizardBasePg& page = sheet.m_loggerPg;
        CKiv_DevLibNode* pEntry = page.GetSelectedLibNode();
        ASSERT_NE(pEntry, nullptr);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-catalogue.png");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.local) + c.web);
            pEntry->m_strLocalManual = c.local;
            pEntry->m_strWebManual = c.web;
            responder.ClearMessageBoxes();
            opener.opened.clear();
            responder.ChoosePopupCommand(ProjectSetupWizardBasePg::ID_MANUAL);
            CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_DOCUMENT);
            EXPECT_EQ(opener.opened.size(), c.bOpens ? 1u : 0u);
            if (c.message != nullptr) {
                EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
            } else if (c.bOpens) {
                EXPECT_TRUE(responder.MessageTexts().empty());
            }
        }
        pEntry->m_strLocalManual.Empty();
        pEntry->m_strWebManual.Empty();
        responder.ClearMessageBoxes();
        responder.ChoosePopupCommand(ProjectSetupWizardBasePg::ID_MANUAL);
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_DOCUMENT);
        CString none;
        none.Format("No manual available for '%s' device.", pEntry->m_strModel.GetString());
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{none});
        CUserInput::Press(window, IDCANCEL);
    });
}

// Program Pelk on the Finish page writes the Output and Log pages'
// settings to the simulated logger, the GOES decimal places among them,
// and the logger then counts as programmed.
TEST_F(ProjectSetupWizardTest, ProgramPelkWritesTheOutputAndLogSettingsToTheLogger)
{
    // A logger that takes a channel program and answers its firmware word
    // (7.20, with GOES output), in place of the sample's pair.
    CSimProcess logger720;
    {
        std::string error;
        loggers.Stop();
        ASSERT_TRUE(StartProgrammableLogger(logger720, comPort, error)) << error;
    }
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    CKiv_DevLibNode& entry = logger.GetLibNode();
    SetProgrammableIntervals(entry);
    entry.m_bGOESOutput = 1;
    entry.m_nGOESPort = 1;
    entry.m_nGOESDecimals = 3;
    entry.m_nGOESIntv = 30;
    entry.m_nGOESOffs = 120;
    CBaseDataSrc& dataSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    dataSrc.SetReprogramRequired(TRUE);
    const CString name = NodeNameWithID(*doc, logger);

    bool bProgramEnabled = false;
    responder.AnswerMessageBox(IDYES);
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        NextToFinish(window);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        CWnd* pProgram = sheet.m_finishPg.GetDlgItem(CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        bProgramEnabled = pProgram->IsWindowEnabled() != FALSE;
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-finish.png");
        // A sensor cannot be programmed on its own; its logger can.
        CKiv2_SiteTreeCtrl& tree = sheet.m_finishPg.GetSiteTree();
        HTREEITEM hSensor = FindItem(tree, tree.GetRootItem(),
                                     CKiv2_SiteTreeCtrl::SensorText(*doc, logger, *logger.GetChild(0)));
        ASSERT_NE(hSensor, nullptr);
        ClickItem(sheet.m_finishPg, hSensor);
        EXPECT_FALSE(pProgram->IsWindowEnabled());
        ClickItem(sheet.m_finishPg, FindItem(tree, tree.GetRootItem(), CKiv2_SiteTreeCtrl::DeviceText(*doc, logger)));
        EXPECT_TRUE(pProgram->IsWindowEnabled());
        CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        CUserInput::Press(window, ID_WIZFINISH);
        if (sheet.GetActivePage() != nullptr && responder.MessageTexts().size() > 2) {
            ADD_FAILURE() << "Finish kept the wizard open";
            CUserInput::Press(window, IDCANCEL);
        }
    });
    EXPECT_TRUE(bProgramEnabled);
    CString ask;
    ask.Format("Device '%s' has not been programmed.  Would you like to program it?", name.GetString());
    CString done;
    done.Format("Successfully programmed '%s'.", name.GetString());
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{ask, done})) << DiagText();
    EXPECT_FALSE(dataSrc.IsReprogramRequired());
    // GOES on, port 1, three decimal places; every 30 minutes at 120 s.
    EXPECT_TRUE(logger720.HasEvent("LOGGER 186 010319")) << ::testing::PrintToString(logger720.Events());
    EXPECT_TRUE(logger720.HasEvent("LOGGER 193 0807000078000000")) << ::testing::PrintToString(logger720.Events());
    EXPECT_EQ(LoggerConfig(*doc, logger.GetDataSrcIdx()).Get420maConfigs().m_dwGOESDecimals, 3u);
}

// A control output added on the Output page through its dialogs (two
// conditions, a pulsed digital line), then edited (a new name and
// threshold), reaches the simulated logger when the Finish page programs
// it: one alarm object between the initialise and start commands, its
// conditions linked and their hysteresis turned into reset conditions.
TEST_F(ProjectSetupWizardTest, ControlOutputAddedAndEditedOnTheOutputPageIsProgrammedIntoTheLogger)
{
    using namespace controloutputtest;
    CSimProcess logger720;
    {
        std::string error;
        loggers.Stop();
        ASSERT_TRUE(StartProgrammableLogger(logger720, comPort, error)) << error;
    }
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    SetProgrammableIntervals(logger.GetLibNode());
    CBaseDataSrc& dataSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    ASSERT_GE(dataSrc.GetParmObjCount(), 2);
    dataSrc.SetReprogramRequired(FALSE);
    const CKorvaneConfig& config = LoggerConfig(*doc, logger.GetDataSrcIdx());
    ASSERT_EQ(config.m_Alarms1.GetSize(), 0);
    const CString name = NodeNameWithID(*doc, logger);

    std::vector<std::string> afterAdd;
    std::vector<std::string> afterEdit;
    bool bFlaggedByAdd = false;
    bool bFlaggedByEdit = false;
    responder.AnswerMessageBox(IDYES);
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        NextToOutput(window);
        CKiv2_ProjSetup_OutputPg& page = sheet.m_outputPg;
        ASSERT_EQ(sheet.GetActivePage(), &page);
        projectmaptest::ClickDevice(page, *doc, logger);

        responder.ExpectWindow([&](CWnd& dialog) {
            CUserInput::SetCheck(dialog, OutputDlg::IDC_ENABLE, BST_CHECKED);
            CUserInput::Type(dialog, OutputDlg::IDC_NAME, "Pump 1");
            responder.ExpectWindow(FillCondition(0, 4, "25", "0.5"));
            CUserInput::Press(dialog, OutputDlg::IDC_ADD);
            responder.ExpectWindow(FillCondition(1, 7, "5", "1"));
            CUserInput::Press(dialog, OutputDlg::IDC_ADD);
            responder.ExpectWindow(FillOutputAction(4, 1, "250"));
            CUserInput::Press(dialog, OutputDlg::IDC_EDIT_OUTPUT);
            quorix_test::SaveScreenshot(dialog.m_hWnd, "ProjectSetupOutput-control-output.png");
            CUserInput::Press(dialog, IDOK);
        });
        CUserInput::Press(page, CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_ADD);
        afterAdd = ListTexts(page);
        bFlaggedByAdd = dataSrc.IsReprogramRequired() != FALSE;
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupOutput-added.png");
        // Cleared again so that the edit's own flag shows.
        dataSrc.SetReprogramRequired(FALSE);

        CUserInput::Choose(page, CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_LIST, 0);
        responder.ExpectWindow([&](CWnd& dialog) {
            CUserInput::Type(dialog, OutputDlg::IDC_NAME, "Pump A");
            CUserInput::Choose(dialog, OutputDlg::IDC_CONDITIONS, 0);
            responder.ExpectWindow([](CWnd& condition) {
                CUserInput::Type(condition, CondDlg::IDC_VALUE, "30");
                CUserInput::Press(condition, IDOK);
            });
            CUserInput::Press(dialog, OutputDlg::IDC_EDIT_CONDITION);
            CUserInput::Press(dialog, IDOK);
        });
        CUserInput::Press(page, CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_EDIT);
        afterEdit = ListTexts(page);
        bFlaggedByEdit = dataSrc.IsReprogramRequired() != FALSE;
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupOutput-edited.png");

        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        CUserInput::Press(window, ID_WIZFINISH);
        if (sheet.GetActivePage() != nullptr && responder.MessageTexts().size() > 2) {
            ADD_FAILURE() << "Finish kept the wizard open";
            CUserInput::Press(window, IDCANCEL);
        }
    });
    EXPECT_EQ(afterAdd, std::vector<std::string>{"0 - Pump 1"});
    EXPECT_TRUE(bFlaggedByAdd);
    EXPECT_EQ(afterEdit, std::vector<std::string>{"0 - Pump A"});
    EXPECT_TRUE(bFlaggedByEdit);
    CString ask;
    ask.Format("Device '%s' has not been programmed.  Would you like to program it?", name.GetString());
    CString done;
    done.Format("Successfully programmed '%s'.", name.GetString());
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{ask, done})) << DiagText();
    EXPECT_FALSE(dataSrc.IsReprogramRequired());
    ASSERT_EQ(config.m_Alarms1.GetSize(), 1);
    EXPECT_EQ(std::string(config.m_Alarms1.GetAt(0)->m_strName), "Pump A");

    ASSERT_TRUE(logger720.WaitEvent("LOGGER 154 0300", 30000)) << ::testing::PrintToString(logger720.Events());
    // Greater than 30 resets at or below 29.5; at most 5 resets above 6;
    // the first joins the second by OR, its reset by AND. Pulse DIO1 high
    // for 250 ms.
    const std::vector<std::string> expected = {
        "INIT",
        "OUTPUT 2 1",
        "COND 1 4 1 10 0 30.000",
        "RESET 2 7 1 29.500",
        "COND 0 7 1 10 1 5.000",
        "RESET 0 4 1 6.000",
        "ACT 4 1 250",
        "START",
    };
    EXPECT_EQ(DecodeAlarmCommands(logger720.EventsAfter("LOGGER 154 ")), expected)
        << ::testing::PrintToString(logger720.Events());
}

// Sensors that do not match the logger's channels (one of the logger's
// sensor nodes gone, its channel left) stop Program Pelk before anything
// reaches the logger; Finish then lists every logger still to be
// programmed, and Yes keeps the wizard open.
TEST_F(ProjectSetupWizardTest, AFailedChannelBindingProgramsNothingAndFinishListsTheLoggers)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    ASSERT_GE(site.GetDevCount(), 2);
    const int nChannels = LoggerConfig(*doc, site.GetDev(0)->GetDataSrcIdx()).Get420maConfigs().GetSize();
    ASSERT_EQ(site.GetDev(0)->GetChildCount(), nChannels);
    delete site.GetDev(0)->RemoveChild(nChannels - 1);
    std::vector<CString> names;
    for (int d = 0; d < 2; ++d) {
        doc->GetDataSrc(site.GetDev(d)->GetDataSrcIdx())->SetReprogramRequired(TRUE);
        names.push_back(NodeNameWithID(*doc, *site.GetDev(d)));
    }
    const int nEventsBefore = static_cast<int>(loggers.Events().size());

    CKiv2_ProjSetupSht* pSheetSeen = nullptr;
    bool bStayed = false;
    responder.AnswerMessageBox(IDYES); // program it
    responder.AnswerMessageBox(IDOK);
    responder.AnswerMessageBox(IDOK);
    responder.AnswerMessageBox(IDYES); // go back
    responder.AnswerMessageBox(IDNO);  // finish all the same
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        pSheetSeen = &sheet;
        NextToFinish(window);
        CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        CUserInput::Press(window, ID_WIZFINISH);
        bStayed = sheet.GetActivePage() == &sheet.m_finishPg && sheet.m_hWnd != nullptr;
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_TRUE(bStayed);
    CString ask;
    ask.Format("Device '%s' has not been programmed.  Would you like to program it?", names[0].GetString());
    CString count;
    count.Format("Num sec node (%d) != size of config array (%d).", nChannels - 1, nChannels);
    CString failed;
    failed.Format("Failed to program '%s'.", names[0].GetString());
    CString list;
    list.Format("The following devices have not been programmed: %s; %s.\n\nData collection will not begin until "
                "they are programmed.  Do you want go back and program the data logger?",
                names[0].GetString(), names[1].GetString());
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{ask, count, failed, list, list}));
    EXPECT_TRUE(doc->GetDataSrc(site.GetDev(0)->GetDataSrcIdx())->IsReprogramRequired());
    // Nothing was sent to the logger.
    const std::vector<std::string> events = loggers.Events();
    EXPECT_EQ(static_cast<int>(events.size()), nEventsBefore) << ::testing::PrintToString(events);
    EXPECT_TRUE(Contains(DiagText(), count.GetString()));
}

// The wizard's command is a command of the program now, and the site
// tree's menu offers it as Add under "Add Logger".
TEST_F(ProjectSetupWizardTest, TheSetupDeviceWizardCommandIsOfferedWhereTheMenusSay)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_EQ(FindUnavailableCommand(CQuorixDoc::kCmdSetupDeviceWizard), nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CKiv2_SiteTreeCtrl::IDR_SITETREE_MENU));
    CMenu* pAddLogger = menu.GetSubMenu(0);
    ASSERT_NE(pAddLogger, nullptr);
    EXPECT_EQ(pAddLogger->GetMenuItemID(0), CQuorixDoc::kCmdSetupDeviceWizard);
    CString text;
    pAddLogger->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Add");
}

// File > New Project runs the wizard on the new, empty project: the Site
// page will not go on without a site, Next adds the one named in the
// field, and Finish saves the project, which then opens with that site.
TEST_F(ProjectSetupWizardTest, NewProjectWizardWantsASiteAndFinishSavesTheProject)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path path = UsersFolder() / "North.qpr";
    responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
        return IDOK;
    });
    std::vector<CString> refusals;
    bool bStayed = false;
    responder.ExpectWindow([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_SitePg& site = sheet.m_sitePg;
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_NAME, "");
        CUserInput::Press(window, ID_WIZNEXT);
        bStayed = sheet.GetActivePage() == &site;
        for (const CString& text : responder.MessageTexts())
            refusals.push_back(text);
        CUserInput::Type(site, ProjectSetupWizardBasePg::IDC_NAME, "North");
        CUserInput::Press(window, ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        // Without a logger the Logger page's Next tries Add (no site is
        // highlighted) and asks to go back: No goes on; so does No on the
        // Sensor page's question.
        responder.AnswerMessageBox(IDOK);
        responder.AnswerMessageBox(IDNO);
        responder.AnswerMessageBox(IDNO);
        NextToFinish(window);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-new-project-finish.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixApp::ID_NEW_PROJECT, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_TRUE(bStayed);
    EXPECT_EQ(refusals,
              (std::vector<CString>{"Please enter site name.", "Please add at least 1 site before proceeding."}));
    ASSERT_TRUE(fs::exists(path)) << DiagText();
    EndApp();

    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 1);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetName(), "North");
}

// Up and Down on the Site page reorder devices within a site and carry a
// device across to the neighbouring site at the edges; past the first or
// last site they refuse.
TEST_F(ProjectSetupWizardTest, UpAndDownMoveDevicesWithinAndAcrossSites)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& first = *doc->m_SiteArray.GetSiteAt(0);
    ASSERT_EQ(first.GetDevCount(), 2);
    const CKiv_DevNode* pInlet = first.GetDev(0);
    const CKiv_DevNode* pOutfall = first.GetDev(1);
    const CString outfall = CKiv2_SiteTreeCtrl::DeviceText(*doc, *pOutfall);
    const CString inlet = CKiv2_SiteTreeCtrl::DeviceText(*doc, *pInlet);
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_SitePg& page = sheet.m_sitePg;
        CUserInput::Type(page, ProjectSetupWizardBasePg::IDC_NAME, "North");
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_ADD);
        CKiv2_SiteTreeCtrl& tree = page.GetSiteTree();
        auto click = [&](const CString& text) {
            HTREEITEM hItem = FindItem(tree, tree.GetRootItem(), text);
            ASSERT_NE(hItem, nullptr) << text.GetString();
            ClickItem(page, hItem);
        };
        // Outfall up: first in its site.
        click(outfall);
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_UP);
        EXPECT_EQ(first.GetDev(0), pOutfall);
        // Past the first site: refused.
        click(outfall);
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_UP);
        EXPECT_EQ(first.GetDev(0), pOutfall);
        // Inlet, now last in the first site, goes down to lead North.
        click(inlet);
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_DOWN);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-moved.png");
        // Past the last site: refused.
        click(inlet);
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_DOWN);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Can't move device pass first site.",
                                                             "Can't move device pass last site."}));
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 2);
    ASSERT_EQ(first.GetDevCount(), 1);
    EXPECT_EQ(first.GetDev(0), pOutfall);
    const CKiv2_SiteObj& north = *doc->m_SiteArray.GetSiteAt(1);
    ASSERT_EQ(north.GetDevCount(), 1);
    EXPECT_EQ(north.GetDev(0), pInlet);
}

// Finish on a project whose last site was deleted on a later page ends
// the wizard as Close would: nothing is finished.
TEST_F(ProjectSetupWizardTest, FinishWithoutAnySiteEndsTheWizardAsClosed)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const CString siteName = doc->m_SiteArray.GetSiteAt(0)->GetName();
    bool bEnded = false;
    responder.AnswerMessageBox(IDYES);
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        ProjectSetupWizardBasePg& page = sheet.m_loggerPg;
        ClickItem(page, FindItem(page.GetSiteTree(), page.GetSiteTree().GetRootItem(), siteName));
        CUserInput::Press(page, ProjectSetupWizardBasePg::IDC_DELETE);
        // Without a logger the Logger page's Next tries Add and asks to go
        // back: No goes on; so does No on the Sensor page's question.
        responder.AnswerMessageBox(IDOK);
        responder.AnswerMessageBox(IDNO);
        responder.AnswerMessageBox(IDNO);
        for (int i = 0; i < 4; ++i)
            CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        CUserInput::Press(window, ID_WIZFINISH);
        bEnded = sheet.GetActivePage() == &sheet.m_finishPg;
    });
    EXPECT_TRUE(bEnded);
    EXPECT_EQ(doc->m_SiteArray.GetSize(), 0);
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Are you sure you want to remove the selected item? ");
    EXPECT_EQ(texts[1], "Please select a site to add a logger.");
}

// The maker chosen on a catalogue page is remembered in the persistent
// settings ("DeviceWiz", "Mfg") for the next run of either wizard.
TEST_F(ProjectSetupWizardTest, TheChosenMakerIsRememberedInThePersistentSettings)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const std::string persistPath = GetPersistProfile().GetPath().GetString();
    CString firstDevice;
    CString otherDevice;
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        ProjectSetupWizardBasePg& page = sheet.m_loggerPg;
        auto* pMakers = static_cast<CComboBox*>(page.GetDlgItem(ProjectSetupWizardBasePg::IDC_MFG));
        ASSERT_GE(pMakers->GetCount(), 2);
        firstDevice = page.GetSelectedLibNode()->m_strModel;
        CUserInput::Choose(page, ProjectSetupWizardBasePg::IDC_MFG, 1);
        ASSERT_NE(page.GetSelectedLibNode(), nullptr);
        otherDevice = page.GetSelectedLibNode()->m_strModel;
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_NE(firstDevice, otherDevice);
    EXPECT_EQ(GetPersistProfile().m_nMfg, 1);
    EndApp();
    const std::string saved = ReadText(persistPath);
    const size_t section = saved.find("[DeviceWiz]");
    ASSERT_NE(section, std::string::npos) << saved;
    EXPECT_NE(saved.find("Mfg=1", section), std::string::npos) << saved;
}

} // namespace

// A step picture is a drawing: a letter on a tile is three flat colours
// (tile, frame, letter), a drawing has more, and its edges are smoothed.
// The pages show theirs, and every step picture the pages and the device
// lists load is one, at the size of the pages' picture box.
namespace {

QImage StepPictureShown(CWnd& page)
{
    CWnd* pItem = page.GetDlgItem(ProjectSetupWizardBasePg::IDC_STEP_PICTURE);
    auto* pLabel = pItem != nullptr ? qobject_cast<QLabel*>(pItem->m_hWnd) : nullptr;
    return pLabel != nullptr ? pLabel->pixmap().toImage() : QImage();
}

} // namespace

TEST_F(ProjectSetupWizardTest, TheStepPicturesArePicturesNotLetters)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    for (UINT nID : {793u, 781u, 782u, 786u, 785u, 784u, 783u, 780u}) {
        SCOPED_TRACE(nID);
        CBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(AfxFindBitmapFile(nID)));
        EXPECT_EQ(picture.Image().size(), QSize(64, 64));
        EXPECT_GT(quorix_test::OpaqueColourCount(picture.Image()), 3);
        picture.Image().save(quorix_test::ScreenshotPath(QStringLiteral("step-picture-%1.png").arg(nID)));
    }

    std::vector<int> colours;
    RunWizard([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupWizardWizard(window);
        colours.push_back(quorix_test::OpaqueColourCount(StepPictureShown(sheet.m_introPg)));
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-intro-picture.png");
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sitePg);
        colours.push_back(quorix_test::OpaqueColourCount(StepPictureShown(sheet.m_sitePg)));
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        colours.push_back(quorix_test::OpaqueColourCount(StepPictureShown(sheet.m_loggerPg)));
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-logger-picture.png");
        CUserInput::Press(window, IDCANCEL);
    });
    ASSERT_EQ(colours.size(), 3u);
    for (int nColours : colours)
        EXPECT_GT(nColours, 3);
}
