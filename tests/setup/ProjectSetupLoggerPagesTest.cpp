// The Logger, Output and Log steps of the project setup wizard played as a
// user would through Project > Setup Device Wizard on the sample project:
// loggers added through their communication sheet (tested against the
// simulated logger pair, the second behind the first one's port 3), the
// computer device, refused input, and the output and logging values going
// back only into the logger they were loaded from; and a new project built
// by the wizard from File > New Project to Program Pelk, then reopened.

#include "tests/shell/SampleProjectFixture.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/setup/ControlOutputTestSupport.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "comm/CCommConnection.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/CommonDialogs.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupLoggerSht.h"
#include "shell/CQuorixApp.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using BasePg = CKiv2_ProjSetup_BasePg;
using LoggerSetupPg = CKiv2_SetupLoggerPg;
using OutputPg = CKiv2_ProjSetup_OutputPg;
using LogPg = CKiv2_ProjSetup_LogPg;

constexpr DWORD kDirectPelk = 0x00100001;
constexpr DWORD kCellularPelk = 0x00100004; // reached over TCP
constexpr DWORD kComputer = 0x002D0000;
// The simulated pair: the first logger answers at 5, the second at 7
// behind the first one's port 3.
constexpr const char* kFirstAddress = "5";
constexpr const char* kBehindAddress = "7";
constexpr int kBehindPort = 3;

CKiv2_ProjSetupSht& Wizard(CWnd& window)
{
    return static_cast<CKiv2_ProjSetupSht&>(window);
}

CWnd& SheetPage(CWnd& sheet)
{
    return *static_cast<CPropertySheet&>(sheet).GetActivePage();
}

using projectmaptest::FindItem;

using projectmaptest::ClickDevice;
using projectmaptest::ClickSite;
using projectmaptest::PickDevice;

using projectmaptest::ChooseCom3;

