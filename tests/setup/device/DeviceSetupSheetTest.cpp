// The device setup sheet and the copy of logger settings, end to end: the
// program on the sample project opens the sheet of the first logger from
// Project > Setup Device while the simulated loggers answer on COM1; what
// the user asks reaches the simulator, the project is saved only on OK,
// and the saved project, read again, holds what was set.

#include "tests/shell/SampleProjectFixture.h"

#include "alarms/CAlarmObjArray.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CParmFlgArray.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CPropertySheet.h"
#include "setup/device/CKiv2_CopyDataSrcSettingDlg.h"
#include "setup/CKiv2_SetupLoggerPg.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "shell/CNavigatorBar.h"
#include "shell/UnavailableCommands.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using PelkPg = CKiv_DevSetup_PelkPg;
using CopyDlg = CKiv2_CopyDataSrcSettingDlg;

// The simulator's command numbers of the one-shot requests.
const char* const kEraseEvent = "LOGGER 40 ";
const char* const kRainEvent = "LOGGER 33 ";
const char* const kClockEvent = "WRRTC 5 ";

class DeviceSetupSheetTest : public SampleProjectTest {
protected:
    // The loggers again, with faults on the first one's replies.
    void RestartLoggersWith(const std::vector<std::string>& faults)
    {
        loggers.Stop();
        comPort.reset();
        std::string error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder.Path(), error, 0, faults)) << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
    }

    // The first logger, with a rain gauge so that its page offers the rain
    // reset, and its configuration read.
    CBaseDataSrc& Inlet(CQuorixDoc& doc)
    {
        CBaseDataSrc& inlet = *doc.GetDataSrc(0);
        auto& config = *DYNAMIC_DOWNCAST(CKorvaneConfig, inlet.GetDevConfig());
        auto* pRain = new C420maConfig;
        pRain->m_nType = C420maConfig::TypeRain;
        config.m_Channels.Add(pRain);
        config.SetConfigValid(TRUE);
        return inlet;
    }

    std::string ProjectBytes() const { return ReadText(ProjectPath()); }

    // The project as saved, read into a document of its own: opening it
    // again in the program would reconnect its database as well.
    void LoadSaved(CQuorixDoc& saved) const
    {
        CFile file(ProjectPath().c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        saved.Serialize(ar);
    }

    void RunSetupDevice(std::function<void(CWnd& sheet, CWnd& page)> action)
    {
        responder.ExpectWindow([action](CWnd& sheet) {
            action(sheet, *static_cast<CPropertySheet&>(sheet).GetActivePage());
        });
        // Only what the command shows counts.
        responder.ClearMessageBoxes();
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDevice, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
};

// Five-minute samples logged every 15 minutes, the clock, an erase
// (confirmed) and the rain reset reach the logger in one write at OK; the
// project saved then holds the intervals when it is opened again.
TEST_F(DeviceSetupSheetTest, OkWritesIntervalsClockEraseAndRainAndSavesTheProject)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    Inlet(*doc);
    CString caption;
    CString deviceText;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        sheet.GetWindowText(caption);
        deviceText = sheet_test::Text(page, PelkPg::IDC_DEVICE_ID);
        CUserInput::Type(page, PelkPg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(page, PelkPg::IDC_SAMPLE_INTERVAL, "5");
        CUserInput::SetCheck(page, PelkPg::IDC_SET_CLOCK, BST_CHECKED);
        CUserInput::SetCheck(page, PelkPg::IDC_ERASE, BST_CHECKED);
        CUserInput::SetCheck(page, PelkPg::IDC_RESET_RAIN, BST_CHECKED);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "DeviceSetup-logger-page.png");
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(caption, " Setup Device ");
    EXPECT_EQ(deviceText, "Pelk [4660]");
    EXPECT_TRUE(loggers.HasEvent(kEraseEvent)) << DiagText();
    EXPECT_TRUE(loggers.HasEvent(kRainEvent));
    EXPECT_TRUE(loggers.HasEvent(kClockEvent));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure you want to erase the logger memory?"}));

    CQuorixDoc saved;
    LoadSaved(saved);
    ASSERT_EQ(saved.GetDataSrcCount(), 2);
    const auto& config = *DYNAMIC_DOWNCAST(CKorvaneConfig, saved.GetDataSrc(0)->GetDevConfig());
    EXPECT_EQ(config.m_dwLogInterval, 900u);
    EXPECT_EQ(config.m_dwSampleInterval, 300u);
    EXPECT_FALSE(config.IsEraseMemory() || config.IsSyncClock() || config.IsResetRain());
}

