// The project monitor in the program: the "System Monitor" sheet from the
// Project menu, and the status and alert e-mails that the main frame's
// timer sends on schedule to a real SMTP server, read back by Python's
// email parser. The sample project's loggers (pelk_sim.py) hold readings
// that ended three hours ago.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"
#include "tests/shell/MainFrameTestSupport.h"

#include "core/ProgramPaths.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/ScheduleClock.h"
#include "drivers/base/sampledb/AlertFile.h"
#include "services/EmailSending.h"
#include "shell/CSysMonitorSheet.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {

constexpr int kMailDeadlineMs = 60000;
constexpr long kDataEndAgo = 3 * 3600;

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ProjectMonitorTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        // The loggers again, with readings that are three hours old.
        loggers.Stop();
        comPort.reset();
        std::string error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder.Path(), error, kDataEndAgo)) << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());

        fs::create_directories(home.Path() / "mail");
        ASSERT_TRUE(server.Start((home.Path() / "mail").string(), {}, error)) << error;
        MailTransferSettings transfer;
        transfer.limits.replySeconds = 10;
        SetMailTransferSettings(transfer);
    }
    void TearDown() override
    {
        SetMailTransferSettings({});
        SampleProjectTest::TearDown();
    }

    // The program, the sample opened, SMTP chosen towards the test server.
    CQuorixDoc* OpenSampleWithMail()
    {
        CQuorixDoc* doc = OpenSample();
        if (doc == nullptr)
            return nullptr;
        CAppProfile& profile = GetAppProfile();
        profile.m_nEmailProtocol = 1;
        profile.m_strSenderEmail = "station@quorix.test";
        profile.m_strServer = "127.0.0.1";
        profile.m_nPort = server.Port();
        profile.m_lAuthentication = 0;
        return doc;
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->GetMainFrame()->m_hWnd, nID); }

    // Makes the setting's schedule due now and waits for the next mail.
    bool MailOnSchedule(CSysMonSch& setting, std::size_t nMailsBefore)
    {
        setting.SetEnabled(TRUE);
        setting.GetNextSch().Set(TRUE, GetScheduleTime() - CTimeSpan(1));
        return mainframetest::PumpUntil([&] { return server.Mails().size() > nMailsBefore; }, kMailDeadlineMs);
    }

    mailtest::CTestSmtpServer server;
};

TEST_F(ProjectMonitorTest, TheSheetEditsBothSettingsAndTheWatchedDevices)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    app->SetSupervisorMode(TRUE);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);

    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CSysMonitorSheet&>(window);
        CSysMonitorStatusPg& status = sheet.m_StatusPg;
        CUserInput::Type(status, CSysMonitorBasePg::IDC_ADDRESS, "ops@lake.test; duty@lake.test");
        CUserInput::SetCheck(status, CSysMonitorBasePg::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(status, CSysMonitorBasePg::IDC_EVERY, BST_CHECKED);
        EXPECT_TRUE(status.GetDlgItem(CSysMonitorBasePg::IDC_INTERVAL)->IsWindowEnabled());
        EXPECT_FALSE(status.GetDlgItem(CSysMonitorBasePg::IDC_AT_FIRST)->IsWindowEnabled());
        CUserInput::Type(status, CSysMonitorBasePg::IDC_INTERVAL, "30");
        CUserInput::SetCheck(status, CSysMonitorBasePg::kDayIDs[0], BST_UNCHECKED);
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "project-monitor-status-page.png"));

        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_AlertPg));
        CSysMonitorAlertPg& alert = sheet.m_AlertPg;
        CUserInput::Type(alert, CSysMonitorBasePg::IDC_ADDRESS, "alarm@lake.test");
        // Unticked, the second device is no longer watched.
        auto* pDevices = dynamic_cast<CComboBox*>(alert.GetDlgItem(CSysMonitorAlertPg::IDC_DEVICE_CHECK));
        ASSERT_NE(pDevices, nullptr);
        ASSERT_EQ(pDevices->GetCount(), 2);
        ASSERT_TRUE(static_cast<CCheckComboBox*>(pDevices)->ToggleItemAt(1));
        // A minute edit out of range keeps the sheet open.
        CUserInput::Type(alert, CSysMonitorAlertPg::IDC_DATA_AGE, "1440");
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "project-monitor-alert-page.png"));
        CUserInput::Press(sheet, IDOK);
        ASSERT_NE(sheet.m_hWnd, nullptr);
        EXPECT_EQ(responder.MessageBoxes().size(), 1u);
        CUserInput::Type(alert, CSysMonitorAlertPg::IDC_DATA_AGE, "90");
        CUserInput::Press(sheet, IDOK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdProjectMonitor), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // The ended sheet's windows go as the event loop would take them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The alert schedule was left off: a notice, and the sheet still ends.
    ASSERT_EQ(responder.MessageTexts().size(), 2u);
    EXPECT_EQ(std::string(responder.MessageTexts().back()), "Schedule is disable.");
    const CSysMonSch& status = doc->m_SysMonStatusSch;
    EXPECT_EQ(std::string(status.GetAddress()), "ops@lake.test; duty@lake.test");
    EXPECT_TRUE(status.IsEnabled());
    EXPECT_EQ(status.GetDailySch().GetInterval(), 1800);
    EXPECT_EQ(status.GetDailySch().GetDayMark(0), 0);
    EXPECT_GT(status.GetNextSch().GetNextTime(), CTime(0));
    EXPECT_EQ(std::string(doc->m_SysMonAlertSch.GetAddress()), "alarm@lake.test");
    EXPECT_EQ(doc->m_SysMonAlertSch.GetDataAgeSec(), 90 * 60);
    EXPECT_FALSE(doc->GetDataSrc(0)->IsExcludedFromMonitor());
    EXPECT_TRUE(doc->GetDataSrc(1)->IsExcludedFromMonitor());
    EXPECT_FALSE(doc->m_bSetup);
}