class ProjectSetupLoggerPagesTest : public SampleProjectTest {
protected:
    // Project > Setup Device Wizard; the action starts on the Logger page.
    // The Sensor page asks to go back when the project has no sensor: No
    // goes on.
    void RunWizardOnPage(int nSteps, std::function<void(CKiv2_ProjSetupSht&)> action)
    {
        responder.ExpectWindow([this, nSteps, action](CWnd& window) {
            for (int i = 0; i < nSteps; ++i) {
                if (i == kFromSensorPage)
                    responder.AnswerMessageBox(IDNO);
                CUserInput::Press(window, ID_WIZNEXT);
            }
            action(Wizard(window));
            CUserInput::Press(window, IDCANCEL);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static constexpr int kToLoggerPage = 2;
    static constexpr int kFromSensorPage = 3;
    static constexpr int kToOutputPage = 4;
    static constexpr int kToLogPage = 5;
};

// Two loggers added on COM3 through their sheets, both tested against the
// simulated pair (the second behind the first one's port 3), and the
// computer device; the refused logger address and IP ports add nothing,
// and the cellular logger's sheet opens on one hop after the cascade.
TEST_F(ProjectSetupLoggerPagesTest, LoggerPageAddsTestedLoggersAndTheComputer)
{
    CScopedEnv com3("QUORIX_COM3", loggers.PtyPath());
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    const int nDevsBefore = site.GetDevCount();
    const int nDataSrcsBefore = doc->GetDataSrcCount();

    CString firstResult;
    CString behindResult;
    int nCellularHops = -1;
    bool bIPPortShown = false;
    // The first logger: COM3, address 253 refused, then 5 and tested.
    auto firstSheet = [&](CWnd& window) {
        CWnd& page = SheetPage(window);
        ChooseCom3(page);
        CUserInput::Type(page, LoggerSetupPg::IDC_LOGGER_ADDR, "253");
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Type(page, LoggerSetupPg::IDC_LOGGER_ADDR, kFirstAddress);
        CUserInput::Press(page, LoggerSetupPg::IDC_TEST);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupLogger-first-sheet.png");
        CUserInput::Press(window, ID_WIZFINISH);
    };
    // The second: through the first logger's port 3.
    auto behindSheet = [&](CWnd& window) {
        CWnd& page = SheetPage(window);
        EXPECT_EQ(projectmaptest::Text(page, LoggerSetupPg::IDC_LOGGER_ADDR), kFirstAddress) << "the remembered hop";
        CUserInput::SetCheck(page, LoggerSetupPg::IDC_CASCADE, BST_CHECKED);
        CUserInput::Type(page, LoggerSetupPg::IDC_CASCADE_ADDR, kFirstAddress);
        CUserInput::Choose(page, LoggerSetupPg::IDC_CASCADE_PORT, kBehindPort);
        CUserInput::Type(page, LoggerSetupPg::IDC_LOGGER_ADDR, kBehindAddress);
        CUserInput::Press(page, LoggerSetupPg::IDC_TEST);
        CUserInput::Press(window, ID_WIZFINISH);
    };
    // The cellular logger: IP ports 0 and 65536 refused, then Cancel.
    auto cellularSheet = [&](CWnd& window) {
        CWnd& page = SheetPage(window);
        bIPPortShown = page.GetDlgItem(LoggerSetupPg::IDC_IP_PORT)->IsWindowVisible() != FALSE;
        for (const char* port : {"0", "65536"}) {
            CUserInput::Type(page, LoggerSetupPg::IDC_NUMBER, "127.0.0.1");
            CUserInput::Type(page, LoggerSetupPg::IDC_IP_PORT, port);
            CUserInput::Press(window, ID_WIZFINISH);
        }
        nCellularHops = static_cast<CKiv2_SetupLoggerSht&>(window).GetCommOption()->GetConnectionCount();
        CUserInput::Press(window, IDCANCEL);
    };
    responder.ExpectWindow([&](CWnd& window) {
        for (int i = 0; i < kToLoggerPage; ++i)
            CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_LoggerPg& page = Wizard(window).m_loggerPg;
        ASSERT_EQ(Wizard(window).GetActivePage(), &page);
        ClickSite(page, site);
        PickDevice(page, kDirectPelk);
        CUserInput::Type(page, BasePg::IDC_NAME, "North inlet");
        CUserInput::Press(page, BasePg::IDC_ADD);
        PickDevice(page, kDirectPelk);
        CUserInput::Type(page, BasePg::IDC_NAME, "North outfall");
        CUserInput::Press(page, BasePg::IDC_ADD);
        PickDevice(page, kCellularPelk);
        CUserInput::Press(page, BasePg::IDC_ADD);
        PickDevice(page, kComputer);
        CUserInput::Type(page, BasePg::IDC_NAME, "");
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(page, BasePg::IDC_ADD);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupLogger-page.png");
        CUserInput::Press(window, IDCANCEL);
    });
    responder.ExpectWindow(firstSheet);
    responder.ExpectWindow(ConnectionTestDialog(firstResult, "ProjectSetupLogger-first-test.png"));
    responder.ExpectWindow(behindSheet);
    responder.ExpectWindow(ConnectionTestDialog(behindResult, "ProjectSetupLogger-behind-test.png"));
    responder.ExpectWindow(cellularSheet);
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);

    EXPECT_EQ(firstResult, "Test passed!") << DiagText();
    EXPECT_EQ(behindResult, "Test passed!") << DiagText();
    EXPECT_TRUE(bIPPortShown);
    EXPECT_EQ(nCellularHops, 1) << "the next logger starts from one hop";
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Please enter an integer between 0 and 252.");

    ASSERT_EQ(site.GetDevCount(), nDevsBefore + 3) << "two loggers and the computer, no cellular logger";
    ASSERT_EQ(doc->GetDataSrcCount(), nDataSrcsBefore + 2);
    CKiv_DevNode& first = *site.GetDev(nDevsBefore);
    CKiv_DevNode& behind = *site.GetDev(nDevsBefore + 1);
    CKiv_DevNode& computer = *site.GetDev(nDevsBefore + 2);
    EXPECT_EQ(first.GetName(), "North inlet");
    EXPECT_EQ(first.GetLibNode().GetDevAddr(), 5);
    EXPECT_EQ(first.GetCommOption().GetConnectionCount(), 1);
    EXPECT_EQ(behind.GetLibNode().GetDevAddr(), 7);
    ASSERT_EQ(behind.GetCommOption().GetConnectionCount(), 2);
    EXPECT_EQ(behind.GetCommOption().GetConnection(1)->GetNumber(), "5 3 0 0 0");
    EXPECT_EQ(behind.GetCommOption().GetConnection(1)->GetPortNo(), 7) << "typed after the cascade was checked";
    EXPECT_EQ(computer.GetDataSrcIdx(), -1);
    EXPECT_EQ(computer.GetDevNID(), kComputer);
    for (CKiv_DevNode* pNode : {&first, &behind}) {
        CBaseDataSrc* pDataSrc = doc->GetDataSrc(pNode->GetDataSrcIdx());
        ASSERT_NE(pDataSrc, nullptr);
        // Data files are named by the unique id: each logger has its own.
        for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
            if (doc->GetDataSrc(i) != pDataSrc) {
                EXPECT_NE(doc->GetDataSrc(i)->GetDevUniqueID(), pDataSrc->GetDevUniqueID()) << i;
            }
        }
        EXPECT_TRUE(pDataSrc->IsReprogramRequired());
        EXPECT_EQ(pDataSrc->GetPortInfo()->GetPortIndex(), 2) << "COM3";
    }
}

// The remembered choices in persist.ini, read back as another program
// would; a remembered hop of a kind that does not exist (99) is not
// carried into the new logger or written back.
TEST_F(ProjectSetupLoggerPagesTest, RememberedChoicesGoToPersistIni)
{
    {
        std::ofstream ini(home.Path() / "persist.ini");
        ini << "[DeviceWiz]\nMfg=0\nConnType=99\n[Persistent]\nCommConnection0=500 99 1 0 \"Bad\" \"\"\n"
            << "CommConnection12=500 99 4 0 \"Bad\" \"555\"\n";
    }
    CScopedEnv com3("QUORIX_COM3", loggers.PtyPath());
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    const int nDevsBefore = site.GetDevCount();
    int nShownType = -1;
    responder.ExpectWindow([&](CWnd& window) {
        for (int i = 0; i < kToLoggerPage; ++i)
            CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_LoggerPg& page = Wizard(window).m_loggerPg;
        ClickSite(page, site);
        PickDevice(page, kDirectPelk);
        CUserInput::Press(page, BasePg::IDC_ADD);
        CUserInput::Press(window, IDCANCEL);
    });
    responder.ExpectWindow([&](CWnd& window) {
        CWnd& page = SheetPage(window);
        auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(LoggerSetupPg::IDC_CONNECTION));
        nShownType = static_cast<int>(pCombo->GetItemData(pCombo->GetCurSel()));
        CUserInput::Type(page, LoggerSetupPg::IDC_LOGGER_ADDR, "9");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nShownType, 0);
    ASSERT_EQ(site.GetDevCount(), nDevsBefore + 1);
    const CCommConnection& hop = *site.GetDev(nDevsBefore)->GetCommOption().GetConnection(0);
    EXPECT_EQ(hop.GetType(), 0);
    EXPECT_EQ(hop.GetPortNo(), 9);

    ASSERT_TRUE(GetPersistProfile().Save()) << GetPersistProfile().GetLastSaveError().GetString();
    const std::string script =
        "import configparser, sys\n"
        "c = configparser.ConfigParser(interpolation=None)\n"
        "c.read(sys.argv[1])\n"
        "hop = c['Persistent']['CommConnection0'].split()\n"
        "other = c['Persistent']['CommConnection12'].split()\n"
        "print(c['DeviceWiz']['Mfg'], c['DeviceWiz']['ConnType'], hop[1], hop[2], other[1])\n";
    const CommandResult read =
        RunCommand({"python3", "-c", script, (home.Path() / "persist.ini").string()}, 20000);
    ASSERT_TRUE(read.Succeeded()) << read.Describe();
    EXPECT_EQ(read.m_output, "0 0 0 9 12\n") << read.Describe();
}

// Adds the computer device to the first site on the Logger page, then
// goes on to the page nSteps further; the Sensor page's question whether
// to go back and add a sensor is answered No.
void AddComputerThenGo(CScriptedResponder& responder, CKiv2_ProjSetupSht& sheet, const CKiv2_SiteObj& site,
                       int nSteps)
{
    CKiv2_ProjSetup_LoggerPg& page = sheet.m_loggerPg;
    ClickSite(page, site);
    PickDevice(page, kComputer);
    responder.AnswerMessageBox(IDYES);
    CUserInput::Press(page, BasePg::IDC_ADD);
    for (int i = 0; i < nSteps; ++i) {
        if (i == 1)
            responder.AnswerMessageBox(IDNO);
        CUserInput::Press(sheet, ID_WIZNEXT);
    }
}

// The Output page writes a logger's values back into that logger alone
// (flagged for programming) when the highlight moves on or the page is
// left, never into the computer device highlighted last; a refused GOES
// offset writes nothing; control-output Add opens its dialog.
TEST_F(ProjectSetupLoggerPagesTest, OutputPageWritesOnlyIntoTheLoggerItLoaded)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    CKiv_DevNode& logger = *site.GetDev(0);
    CBaseDataSrc& loggerSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    loggerSrc.SetReprogramRequired(FALSE);
    const int nOffsetBefore = logger.GetLibNode().GetGOESOffset();
    const int nIntervalBefore = logger.GetLibNode().GetGOESInterval();
    int nComputerInterval = -1;
    bool bFlaggedWithoutChange = true;
    RunWizardOnPage(kToLoggerPage, [&](CKiv2_ProjSetupSht& sheet) {
        AddComputerThenGo(responder, sheet, site, 2);
        OutputPg& page = sheet.m_outputPg;
        ASSERT_EQ(sheet.GetActivePage(), &page);
        const CKiv_DevNode& computer = *site.GetDev(site.GetDevCount() - 1);
        nComputerInterval = computer.GetLibNode().GetGOESInterval();
        // Moving on without a change flags nothing.
        ClickDevice(page, *doc, logger);
        ClickDevice(page, *doc, computer);
        bFlaggedWithoutChange = loggerSrc.IsReprogramRequired() != FALSE;
        // A refused offset: the message, nothing written, the logger kept.
        ClickDevice(page, *doc, logger);
        CUserInput::Type(page, OutputPg::IDC_GOES_INTERVAL, "30");
        CUserInput::Type(page, OutputPg::IDC_GOES_OFFSET, "86401");
        ClickDevice(page, *doc, computer);
        EXPECT_EQ(logger.GetLibNode().GetGOESInterval(), nIntervalBefore);
        EXPECT_EQ(page.GetLoadedNode(), &logger);
        CUserInput::Type(page, OutputPg::IDC_GOES_OFFSET, "120");
        ClickSite(page, site);
        EXPECT_EQ(page.GetLoadedNode(), nullptr);
        ClickDevice(page, *doc, logger);
        responder.ExpectWindow([](CWnd& dialog) {
            CString title;
            dialog.GetWindowText(title);
            EXPECT_EQ(std::string(title), "Define Pelk Output Control");
            CUserInput::Press(dialog, IDCANCEL);
        });
        CUserInput::Press(page, OutputPg::IDC_OUTPUT_ADD);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetupOutput-page.png");
        // Leave with the computer highlighted.
        CUserInput::Type(page, OutputPg::IDC_GOES_INTERVAL, "45");
        ClickDevice(page, *doc, computer);
        CUserInput::Type(page, OutputPg::IDC_GOES_INTERVAL, "15");
        CUserInput::Press(sheet, ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.m_logPg);
    });
    EXPECT_FALSE(bFlaggedWithoutChange);
    const CKiv_DevNode& computer = *site.GetDev(site.GetDevCount() - 1);
    EXPECT_EQ(computer.GetLibNode().GetGOESInterval(), nComputerInterval) << "nothing written into the computer";
    EXPECT_EQ(logger.GetLibNode().GetGOESInterval(), 45);
    EXPECT_EQ(logger.GetLibNode().GetGOESOffset(), 120);
    EXPECT_NE(nOffsetBefore, 120);
    EXPECT_TRUE(loggerSrc.IsReprogramRequired());
}

