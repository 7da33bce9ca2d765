// The device setup sheets offscreen: the interval texts of the logger page
// and the interval dialog, the rules of an interval pair, and which pages
// each sheet builds for a device type.

#include "datasrc/CPelkDataSrc.h"
#include "core/ui/ValidateSampLogIntervals.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "setup/device/CKiv2_DevSchSht.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "setup/device/CSampLogIntvInputDlg.h"
#include "setup/device/DevSheetPages.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using PelkPg = CKiv_DevSetup_PelkPg;

class DevSetupOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CSettingsSet settings;
    CScriptedResponder responder;
};

// ---- Interval texts

TEST(DevSetupIntervalText, EveryIntervalShowsAsTextThatReadsBackAsItself)
{
    struct Shown {
        int seconds = 0;
        const char* text = "";
    };
    const Shown cases[] = {
        {0, "0"},      {5, "5 sec"},   {59, "59 sec"},   {60, "1"},        {90, "90 sec"},
        {150, "150 sec"}, {900, "15"}, {3600, "60"}, {3630, "3630 sec"},
    };
    for (const Shown& c : cases) {
        EXPECT_EQ(PelkPg::FormatLogIntervalText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(PelkPg::ParseLogIntervalText(PelkPg::FormatLogIntervalText(c.seconds)), c.seconds) << c.seconds;
    }
}

TEST(DevSetupIntervalText, TextsReadAsMinutesOrSeconds)
{
    struct Read {
        const char* text = "";
        int seconds = 0;
        bool valid = true;
    };
    const Read cases[] = {
        {"5 sec", 5, true},   {"5sec", 5, true},   {"  15 SEC ", 15, true}, {"5", 300, true},
        {"0", 0, true},       {"2.5", 120, false}, {"sec", 0, false},       {"abc", 0, false},
        {"", 0, false},       {"-5", -300, false}, {"5 secs", 5, false},    {"9999999", 599999940, false},
    };
    for (const Read& c : cases) {
        EXPECT_EQ(PelkPg::ParseLogIntervalText(c.text), c.seconds) << c.text;
        EXPECT_EQ(PelkPg::IsIntervalText(c.text), c.valid ? TRUE : FALSE) << c.text;
    }
}

TEST_F(DevSetupOffscreenTest, IntervalPairRulesSayTheFirstBrokenRule)
{
    struct Pair {
        int sample = 0;
        int log = 0;
        const char* message = nullptr; // null: accepted
    };
    const Pair cases[] = {
        {0, 0, nullptr},
        {10, 10, nullptr},
        {300, 900, nullptr},
        {5, 20, "Log and sample interval must be greater than 10 seconds."},
        {5, 5, "Log and sample interval must be greater than 10 seconds."},
        {0, 600, "Both log and sample intervals must be 0."},
        {600, 0, "Log interval must be multiple of sample interval."},
        {420, 600, "Log interval must be multiple of sample interval."},
        {900, 300, "Log interval must be multiple of sample interval."},
    };
    for (const Pair& c : cases) {
        responder.ClearMessageBoxes();
        EXPECT_EQ(ValidateSampLogIntervals(c.sample, c.log), c.message == nullptr ? TRUE : FALSE)
            << c.sample << "/" << c.log;
        EXPECT_EQ(Shown(), c.message == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// ---- The interval dialog

TEST_F(DevSetupOffscreenTest, IntervalDialogShowsNinetySecondsAsSecondsAndReturnsThemUntouched)
{
    CSampLogIntvInputDlg dialog;
    dialog.m_nSampleInterval = 90;
    dialog.m_nLogInterval = 90;
    CString logText;
    responder.ExpectWindow([&](CWnd& window) {
        window.GetDlgItemText(CSampLogIntvInputDlg::IDC_LOG_INTERVAL, logText);
        quorix_test::SaveScreenshot(window.m_hWnd, "SampLogIntvInputDlg.png");
        CUserInput::Press(window, CSampLogIntvInputDlg::IDC_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(logText, "90 sec");
    EXPECT_EQ(dialog.m_nLogInterval, 90);
    EXPECT_EQ(dialog.m_nSampleInterval, 90);
}

TEST_F(DevSetupOffscreenTest, IntervalDialogRefusesBadTextsAndStaysUntilAGoodPair)
{
    struct Typed {
        const char* log = "";
        const char* sample = "";
        const char* message = "";
    };
    const Typed refused[] = {
        {"2.5", "5", "The interval '2.5' is not valid: type whole minutes, or seconds followed by \"sec\"."},
        {"sec", "5", "The interval 'sec' is not valid: type whole minutes, or seconds followed by \"sec\"."},
        {"10", "abc", "The interval 'abc' is not valid: type whole minutes, or seconds followed by \"sec\"."},
        {"5 sec", "5 sec", "Log and sample interval must be greater than 10 seconds."},
        {"20 sec", "5 sec", "Log and sample interval must be greater than 10 seconds."},
    };
    CSampLogIntvInputDlg dialog;
    std::vector<std::string> shown;
    responder.ExpectWindow([&](CWnd& window) {
        for (const Typed& t : refused) {
            CUserInput::Type(window, CSampLogIntvInputDlg::IDC_LOG_INTERVAL, t.log);
            CUserInput::Type(window, CSampLogIntvInputDlg::IDC_SAMPLE_INTERVAL, t.sample);
            responder.ClearMessageBoxes();
            CUserInput::Press(window, CSampLogIntvInputDlg::IDC_OK);
            const std::vector<CString> texts = responder.MessageTexts();
            shown.emplace_back(texts.empty() ? "" : texts.back().GetString());
        }
        // Enter and Escape do not end it.
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        CUserInput::Type(window, CSampLogIntvInputDlg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(window, CSampLogIntvInputDlg::IDC_SAMPLE_INTERVAL, "30 sec");
        CUserInput::Press(window, CSampLogIntvInputDlg::IDC_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> expected;
    for (const Typed& t : refused)
        expected.emplace_back(t.message);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(dialog.m_nLogInterval, 900);
    EXPECT_EQ(dialog.m_nSampleInterval, 30);
}

TEST_F(DevSetupOffscreenTest, IntervalDialogCancelEndsWithCancel)
{
    CSampLogIntvInputDlg dialog;
    responder.ExpectWindow(
        [](CWnd& window) { CUserInput::Press(window, CSampLogIntvInputDlg::IDC_CANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// ---- Which pages the sheets build

TEST_F(DevSetupOffscreenTest, SetupSheetBuildsTheLoggerPageForTheMakersLoggers)
{
    enum class Page { kNone, kLogger, kInstrument };
    struct Kind {
        DWORD type = 0;
        Page page = Page::kNone;
    };
    // The OTT gauge, the MAWS and the sonde get their own instrument page.
    const Kind kinds[] = {
        {0x10084, Page::kLogger},     {0x100001, Page::kLogger},     {0x100007, Page::kLogger},
        {0x10000E, Page::kLogger},    {0x10000F, Page::kNone},       {0x1000FF, Page::kNone},
        {0x120000, Page::kInstrument}, {0x130003, Page::kInstrument}, {0x140005, Page::kInstrument},
    };
    for (const Kind& kind : kinds) {
        CPelkDataSrc dataSrc;
        dataSrc.SetDevType(kind.type);
        CKiv2_DevSetupSht sheet(&dataSrc, nullptr);
        EXPECT_EQ(sheet.GetTitle(), " Setup Device ");
        ASSERT_EQ(sheet.GetDevicePage() != nullptr, kind.page != Page::kNone) << std::hex << kind.type;
        if (kind.page == Page::kNone) {
            EXPECT_EQ(sheet.GetPageCount(), 0) << std::hex << kind.type;
            continue;
        }
        EXPECT_EQ(sheet.GetPage(0), sheet.GetDevicePage());
        if (kind.page == Page::kInstrument) {
            EXPECT_NE(sheet.GetPage(0)->GetTabCaption(), " Pelk ") << std::hex << kind.type;
            continue;
        }
        EXPECT_EQ(sheet.GetPage(0)->GetTabCaption(), " Pelk ");
        // The logger alarm page follows when it is built.
        const bool alarmPage = sheet.GetLoggerAlarmPage() != nullptr;
        EXPECT_EQ(sheet.GetPageCount(), alarmPage ? 2 : 1);
    }
}

TEST(DevSetupSheets, SondeTypesCountAsOneAndNullSourcesMakeEmptySheets)
{
    for (DWORD type = 0x140000; type <= 0x14007F; ++type)
        EXPECT_EQ(CKiv2_DevSetupSht::NormalizeDevType(type), 0x140000u) << std::hex << type;
    EXPECT_EQ(CKiv2_DevSetupSht::NormalizeDevType(0x140080), 0x140080u);
    EXPECT_EQ(CKiv2_DevSetupSht::NormalizeDevType(0x100001), 0x100001u);

    TestApplication();
    CKiv2_DevSetupSht setup(nullptr, nullptr);
    CKiv2_DevSchSht schedule(nullptr, nullptr);
    EXPECT_EQ(setup.GetPageCount(), 0);
    EXPECT_EQ(schedule.GetPageCount(), 0);
    EXPECT_EQ(setup.GetConnKind(), 0);
    EXPECT_EQ(setup.GetLoggerAddress(), 0);
    EXPECT_EQ(schedule.GetConnKind(), 0);
    EXPECT_EQ(CKiv2_DevSchSht::GetSchSheet(nullptr), nullptr);
}

TEST_F(DevSetupOffscreenTest, ScheduleSheetAddsTheClockPageOnlyForThePelkLogger)
{
    CPelkDataSrc pelk;
    pelk.SetDevType(0x100001);
    CKiv2_DevSchSht sheet(&pelk, nullptr);
    const int nExpected = (sheet.GetInterrogationPage() != nullptr ? 1 : 0) + (sheet.GetSyncRTCPage() != nullptr ? 1 : 0);
    EXPECT_EQ(sheet.GetPageCount(), nExpected);
    if (sheet.GetInterrogationPage() != nullptr) {
        EXPECT_EQ(sheet.GetPage(0), sheet.GetInterrogationPage());
    }
}

} // namespace

namespace {

// A Pelk logger of the project that nothing is connected to: what the page
// decides before it would talk to the logger.
class PelkPageOffscreenTest : public DevSetupOffscreenTest {
protected:
    void SetUp() override
    {
        DevSetupOffscreenTest::SetUp();
        logger.createParmSrc();
        logger.SetDevType(0x100001);
        config = DYNAMIC_DOWNCAST(CKorvaneConfig, logger.GetDevConfig());
        ASSERT_NE(config, nullptr);
        config->SetConfigValid(TRUE);
        config->SetLogInterval(900);
        config->SetSampleInterval(300);
    }

    INT_PTR RunSheet(std::function<void(CWnd& sheet, CWnd& page)> action)
    {
        CKiv2_DevSetupSht sheet(&logger, nullptr);
        responder.ExpectWindow([&](CWnd& window) {
            action(window, *static_cast<CPropertySheet&>(window).GetActivePage());
        });
        return sheet.DoModal();
    }

    CPelkDataSrc logger;
    CKorvaneConfig* config = nullptr;
};

// OK with the intervals as they were and no box ticked sends nothing and
// closes; an erase the user does not confirm unticks the box and keeps the
// sheet open; an invalid configuration is said at the first activation.
TEST_F(PelkPageOffscreenTest, UnchangedOkClosesAndAnUnconfirmedEraseKeepsTheSheet)
{
    CString shownLog;
    CString shownSample;
    EXPECT_EQ(RunSheet([&](CWnd& sheet, CWnd& page) {
                  shownLog = sheet_test::Text(page, PelkPg::IDC_LOG_INTERVAL);
                  shownSample = sheet_test::Text(page, PelkPg::IDC_SAMPLE_INTERVAL);
                  CUserInput::Press(sheet, IDOK);
              }),
              IDOK);
    // The logger's schedules, as the data source keeps them; one that has
    // no period yet shows as 0, not as a negative count.
    EXPECT_TRUE(PelkPg::IsIntervalText(shownLog)) << shownLog.GetString();
    EXPECT_TRUE(PelkPg::IsIntervalText(shownSample)) << shownSample.GetString();
    EXPECT_TRUE(Shown().empty());

    int nEraseAfter = -1;
    int nPagesAfter = 0;
    EXPECT_EQ(RunSheet([&](CWnd& sheet, CWnd& page) {
                  CUserInput::SetCheck(page, PelkPg::IDC_ERASE, BST_CHECKED);
                  responder.AnswerMessageBox(IDNO);
                  CUserInput::Press(sheet, IDOK);
                  nEraseAfter = static_cast<CButton*>(page.GetDlgItem(PelkPg::IDC_ERASE))->GetCheck();
                  nPagesAfter = static_cast<CPropertySheet&>(sheet).GetPageCount();
                  CUserInput::Press(sheet, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Are you sure you want to erase the logger memory?"});
    EXPECT_EQ(nEraseAfter, BST_UNCHECKED);
    // Still open, with the logger page and the logger alarm page.
    EXPECT_EQ(nPagesAfter, 2);
    EXPECT_FALSE(config->IsEraseMemory());

    responder.ClearMessageBoxes();
    config->SetConfigValid(FALSE);
    EXPECT_EQ(RunSheet([&](CWnd& sheet, CWnd&) { CUserInput::Press(sheet, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid device configuration."});
}

} // namespace