// An erase that the logger refuses is named in the message, the other
// requests are done, the erase box stays ticked and the sheet stays open;
// Cancel then leaves the project file as it was.
TEST_F(DeviceSetupSheetTest, FailedEraseIsListedAndTheSheetStaysWithTheProjectUntouched)
{
    RestartLoggersWith({"nak@40#5"});
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    Inlet(*doc);
    const std::string before = ProjectBytes();
    int nEraseAfter = -1;
    int nPagesAfter = 0;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        CUserInput::SetCheck(page, PelkPg::IDC_ERASE, BST_CHECKED);
        CUserInput::SetCheck(page, PelkPg::IDC_RESET_RAIN, BST_CHECKED);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(sheet, IDOK);
        nEraseAfter = static_cast<CButton*>(page.GetDlgItem(PelkPg::IDC_ERASE))->GetCheck();
        nPagesAfter = static_cast<CPropertySheet&>(sheet).GetPageCount();
        quorix_test::SaveScreenshot(sheet.m_hWnd, "DeviceSetup-failed-erase.png");
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_TRUE(loggers.HasEvent("FAULT nak cmd=40"));
    EXPECT_TRUE(loggers.HasEvent(kRainEvent));
    ASSERT_EQ(Messages().size(), 2u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Messages()[1], "The following operation was not successfull: erase log memory.");
    EXPECT_EQ(nEraseAfter, BST_CHECKED);
    // The logger page and the logger alarm page.
    EXPECT_EQ(nPagesAfter, 2);
    EXPECT_EQ(ProjectBytes(), before) << "the project is saved only on OK";
}

// A logger that refuses every request: all of them are named.
TEST_F(DeviceSetupSheetTest, LoggerRefusingEveryWriteNamesEveryOperation)
{
    RestartLoggersWith({"nak@40#5", "nak@33#5", "nak@52#5", "nak@53#5"});
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    Inlet(*doc);
    const std::string before = ProjectBytes();
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        CUserInput::SetCheck(page, PelkPg::IDC_ERASE, BST_CHECKED);
        CUserInput::SetCheck(page, PelkPg::IDC_SET_CLOCK, BST_CHECKED);
        CUserInput::SetCheck(page, PelkPg::IDC_RESET_RAIN, BST_CHECKED);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(sheet, PelkPg::IDC_UPDATE);
        CUserInput::Press(sheet, IDCANCEL);
    });
    ASSERT_EQ(Messages().size(), 2u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(Messages()[1],
              "The following operations were not successfull: erase log memory, synchronize clock, reset rain.");
    EXPECT_EQ(ProjectBytes(), before);
}

// Interval texts that are no interval, and a pair that breaks the rules,
// are refused with their message before anything is sent; the sheet stays.
TEST_F(DeviceSetupSheetTest, BadIntervalsAreRefusedBeforeAnythingIsSent)
{
    struct BadIntervals {
        const char* log = "";
        const char* sample = "";
        const char* message = "";
    };
    const BadIntervals cases[] = {
        {"2.5", "5", "The interval '2.5' is not valid: type whole minutes, or seconds followed by \"sec\"."},
        {"sec", "5", "The interval 'sec' is not valid: type whole minutes, or seconds followed by \"sec\"."},
        {"15", "abc", "The interval 'abc' is not valid: type whole minutes, or seconds followed by \"sec\"."},
        {"20 sec", "5 sec", "Log and sample interval must be greater than 10 seconds."},
        {"10", "0", "Both log and sample intervals must be 0."},
        {"10", "3", "Log interval must be multiple of sample interval."},
    };
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    Inlet(*doc);
    const std::string before = ProjectBytes();
    const int nEventsBefore = static_cast<int>(loggers.Events().size());
    std::vector<int> pagesAfter;
    std::vector<std::string> shown;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        for (const BadIntervals& bad : cases) {
            CUserInput::Type(page, PelkPg::IDC_LOG_INTERVAL, bad.log);
            CUserInput::Type(page, PelkPg::IDC_SAMPLE_INTERVAL, bad.sample);
            responder.ClearMessageBoxes();
            CUserInput::Press(sheet, IDOK);
            const std::vector<CString> texts = responder.MessageTexts();
            shown.emplace_back(texts.empty() ? "" : texts.back().GetString());
            pagesAfter.push_back(static_cast<CPropertySheet&>(sheet).GetPageCount());
        }
        CUserInput::Press(sheet, IDCANCEL);
    });
    std::vector<std::string> expected;
    for (const BadIntervals& bad : cases)
        expected.emplace_back(bad.message);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(pagesAfter, std::vector<int>(std::size(cases), 2));
    EXPECT_EQ(static_cast<int>(loggers.Events().size()), nEventsBefore) << "nothing was sent";
    EXPECT_EQ(ProjectBytes(), before);
}