// Cancel in the control output dialog, after Add filled it in or Edit
// changed the output's name and threshold, leaves the list, the logger's
// control outputs and its programming flag as they were; OK on an
// unchanged output flags nothing either.
TEST_F(ProjectSetupLoggerPagesTest, CancelledControlOutputDialogChangesNothing)
{
    using namespace controloutputtest;
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    CBaseDataSrc& loggerSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    auto* pConfig = dynamic_cast<CKorvaneConfig*>(loggerSrc.GetDevConfig());
    ASSERT_NE(pConfig, nullptr);
    auto* pOutput = new CPelkAlarmObj;
    pOutput->m_strName = "Pump 1";
    pOutput->m_nEnabled = 1;
    auto* pCond = new CPelkAlarmCond;
    pCond->m_nOperator = 4;
    pCond->m_fValue = 25.0f;
    pOutput->m_Conds.Add(pCond);
    pOutput->m_Acts.Add(new CPelkAlarmAct);
    pConfig->m_Alarms1.Add(pOutput);
    CPelkAlarmObj original;
    original.CopyFrom(*pOutput);
    loggerSrc.SetReprogramRequired(FALSE);

    std::vector<std::string> before;
    std::vector<std::string> after;
    RunWizardOnPage(kToOutputPage, [&](CKiv2_ProjSetupSht& sheet) {
        OutputPg& page = sheet.m_outputPg;
        ASSERT_EQ(sheet.GetActivePage(), &page);
        ClickDevice(page, *doc, logger);
        before = ListTexts(page);

        responder.ExpectWindow([&](CWnd& dialog) {
            CUserInput::SetCheck(dialog, OutputDlg::IDC_ENABLE, BST_CHECKED);
            CUserInput::Type(dialog, OutputDlg::IDC_NAME, "Pump 2");
            responder.ExpectWindow(FillCondition(0, 8, "3", "0"));
            CUserInput::Press(dialog, OutputDlg::IDC_ADD);
            responder.ExpectWindow(FillOutputAction(1, 0, "100"));
            CUserInput::Press(dialog, OutputDlg::IDC_EDIT_OUTPUT);
            CUserInput::Press(dialog, IDCANCEL);
        });
        CUserInput::Press(page, OutputPg::IDC_OUTPUT_ADD);

        CUserInput::Choose(page, OutputPg::IDC_OUTPUT_LIST, 0);
        responder.ExpectWindow([&](CWnd& dialog) {
            CUserInput::Type(dialog, OutputDlg::IDC_NAME, "Renamed");
            CUserInput::Choose(dialog, OutputDlg::IDC_CONDITIONS, 0);
            responder.ExpectWindow([](CWnd& condition) {
                CUserInput::Type(condition, CondDlg::IDC_VALUE, "40");
                CUserInput::Press(condition, IDOK);
            });
            CUserInput::Press(dialog, OutputDlg::IDC_EDIT_CONDITION);
            CUserInput::Press(dialog, IDCANCEL);
        });
        CUserInput::Press(page, OutputPg::IDC_OUTPUT_EDIT);

        CUserInput::Choose(page, OutputPg::IDC_OUTPUT_LIST, 0);
        responder.ExpectWindow([](CWnd& dialog) { CUserInput::Press(dialog, IDOK); });
        CUserInput::Press(page, OutputPg::IDC_OUTPUT_EDIT);
        after = ListTexts(page);
    });
    EXPECT_EQ(before, std::vector<std::string>{"0 - Pump 1"});
    EXPECT_EQ(after, before);
    ASSERT_EQ(pConfig->m_Alarms1.GetSize(), 1);
    EXPECT_TRUE(pConfig->m_Alarms1.GetAt(0)->IsEqual(original));
    EXPECT_FALSE(loggerSrc.IsReprogramRequired());
}