// Mode "At": pickers set to none count as no time; with none at all the
// page warns and stores four empty times.
TEST_F(ProjectMonitorTest, AtTimesSetToNoneAreStoredAsEmpty)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    app->SetSupervisorMode(TRUE);
    struct Case {
        const char* what;
        int nFirstTime;
        std::vector<std::string> messages;
        std::array<int, 4> stored;
    };
    const std::vector<Case> cases = {
        {"all none", -1, {"WARNING: No interrogation schedule specified."}, {-1, -1, -1, -1}},
        {"one time", 3600, {}, {3600, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDailySch& daily = doc->m_SysMonStatusSch.GetDailySch();
        daily.SetMode(CDailySch::kModeFixedTimes);
        for (int i = 0; i < CDailySch::kTimeCount; ++i)
            daily.SetTime(i, i == 0 ? c.nFirstTime : CDailySch::kEmptyTime);
        doc->m_SysMonStatusSch.SetAddress("ops@lake.test");
        responder.ClearMessageBoxes();
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CSysMonitorSheet&>(window);
            CSysMonitorStatusPg& status = sheet.m_StatusPg;
            CUserInput::SetCheck(status, CSysMonitorBasePg::IDC_ENABLE, BST_CHECKED);
            EXPECT_TRUE(status.GetDlgItem(CSysMonitorBasePg::IDC_AT_FIRST)->IsWindowEnabled());
            EXPECT_FALSE(status.GetDlgItem(CSysMonitorBasePg::IDC_INTERVAL)->IsWindowEnabled());
            CUserInput::Press(sheet, IDOK);
        });
        ASSERT_EQ(Choose(CQuorixDoc::kCmdProjectMonitor), "");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<std::string> messages;
        for (const CString& text : responder.MessageTexts())
            messages.emplace_back(text);
        EXPECT_EQ(messages, c.messages);
        for (int i = 0; i < CDailySch::kTimeCount; ++i)
            EXPECT_EQ(daily.GetTime(i), c.stored[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(ProjectMonitorTest, StatusAndAlertMailsArriveOnScheduleAndTheAlertFileGoesToArchive)
{
    CQuorixDoc* doc = OpenSampleWithMail();
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < doc->GetDataSrcCount(); ++i)
        ASSERT_EQ(doc->InterrogateDevice(i, TRUE, FALSE), CQuorixDoc::kResultNewData) << i << "\n" << DiagText();
    const std::string inlet(doc->GetDataSrc(0)->GetNameWithID());
    const std::string outfall(doc->GetDataSrc(1)->GetNameWithID());

    // The status mail: nothing has changed yet.
    doc->m_SysMonStatusSch.SetAddress("ops@lake.test");
    ASSERT_TRUE(MailOnSchedule(doc->m_SysMonStatusSch, 0)) << DiagText();
    doc->m_SysMonStatusSch.SetEnabled(FALSE);
    const mailtest::ParsedMail status = server.Mails().at(0);
    EXPECT_EQ(status["subject"], "Quorix project 'Sample1' - NO CHANGE");
    EXPECT_EQ(status["to"], "ops@lake.test");
    EXPECT_EQ(status["attachments"], "0");
    const std::vector<std::string> statusLines = LinesOf(status.BodyText());
    ASSERT_GE(statusLines.size(), 12u);
    EXPECT_EQ(statusLines[0], "Quorix project: Sample1.qpr");
    EXPECT_TRUE(HasLine(statusLines, "   Closing: NO"));
    EXPECT_TRUE(HasLine(statusLines, "   Autointerrogation: ON"));
    for (std::size_t i = statusLines.size() - 5; i < statusLines.size(); ++i)
        EXPECT_EQ(statusLines[i].size(), 47u) << statusLines[i];

    // The outfall logger is disabled and data-flag records wait: one alert
    // mail with the alert file, which then moves to Archive.
    doc->GetDataSrc(1)->SetEnabled(FALSE);
    CTimeStampData flagged(CTimeStampData::kError, GetScheduleTime(), 1.0);
    ASSERT_TRUE(AppendAlertLine(doc->GetPathName(), flagged, "Inlet logger", "Level (m)", "%Y-%m-%d %H:%M:%S"));
    const std::string alertFolder(GetProjectAlertFolder(doc->GetPathName()));
    CSysMonSch& alert = doc->m_SysMonAlertSch;
    alert.SetAddress("alarm@lake.test");
    alert.SetDataAgeSec(3600);
    ASSERT_TRUE(MailOnSchedule(alert, 1)) << DiagText();
    ASSERT_EQ(server.Mails().size(), 2u);
    const mailtest::ParsedMail mail = server.Mails().at(1);
    EXPECT_EQ(mail["subject"], "ALERT: Quorix project 'Sample1'");
    EXPECT_EQ(mail["attachments"], "1");
    EXPECT_EQ(mail["attachment_name"], "alert.csv");
    const std::vector<std::string> rows = LinesOf(mail["attachment_csv"]);
    ASSERT_FALSE(rows.empty()) << mail["attachment_csv"];
    EXPECT_TRUE(HasLine(rows, "Time|Device|Parameter|Flags")) << mail["attachment_csv"];
    EXPECT_TRUE(HasLine(rows, std::string(flagged.GetTime().Format("%Y-%m-%d %H:%M:%S")) +
                                  "|Inlet logger|Level (m)|error"))
        << mail["attachment_csv"];

    const std::vector<std::string> lines = LinesOf(mail.BodyText());
    const std::string border(28, '=');
    EXPECT_TRUE(HasLine(lines, "=  D e v i c e             =")) << mail.BodyText();
    EXPECT_TRUE(HasLine(lines, "  *" + outfall + ": DISABLE")) << mail.BodyText();
    EXPECT_TRUE(HasLine(lines, "=  D a t a                 =")) << mail.BodyText();
    const CTime last(doc->GetDataSrc(0)->GetEarliestLastDataTime());
    EXPECT_TRUE(HasLine(lines, " * " + inlet + ": last data at " + std::string(last.Format("%x %X")))) << mail.BodyText();
    EXPECT_TRUE(HasLine(lines, "  *See attachment.")) << mail.BodyText();
    EXPECT_FALSE(HasLine(lines, "=  S y s t e m             =")) << mail.BodyText();
    ASSERT_GE(lines.size(), 4u);
    for (std::size_t i = lines.size() - 4; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 28u) << lines[i];
    EXPECT_FALSE(fs::exists(alertFolder + "/alert.csv"));
    EXPECT_TRUE(fs::exists(alertFolder + "/Archive/alert.csv"));

    // The next alert: the old data still alert, the disabled device and the
    // archived file do not.
    ASSERT_TRUE(MailOnSchedule(alert, 2)) << DiagText();
    alert.SetEnabled(FALSE);
    const mailtest::ParsedMail next = server.Mails().at(2);
    EXPECT_EQ(next["attachments"], "0");
    const std::vector<std::string> nextLines = LinesOf(next.BodyText());
    EXPECT_FALSE(HasLine(nextLines, "=  D e v i c e             =")) << next.BodyText();
    EXPECT_TRUE(HasLine(nextLines, "=  D a t a                 =")) << next.BodyText();
}

} // namespace