// Bad numbers in the 4-20 mA scaling of a logger channel: OK says what the
// field wants in a box named after the field, sends nothing, and the
// channel keeps its scaling; the logger keeps these as 32-bit floats, so
// a value past a float is refused as well.
TEST_F(DeviceSetupSheetTest, BadScalingNumbersAreRefusedNamingTheField)
{
    struct BadScaling {
        int nID;
        const char* typed;
        const char* field;
    };
    const BadScaling cases[] = {
        {PelkPg::IDC_VALUE_20MA, "abc", "20ma Value"},  {PelkPg::IDC_VALUE_20MA, "", "20ma Value"},
        {PelkPg::IDC_VALUE_20MA, "1e39", "20ma Value"}, {PelkPg::IDC_VALUE_20MA, "12 mg", "20ma Value"},
        {PelkPg::IDC_VALUE_4MA, "-1e39", "4ma Value"},  {PelkPg::IDC_VALUE_4MA, "nan", "4ma Value"},
    };
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CBaseDataSrc& inlet = Inlet(*doc);
    auto& config = *DYNAMIC_DOWNCAST(CKorvaneConfig, inlet.GetDevConfig());
    auto* pLevel = new C420maConfig;
    pLevel->m_nType = C420maConfig::Type420ma;
    pLevel->m_Scaling.dOutLow = 0.0;
    pLevel->m_Scaling.dOutHigh = 20.0;
    pLevel->m_Scaling.dWorking = 120.0;
    config.m_Channels.Add(pLevel);
    const int nLevel = static_cast<int>(config.m_Channels.GetSize()) - 1;
    const std::string before = ProjectBytes();
    const int nEventsBefore = static_cast<int>(loggers.Events().size());
    std::vector<CScriptedResponder::ShownMessageBox> shown;
    std::vector<int> pagesAfter;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        CUserInput::Choose(page, PelkPg::IDC_PARM, nLevel);
        for (const BadScaling& bad : cases) {
            CUserInput::Type(page, PelkPg::IDC_VALUE_4MA, "0");
            CUserInput::Type(page, PelkPg::IDC_VALUE_20MA, "20");
            CUserInput::Type(page, bad.nID, bad.typed);
            responder.ClearMessageBoxes();
            CUserInput::Press(sheet, IDOK);
            const std::vector<CScriptedResponder::ShownMessageBox> boxes = responder.MessageBoxes();
            shown.push_back(boxes.empty() ? CScriptedResponder::ShownMessageBox{} : boxes.front());
            pagesAfter.push_back(static_cast<CPropertySheet&>(sheet).GetPageCount());
        }
        quorix_test::SaveScreenshot(sheet.m_hWnd, "DeviceSetupSheet-bad-scaling.png");
        CUserInput::Press(sheet, IDCANCEL);
    });
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].field) + " '" + cases[i].typed + "'");
        EXPECT_EQ(std::string(shown[i].text), "Please enter a number.");
        EXPECT_EQ(std::string(shown[i].caption), cases[i].field);
    }
    EXPECT_EQ(pagesAfter, std::vector<int>(std::size(cases), 2)) << "the sheet stayed open";
    EXPECT_EQ(static_cast<int>(loggers.Events().size()), nEventsBefore) << "nothing was sent";
    EXPECT_EQ(ProjectBytes(), before);
    EXPECT_EQ(config.m_Channels.GetAt(nLevel)->m_Scaling.dOutLow, 0.0);
    EXPECT_EQ(config.m_Channels.GetAt(nLevel)->m_Scaling.dOutHigh, 20.0);
}