// The Log page: a logger whose intervals are 90 s shows 1 minute and keeps
// 90 s when the highlight moves on unchanged; a change is written (the
// interval pair as checked) and flags the logger; 1441 minutes and sample
// 20 with log 50 are refused with nothing written; leaving with the
// computer highlighted writes nothing into it.
TEST_F(ProjectSetupLoggerPagesTest, LogPageWritesChangesOnlyAndFlagsTheLogger)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    CKiv_DevNode& logger = *site.GetDev(0);
    CKiv_DevLibNode& entry = logger.GetLibNode();
    entry.SetSampleInterval(90);
    entry.SetLogInterval(90);
    entry.SetLogValueType(0);
    CBaseDataSrc& loggerSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    loggerSrc.SetReprogramRequired(FALSE);
    CString shownLog;
    int nSampleAfterMove = -1;
    bool bFlaggedWithoutChange = true;
    int nComputerLogInterval = -1;
    RunWizardOnPage(kToLoggerPage, [&](CKiv2_ProjSetupSht& sheet) {
        AddComputerThenGo(responder, sheet, site, 3);
        LogPg& page = sheet.m_logPg;
        ASSERT_EQ(sheet.GetActivePage(), &page);
        const CKiv_DevNode& computer = *site.GetDev(site.GetDevCount() - 1);
        nComputerLogInterval = computer.GetLibNode().GetLogInterval();
        ClickDevice(page, *doc, logger);
        shownLog = projectmaptest::Text(page, LogPg::IDC_LOG_INTERVAL);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetupLog-page.png");
        ClickDevice(page, *doc, computer);
        nSampleAfterMove = entry.GetSampleInterval();
        bFlaggedWithoutChange = loggerSrc.IsReprogramRequired() != FALSE;
        // Refused: nothing written, the logger stays loaded.
        ClickDevice(page, *doc, logger);
        CUserInput::Type(page, LogPg::IDC_LOG_INTERVAL, "1441");
        ClickDevice(page, *doc, computer);
        CUserInput::Type(page, LogPg::IDC_LOG_INTERVAL, "50");
        CUserInput::Type(page, LogPg::IDC_SAMPLE_INTERVAL, "20");
        CUserInput::Press(page, LogPg::IDC_AVERAGE);
        ClickSite(page, site);
        EXPECT_EQ(entry.GetLogInterval(), 90);
        EXPECT_EQ(page.GetLoadedNode(), &logger);
        // Accepted.
        CUserInput::Type(page, LogPg::IDC_LOG_INTERVAL, "60");
        CUserInput::Type(page, LogPg::IDC_SAMPLE_INTERVAL, "15");
        ClickDevice(page, *doc, computer);
        // Leave with the computer highlighted, the logger's values shown.
        CUserInput::Press(sheet, ID_WIZNEXT);
    });
    EXPECT_EQ(shownLog, "1");
    EXPECT_EQ(nSampleAfterMove, 90) << "an untouched 90 s stays 90 s";
    EXPECT_FALSE(bFlaggedWithoutChange);
    EXPECT_EQ(entry.GetLogInterval(), 3600);
    EXPECT_EQ(entry.GetSampleInterval(), 900);
    EXPECT_EQ(entry.GetLogValueType(), 1);
    EXPECT_TRUE(loggerSrc.IsReprogramRequired()) << "a changed logger must be programmed";
    const CKiv_DevNode& computer = *site.GetDev(site.GetDevCount() - 1);
    EXPECT_EQ(computer.GetLibNode().GetLogInterval(), nComputerLogInterval) << "nothing written into the computer";
    const std::vector<CString> texts = responder.MessageTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString("Log interval must be multiple of sample interval.")),
              texts.end());
    EXPECT_GE(texts.size(), 3u) << "the computer question, the range and the multiple messages";
}

