// The nano-Q deployment and status dialogs played as a user would: the
// model's interval limits, the begin-log time cut to the minute or moved
// to the next interval, the questions before a deployment, the defaults it
// keeps, and the status texts of a read configuration.

#include "DeviceSheetTestSupport.h"

#include "platform/ui/CCommonCtrls.h"
#include "setup/device/CNanoQDeployDlg.h"
#include "setup/device/CNanoQStatusDlg.h"

namespace {

using Deploy = CNanoQDeployDlg;
using Status = CNanoQStatusDlg;
using devpage_test::DevicePageTest;

// The logger clock of the tests: 2026-03-10 10:00:00.
const CTime kNanoQLoggerClock(2026, 3, 10, 10, 0, 0);

class NanoQDialogsTest : public DevicePageTest {
protected:
    void SetUp() override
    {
        DevicePageTest::SetUp();
        settings.GetAppProfile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
        settings.GetAppProfile().m_strDateTimeFmtShort = "%Y-%m-%d %H:%M";
    }

    static void SetUpConfig(CNanoQConfig& config, BYTE family)
    {
        config.m_RomID = {family, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x9A};
        config.m_nLogInterval = 600;
        config.m_DeviceClockTime = kNanoQLoggerClock;
        config.m_StatusReadTime = kNanoQLoggerClock;
    }