// A logger whose log interval is 90 seconds shows "90 sec", and OK without
// a change sends nothing and keeps the 90 seconds.
TEST_F(DeviceSetupSheetTest, NinetySecondsShowAsSecondsAndAnUntouchedOkKeepsThem)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CBaseDataSrc& inlet = Inlet(*doc);
    auto& config = *DYNAMIC_DOWNCAST(CKorvaneConfig, inlet.GetDevConfig());
    config.m_dwLogInterval = 90;
    config.m_dwSampleInterval = 30;
    CString logText;
    CString sampleText;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        logText = sheet_test::Text(page, PelkPg::IDC_LOG_INTERVAL);
        sampleText = sheet_test::Text(page, PelkPg::IDC_SAMPLE_INTERVAL);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(logText, "90 sec");
    EXPECT_EQ(sampleText, "30 sec");
    EXPECT_EQ(config.m_dwLogInterval, 90u);
    EXPECT_FALSE(loggers.HasEvent("LOGGER 140 ")) << "nothing was sent";
}

// Refresh Display reads the logger's identity and configuration again and
// shows its clock.
TEST_F(DeviceSetupSheetTest, RefreshDisplayReadsTheLoggerAgain)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    Inlet(*doc);
    CString timeBefore;
    CString timeAfter;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        timeBefore = sheet_test::Text(page, PelkPg::IDC_DEVICE_TIME);
        CUserInput::Press(page, PelkPg::IDC_REFRESH);
        timeAfter = sheet_test::Text(page, PelkPg::IDC_DEVICE_TIME);
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_NE(timeAfter, timeBefore) << timeAfter.GetString();
}

// The firmware line of a Test Connection ("   Pelk Firmware=800.5;
// Hardware=1": the model code, which is the firmware version, and the
// build) as the setup sheet writes a firmware ("V8.00.05"); empty when the
// output has no such line.
CString FirmwareOfConnectionTest(const std::string& output)
{
    const std::string key = "Pelk Firmware=";
    const size_t at = output.find(key);
    int nVersion = 0;
    int nBuild = 0;
    if (at == std::string::npos || std::sscanf(output.c_str() + at + key.size(), "%d.%d", &nVersion, &nBuild) != 2)
        return CString();
    CString text;
    text.Format("V%d.%02d.%02d", nVersion / 100, nVersion % 100, nBuild);
    return text;
}