// The log mode shows the controls it uses: the intervals under "Time-base",
// the trigger text under "Event-base" for a string event, neither for a
// rain event.
TEST_F(ProjectSetupLoggerPagesTest, LogModeShowsTheControlsItUses)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    struct Shown {
        bool bInterval, bTrigger;
        CString group;
    };
    std::vector<Shown> shown;
    RunWizardOnPage(kToLogPage, [&](CKiv2_ProjSetupSht& sheet) {
        LogPg& page = sheet.m_logPg;
        ASSERT_EQ(sheet.GetActivePage(), &page);
        for (int nMode : {0, 1, 6}) {
            CUserInput::Choose(page, LogPg::IDC_LOG_MODE, nMode);
            shown.push_back({page.GetDlgItem(LogPg::IDC_LOG_INTERVAL)->IsWindowVisible() != FALSE,
                             page.GetDlgItem(LogPg::IDC_TRIGGER)->IsWindowVisible() != FALSE,
                             projectmaptest::Text(page, LogPg::IDC_TIME_GROUP)});
            if (nMode == 6)
                quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetupLog-string-event.png");
        }
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].bInterval);
    EXPECT_FALSE(shown[0].bTrigger);
    EXPECT_EQ(shown[0].group, "Time-base");
    EXPECT_FALSE(shown[1].bInterval);
    EXPECT_FALSE(shown[1].bTrigger);
    EXPECT_FALSE(shown[2].bInterval);
    EXPECT_TRUE(shown[2].bTrigger);
    EXPECT_EQ(shown[2].group, "Event-base");
}