    static void PickBegin(CWnd& window, const CTime& time)
    {
        auto* picker = dynamic_cast<CDateTimeCtrl*>(window.GetDlgItem(Deploy::IDC_BEGIN_TIME));
        ASSERT_NE(picker, nullptr);
        picker->SetTime(&time);
    }
};

TEST_F(NanoQDialogsTest, DeploymentKeepsToTheModelsIntervalLimit)
{
    struct Case {
        BYTE family;
        const char* minutes;
        bool bDeployed;
        const char* message; // the first message shown
    };
    const Case cases[] = {
        {0x21, "256", false, "Log interval must be between 0 to 255 minutes."},
        {0x21, "255", true, Deploy::kEraseQuestion},
        {0x41, "16384", false, "Log interval must be between 0 to 16383 minutes."},
        {0x41, "16383", true, Deploy::kEraseQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Deploy dlg;
        SetUpConfig(dlg.m_Config, c.family);
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(IDYES);
        bool bHighResEnabled = false;
        responder.ExpectWindow([&](CWnd& window) {
            bHighResEnabled = window.GetDlgItem(Deploy::IDC_HIGH_RES)->IsWindowEnabled();
            CUserInput::Type(window, Deploy::IDC_LOG_INTERVAL, c.minutes);
            CUserInput::Press(window, Deploy::IDC_DEPLOY);
            if (!c.bDeployed)
                CUserInput::Press(window, Deploy::IDC_CANCEL);
        });
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(nResult, c.bDeployed ? IDOK : IDCANCEL);
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(responder.MessageTexts().front(), c.message);
        EXPECT_EQ(bHighResEnabled, c.family == 0x41);
        EXPECT_EQ(dlg.m_Config.m_nLogInterval, c.bDeployed ? std::atoi(c.minutes) * 60 : 600);
    }
    // The last deployment is the next one's default.
    EXPECT_EQ(settings.GetAppProfile().m_lDefLogIntvSec, 16383L * 60);
}

TEST_F(NanoQDialogsTest, BeginLogTimeIsCutToTheMinuteOrMovesToTheNextInterval)
{
    struct Case {
        const char* minutes;
        CTime picked;
        std::vector<int> answers;
        __time64_t begin;
    };
    const CTime later(2026, 3, 10, 10, 15, 42);
    const CTime earlier(2026, 3, 10, 9, 59, 0);
    const Case cases[] = {
        {"10", later, {IDYES}, CTime(2026, 3, 10, 10, 15, 0).GetTime()},
        {"10", earlier, {IDYES, IDYES}, 0},
        {"0", later, {IDYES, IDYES}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Deploy dlg;
        SetUpConfig(dlg.m_Config, 0x41);
        responder.ClearMessageBoxes();
        for (int nAnswer : c.answers)
            responder.AnswerMessageBox(nAnswer);
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::SetCheck(window, Deploy::IDC_BEGIN_AT, BST_CHECKED);
            PickBegin(window, c.picked);
            CUserInput::Type(window, Deploy::IDC_LOG_INTERVAL, c.minutes);
            CUserInput::Press(window, Deploy::IDC_DEPLOY);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_Config.m_BeginLogTime.GetTime(), c.begin);
        EXPECT_EQ(responder.MessageTexts().size(), c.answers.size());
        EXPECT_EQ(responder.MessageTexts().back(), Deploy::kEraseQuestion);
    }
}

TEST_F(NanoQDialogsTest, DeclinedQuestionsKeepTheDialogOpenAndTheConfigurationAsItWas)
{
    Deploy dlg;
    SetUpConfig(dlg.m_Config, 0x21);
    responder.AnswerMessageBox(IDNO);
    responder.AnswerMessageBox(IDNO);
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, Deploy::IDC_LOG_INTERVAL, "0");
        CUserInput::Press(window, Deploy::IDC_DEPLOY);
        CUserInput::Type(window, Deploy::IDC_LOG_INTERVAL, "30");
        CUserInput::Press(window, Deploy::IDC_DEPLOY);
        CUserInput::Press(window, Deploy::IDC_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::vector<CString> expected = {Deploy::kStopQuestion, Deploy::kEraseQuestion};
    EXPECT_EQ(responder.MessageTexts(), expected);
    EXPECT_EQ(dlg.m_Config.m_nLogInterval, 600);
}

TEST_F(NanoQDialogsTest, StatusShowsTheReadConfiguration)
{
    Status dlg;
    SetUpConfig(dlg.m_Config, 0x41);
    dlg.m_Config.m_MissionStartTime = CTime(2026, 3, 9, 8, 30, 0);
    dlg.m_Config.m_nMissionSampleCount = 9000;
    dlg.m_Config.m_nSampleCapacity = 8192;
    dlg.m_Config.m_bRollover = 1;
    dlg.m_Config.m_bRolledOver = 1;
    dlg.m_Config.m_bHighResolution = 0;
    std::vector<CString> texts;
    responder.ExpectWindow([&](CWnd& window) {
        for (int nID : {Status::IDC_BANNER, Status::IDC_LOG_INTERVAL, Status::IDC_BEGIN_TIME, Status::IDC_MEMORY,
                        Status::IDC_ROLLOVER, Status::IDC_LOGGING, Status::IDC_RESOLUTION, Status::IDC_LOGGER_TIME})
            texts.push_back(sheet_test::Text(window, nID));
        quorix_test::SaveScreenshot(window.m_hWnd, "NanoQStatusDlg.png");
        CUserInput::Press(window, IDCANCEL);
    });
    dlg.DoModal();
    const std::vector<CString> expected = {"nano-Q ID:     9A66554433221141", "10 minute(s)", "2026-03-09 08:30",
                                           "8192 out of 8192 samples", "Enable and Rollover", "In progress", "Low",
                                           "2026-03-10 10:00:00"};
    EXPECT_EQ(texts, expected);

    struct Case {
        int nInterval;
        int bRollover;
        int bRolledOver;
        int bRunning;
        BYTE family;
        const char* interval;
        const char* rollover;
        const char* logging;
        const char* resolution;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0x21, "Disable", "Disable", "Stopped", "n/a"},
        {3600, 1, 0, 1, 0x41, "60 minute(s)", "Enable but Not rollover", "In progress", "High"},
    };
    for (const Case& c : cases) {
        CNanoQConfig config;
        SetUpConfig(config, c.family);
        config.m_nLogInterval = c.nInterval;
        config.m_bRollover = c.bRollover;
        config.m_bRolledOver = c.bRolledOver;
        config.m_bMissionRunning = c.bRunning;
        config.m_bHighResolution = 1;
        EXPECT_EQ(Status::LogIntervalText(config), c.interval);
        EXPECT_EQ(Status::RolloverText(config), c.rollover);
        EXPECT_EQ(Status::LoggingText(config), c.logging);
        EXPECT_EQ(Status::ResolutionText(config), c.resolution);
        if (c.nInterval == 0) {
            EXPECT_EQ(Status::BeginTimeText(config), "n/a");
        }
    }
}

} // namespace