// The logger's firmware as Test Connection reports it (through the site
// tree's Property sheet) is the firmware the Setup sheet shows, before and
// after Refresh Display reads the logger again, once an interrogation has
// read the logger's identification; and Refresh Display leaves the
// firmware from which the logger's records are decoded as it was.
TEST_F(DeviceSetupSheetTest, SetupSheetShowsTheFirmwareTestConnectionReports)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    auto* panel = dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation));
    CKiv2_SiteTreeCtrl& tree = panel->GetPanel().GetSiteTree();
    HTREEITEM site = tree.GetRootItem();
    ASSERT_NE(site, nullptr);
    tree.Expand(site, TVE_EXPAND);
    HTREEITEM logger = tree.GetChildItem(site);
    ASSERT_NE(logger, nullptr);
    tree.EnsureVisible(logger);
    TreeMouse(tree).Click(TreeMouse(tree).LabelOf(logger));
    ASSERT_EQ(tree.GetSelectedItem(), logger);

    ConnectionTestSeen seen;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Press(sheet_test::Page(window), CKiv2_SetupLoggerPg::IDC_TEST);
        CUserInput::Press(window, IDCANCEL);
    });
    responder.ExpectWindow(ConnectionTestDialog(seen, "DeviceSetup-firmware-test-connection.png"));
    app->m_pMainWnd->SendMessage(WM_COMMAND, CKiv2_SiteTreeCtrl::ID_TREE_PROPERTY, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(seen.result, "Test passed!") << seen.output;
    const CString tested = FirmwareOfConnectionTest(seen.output);
    ASSERT_EQ(tested, "V8.00.05") << seen.output;

    CBaseDataSrc& inlet = *doc->GetDataSrc(0);
    auto& config = *DYNAMIC_DOWNCAST(CKorvaneConfig, inlet.GetDevConfig());
    config.SetConfigValid(TRUE);
    EXPECT_EQ(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    CString before;
    CString after;
    RunSetupDevice([&](CWnd& sheet, CWnd& page) {
        before = sheet_test::Text(page, PelkPg::IDC_FIRMWARE);
        CUserInput::Press(page, PelkPg::IDC_REFRESH);
        after = sheet_test::Text(page, PelkPg::IDC_FIRMWARE);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "DeviceSetup-firmware-refreshed.png");
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(before, tested);
    EXPECT_EQ(after, tested);
    EXPECT_EQ(config.m_wFirmware, 800);
    // The refreshed logger is still one that logs: the next interrogation
    // asks for its log.
    const int nUploadsBefore = loggers.CountEvents("UPLOAD");
    const int nResult = doc->InterrogateDevice(0, TRUE, FALSE);
    EXPECT_TRUE(nResult == CQuorixDoc::kResultNewData || nResult == CBaseDataSrc::kStatusNoMoreData) << nResult;
    EXPECT_GT(loggers.CountEvents("UPLOAD"), nUploadsBefore) << DiagText();
}

// Copy Logger Settings copies the first logger's data flags and interrogation
// schedule to the second; the project saved afterwards holds them.
TEST_F(DeviceSetupSheetTest, CopyLoggerSettingsCopiesToTheSecondLoggerAndSaves)
{
    EXPECT_EQ(FindUnavailableCommand(CQuorixDoc::kCmdCopyLoggerSettings), nullptr);
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    auto& inletSch = dynamic_cast<CInterrogateSch&>(*doc->GetDataSrc(0)->GetInterrogateSch());
    inletSch.SetInterval(1800, 60);
    // A data-flag rule on the first logger's first parameter; the second
    // logger reports the same parameters.
    auto* pRule = new CParmFlg;
    pRule->m_dValA = 42.5;
    pRule->m_strReplace = "copied";
    doc->GetDataSrc(0)->GetParmObj(0)->GetParmFlgArray().Add(pRule);
    ASSERT_EQ(doc->GetDataSrc(1)->GetParmObj(0)->GetParmFlgArray().GetSize(), 0);
    std::vector<CString> rows;
    CString source;
    responder.ExpectWindow([&](CWnd& dialog) {
        auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(CopyDlg::IDC_TARGETS));
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0));
        source = sheet_test::Text(dialog, CopyDlg::IDC_SOURCE);
        // Nothing ticked yet.
        CUserInput::Press(dialog, CopyDlg::IDC_COPY);
        CUserInput::SetCheck(dialog, CopyDlg::IDC_INTERROGATION, BST_CHECKED);
        CUserInput::SetCheck(dialog, CopyDlg::IDC_DATA_FLAG, BST_CHECKED);
        list.SetCheck(0, TRUE);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(dialog, CopyDlg::IDC_COPY);
        quorix_test::SaveScreenshot(dialog.m_hWnd, "CopyLoggerSettings.png");
        CUserInput::Press(dialog, CopyDlg::IDC_CLOSE);
    });
    responder.ClearMessageBoxes();
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdCopyLoggerSettings, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(std::string(rows[0].GetString()).find("[4661]"), std::string::npos) << rows[0].GetString();
    EXPECT_NE(std::string(source.GetString()).find("[4660]"), std::string::npos) << source.GetString();
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Please check the settings that you want to copy.",
                              "Copying settings are irreversible.  Are you sure you want to copy the settings?",
                              "Done copying selected settings.",
                          }));

    CQuorixDoc saved;
    LoadSaved(saved);
    ASSERT_EQ(saved.GetDataSrcCount(), 2);
    const auto& outfallSch = dynamic_cast<CInterrogateSch&>(*saved.GetDataSrc(1)->GetInterrogateSch());
    EXPECT_EQ(outfallSch.GetDailySch().GetInterval(), 1800);
    const CParmFlgArray& rules = saved.GetDataSrc(1)->GetParmObj(0)->GetParmFlgArray();
    ASSERT_EQ(rules.GetSize(), 1);
    EXPECT_EQ(rules.GetAt(0)->m_dValA, 42.5);
    EXPECT_EQ(rules.GetAt(0)->m_strReplace, "copied");
}

} // namespace