// End to end through the running program: File > New Project builds site
// "North" with a logger on COM3 (tested) and one behind its port 3
// (tested), their GOES and log settings, programs both and finishes; the
// simulators saw the settings written, and the program started again opens
// the project and interrogates both loggers.
TEST_F(ProjectSetupLoggerPagesTest, NewProjectBuiltProgrammedAndInterrogatedAfterARestart)
{
    // In place of the sample's pair, a pair whose firmware (7.20, the
    // model code; hardware revision 8, build 2) takes GOES settings, on
    // the simulator that also takes the channel program Program Pelk
    // writes first.
    CSimProcess pair;
    {
        std::string error;
        loggers.Stop();
        ASSERT_TRUE(pair.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                               {"--device", "addr=5,id=4660,model=720,ver=8/2", "--device",
                                "addr=7,id=4661,model=720,ver=8/2,behind=5/3"},
                               error))
            << error;
    }
    CScopedEnv com3("QUORIX_COM3", pair.PtyPath());
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path path = UsersFolder() / "North.qpr";
    responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
        return IDOK;
    });
    CString firstResult;
    CString behindResult;
    auto firstSheet = [&](CWnd& window) {
        CWnd& page = SheetPage(window);
        ChooseCom3(page);
        CUserInput::Type(page, LoggerSetupPg::IDC_LOGGER_ADDR, kFirstAddress);
        CUserInput::Press(page, LoggerSetupPg::IDC_TEST);
        CUserInput::Press(window, ID_WIZFINISH);
    };
    // The port is chosen before the relay's address is typed.
    auto behindSheet = [&](CWnd& window) {
        CWnd& page = SheetPage(window);
        CUserInput::SetCheck(page, LoggerSetupPg::IDC_CASCADE, BST_CHECKED);
        CUserInput::Choose(page, LoggerSetupPg::IDC_CASCADE_PORT, kBehindPort);
        CUserInput::Type(page, LoggerSetupPg::IDC_CASCADE_ADDR, kFirstAddress);
        CUserInput::Type(page, LoggerSetupPg::IDC_LOGGER_ADDR, kBehindAddress);
        CUserInput::Press(page, LoggerSetupPg::IDC_TEST);
        quorix_test::SaveScreenshot(window.m_hWnd, "NewProjectWizard-behind-sheet.png");
        CUserInput::Press(window, ID_WIZFINISH);
    };
    std::vector<CString> programMessages;
    responder.ExpectWindow([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = Wizard(window);
        CQuorixDoc& doc = *sheet.GetDocument();
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Type(sheet.m_sitePg, BasePg::IDC_NAME, "North");
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        ASSERT_EQ(doc.m_SiteArray.GetSize(), 1);
        CKiv2_SiteObj& north = *doc.m_SiteArray.GetSiteAt(0);
        CKiv2_ProjSetup_LoggerPg& loggerPg = sheet.m_loggerPg;
        for (const char* name : {"North inlet", "North outfall"}) {
            ClickSite(loggerPg, north);
            PickDevice(loggerPg, kDirectPelk);
            CUserInput::Type(loggerPg, BasePg::IDC_NAME, name);
            CUserInput::Press(loggerPg, BasePg::IDC_ADD);
        }
        quorix_test::SaveScreenshot(window.m_hWnd, "NewProjectWizard-loggers.png");
        ASSERT_EQ(north.GetDevCount(), 2);
        CKiv_DevNode& first = *north.GetDev(0);
        CKiv_DevNode& behind = *north.GetDev(1);

        // Output: GOES on port 2 (index 1), three decimals, every 30
        // minutes at 120 s for the first; every 60 at 300 s for the second.
        // No sensor yet: the Sensor page asks to go back, No goes on.
        CUserInput::Press(window, ID_WIZNEXT);
        responder.AnswerMessageBox(IDNO);
        CUserInput::Press(window, ID_WIZNEXT);
        responder.ClearMessageBoxes();
        OutputPg& output = sheet.m_outputPg;
        ASSERT_EQ(sheet.GetActivePage(), &output);
        struct Goes {
            CKiv_DevNode* pNode;
            const char *interval, *offset;
        };
        for (const Goes& goes : {Goes{&first, "30", "120"}, Goes{&behind, "60", "300"}}) {
            ClickDevice(output, doc, *goes.pNode);
            CUserInput::SetCheck(output, OutputPg::IDC_GOES, BST_CHECKED);
            CUserInput::Choose(output, OutputPg::IDC_GOES_PORT, 1);
            CUserInput::Choose(output, OutputPg::IDC_GOES_DECIMALS, 3);
            CUserInput::Type(output, OutputPg::IDC_GOES_INTERVAL, goes.interval);
            CUserInput::Type(output, OutputPg::IDC_GOES_OFFSET, goes.offset);
        }
        quorix_test::SaveScreenshot(window.m_hWnd, "NewProjectWizard-output.png");

        // Log: 15 minutes sampled every 5, averaged, the first logger's
        // memory stopping when full; 30 minutes every 10 for the second.
        CUserInput::Press(window, ID_WIZNEXT);
        LogPg& log = sheet.m_logPg;
        ASSERT_EQ(sheet.GetActivePage(), &log);
        ClickDevice(log, doc, first);
        CUserInput::Type(log, LogPg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(log, LogPg::IDC_SAMPLE_INTERVAL, "5");
        CUserInput::Press(log, LogPg::IDC_AVERAGE);
        CUserInput::Press(log, LogPg::IDC_STOP);
        ClickDevice(log, doc, behind);
        CUserInput::Type(log, LogPg::IDC_LOG_INTERVAL, "30");
        CUserInput::Type(log, LogPg::IDC_SAMPLE_INTERVAL, "10");
        CUserInput::Press(log, LogPg::IDC_AVERAGE);
        quorix_test::SaveScreenshot(window.m_hWnd, "NewProjectWizard-log.png");

        // Finish: Program Pelk on each, then Finish.
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        for (CKiv_DevNode* pNode : {&first, &behind}) {
            ClickDevice(sheet.m_finishPg, doc, *pNode);
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        }
        quorix_test::SaveScreenshot(window.m_hWnd, "NewProjectWizard-finish.png");
        for (const CString& text : responder.MessageTexts())
            programMessages.push_back(text);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    responder.ExpectWindow(firstSheet);
    responder.ExpectWindow(ConnectionTestDialog(firstResult, "NewProjectWizard-first-test.png"));
    responder.ExpectWindow(behindSheet);
    responder.ExpectWindow(ConnectionTestDialog(behindResult, "NewProjectWizard-behind-test.png"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixApp::ID_NEW_PROJECT, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(firstResult, "Test passed!") << DiagText();
    EXPECT_EQ(behindResult, "Test passed!") << DiagText();
    const std::vector<std::string> events = pair.Events();
    ASSERT_EQ(programMessages.size(), 4u) << ::testing::PrintToString(programMessages) << DiagText();
    EXPECT_EQ(programMessages[1], "Successfully programmed 'North inlet[1]'.") << DiagText();
    EXPECT_EQ(programMessages[3], "Successfully programmed 'North outfall[2]'.") << DiagText();
    ASSERT_TRUE(fs::exists(path)) << DiagText();

    // Each logger's programming starts with its clock (WRRTC <address>);
    // then come the intervals, which firmware 7.20 takes in one command in
    // seconds (140: sample, then log), the memory mode (142: 1 stops when
    // full), the log mode (154) and the GOES settings (186: on, port, 3
    // decimals; 193: interval and offset in s).
    struct Written {
        const char* start;
        std::vector<std::string> writes;
    };
    const Written expected[] = {
        {"WRRTC 5 ",
         {"LOGGER 140 2c01000084030000", "LOGGER 142 01", "LOGGER 154 0300", "LOGGER 186 010319",
          "LOGGER 193 0807000078000000"}},
        {"WRRTC 7 ",
         {"LOGGER 140 5802000008070000", "LOGGER 142 00", "LOGGER 154 0300", "LOGGER 186 010319",
          "LOGGER 193 100e00002c010000"}},
    };
    for (const Written& logger : expected) {
        auto begin = std::find_if(events.begin(), events.end(),
                                  [&](const std::string& e) { return e.rfind(logger.start, 0) == 0; });
        ASSERT_NE(begin, events.end()) << logger.start << ::testing::PrintToString(events);
        auto end = std::find_if(begin + 1, events.end(),
                                [](const std::string& e) { return e.rfind("WRRTC ", 0) == 0; });
        for (const std::string& write : logger.writes)
            EXPECT_NE(std::find(begin, end, write), end) << logger.start << write << ::testing::PrintToString(events);
    }

    // Started again on the saved project: both loggers as built and
    // programmed, the second behind the first one's port 3.
    EndApp();
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 1);
    CKiv2_SiteObj& north = *doc->m_SiteArray.GetSiteAt(0);
    EXPECT_EQ(north.GetName(), "North");
    ASSERT_EQ(north.GetDevCount(), 2);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    CKiv_DevNode& behind = *north.GetDev(1);
    ASSERT_EQ(behind.GetCommOption().GetConnectionCount(), 2);
    EXPECT_EQ(behind.GetCommOption().GetConnection(1)->GetNumber(), "5 3 0 0 0");
    EXPECT_EQ(behind.GetLibNode().GetDevAddr(), 7);
    struct Stored {
        int nLog, nMemory, nGOESInterval, nGOESOffset;
    };
    const Stored stored[] = {{900, 1, 30, 120}, {1800, 0, 60, 300}};
    for (int d = 0; d < 2; ++d) {
        const CKiv_DevLibNode& entry = north.GetDev(d)->GetLibNode();
        EXPECT_EQ(entry.GetLogInterval(), stored[d].nLog) << d;
        EXPECT_EQ(entry.GetLogMemoryMode(), stored[d].nMemory) << d;
        EXPECT_EQ(entry.GetGOESDecimals(), 3) << d;
        EXPECT_EQ(entry.GetGOESInterval(), stored[d].nGOESInterval) << d;
        EXPECT_EQ(entry.GetGOESOffset(), stored[d].nGOESOffset) << d;
        const CBaseDataSrc* pDataSrc = doc->GetDataSrc(north.GetDev(d)->GetDataSrcIdx());
        ASSERT_NE(pDataSrc, nullptr);
        EXPECT_FALSE(pDataSrc->IsReprogramRequired()) << d;
        EXPECT_EQ(pDataSrc->GetPortInfo()->GetPortIndex(), 2) << "COM3";
        // The loggers have no parameters yet (sensors come from the Sensor
        // page's sheets, which the wizard does not have): an interrogation
        // is refused before it reaches the logger.
        EXPECT_EQ(pDataSrc->GetParmObjCount(), 0) << d;
    }
}

} // namespace

namespace {

// The GOES fields of the Output page, each with what the user may type
// wrong into it.
struct OutputNumberCase {
    int nID;
    const char* typed;
    const char* prompt;
    const char* field;
};

} // namespace

// Bad numbers in the Output page's fields: Next says what the field wants
// in a box named after the field, stays on the page, and the logger keeps
// its settings and its programming state.
TEST_F(ProjectSetupLoggerPagesTest, OutputPageRefusesBadNumbersNamingTheField)
{
    using Pg = OutputPg;
    const OutputNumberCase cases[] = {
        {Pg::IDC_GOES_INTERVAL, "abc", "Please enter an integer.", "Intv (min)"},
        {Pg::IDC_GOES_INTERVAL, "", "Please enter an integer.", "Intv (min)"},
        {Pg::IDC_GOES_INTERVAL, "1e29", "Please enter an integer.", "Intv (min)"},
        {Pg::IDC_GOES_INTERVAL, "-5", "Please enter an integer between 0 and 1440.", "Intv (min)"},
        {Pg::IDC_GOES_INTERVAL, "99999999999", "Please enter an integer.", "Intv (min)"},
        {Pg::IDC_GOES_OFFSET, "12 s", "Please enter an integer.", "Offs (sec)"},
        {Pg::IDC_GOES_OFFSET, "86401", "Please enter an integer between 0 and 86400.", "Offs (sec)"},
    };
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    CBaseDataSrc& loggerSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    loggerSrc.SetReprogramRequired(FALSE);
    const int nIntervalBefore = logger.GetLibNode().GetGOESInterval();
    const int nOffsetBefore = logger.GetLibNode().GetGOESOffset();
    for (const OutputNumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        std::vector<CScriptedResponder::ShownMessageBox> shown;
        bool bStayed = false;
        RunWizardOnPage(kToOutputPage, [&](CKiv2_ProjSetupSht& sheet) {
            Pg& page = sheet.m_outputPg;
            ASSERT_EQ(sheet.GetActivePage(), &page);
            ClickDevice(page, *doc, logger);
            CUserInput::Type(page, c.nID, c.typed);
            responder.ClearMessageBoxes();
            CUserInput::Press(sheet, ID_WIZNEXT);
            shown = responder.MessageBoxes();
            bStayed = sheet.GetActivePage() == &page;
        });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front().text, c.prompt);
        EXPECT_EQ(shown.front().caption, c.field);
        EXPECT_TRUE(bStayed);
        EXPECT_EQ(logger.GetLibNode().GetGOESInterval(), nIntervalBefore);
        EXPECT_EQ(logger.GetLibNode().GetGOESOffset(), nOffsetBefore);
        EXPECT_FALSE(loggerSrc.IsReprogramRequired());
    }
}
