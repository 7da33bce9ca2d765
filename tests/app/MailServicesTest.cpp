// The mail service as the program registers it: the Test Email button of
// the System Setup sheet's " Email/FTP " page reaching a real SMTP server
// through the recipient prompt, the derived parameters' result mails, and
// the desktop composer run as a program.

#include "tests/shell/QuorixAppFixture.h"

#include "app/AppMailServices.h"
#include "drivers/korvane/derived/DerivedMailSender.h"
#include "services/EmailSending.h"
#include "settings/ui/CSMTPSetupPage.h"
#include "settings/ui/CSysSetupSht.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int IDC_SMTP = 1303;
constexpr int IDC_SENDER_ADDRESS = 934;
constexpr int IDC_HOST = 936;
constexpr int IDC_PORT = 938;
constexpr int IDC_TEST_EMAIL = 1352;

class MailServicesTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        fs::create_directories(home.Path() / "mail");
        std::string error;
        mailtest::ServerOptions options;
        options.lowPort = true;
        ASSERT_TRUE(server.Start((home.Path() / "mail").string(), options, error)) << error;
        MailTransferSettings transfer;
        transfer.limits.replySeconds = 10;
        SetMailTransferSettings(transfer);
    }
    void TearDown() override
    {
        SetMailTransferSettings({});
        SetDesktopMailClient({});
        SetSetupMailSender(nullptr);
        SetDerivedMailSender({});
        QuorixAppTest::TearDown();
    }

    CMainFrame& Frame() { return *app->GetMainFrame(); }
    void Command(UINT nID) { Frame().SendMessage(WM_COMMAND, nID, 0); }

    mailtest::CTestSmtpServer server;
};

TEST_F(MailServicesTest, TestEmailOnTheSettingsPageReachesTheServer)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    RegisterMailServices();
    app->SetSupervisorMode(TRUE);
    GetAppProfile().m_strSenderName = "Station 4";

    responder.ExpectWindow([this](CWnd& window) {
        auto& sheet = static_cast<CSysSetupSht&>(window);
        CSMTPSetupPage& page = sheet.m_smtpPage;
        ASSERT_TRUE(sheet.SetActivePage(&page));
        CUserInput::Press(page, IDC_SMTP);
        CUserInput::Type(page, IDC_SENDER_ADDRESS, "station4@quorix.test");
        CUserInput::Type(page, IDC_HOST, "127.0.0.1");
        CUserInput::Type(page, IDC_PORT, std::to_string(server.Port()).c_str());
        EXPECT_TRUE(quorix_test::SaveScreenshot(page.m_hWnd, "mail-smtp-page-before-test.png"));
        responder.ExpectWindow([](CWnd& prompt) {
            CUserInput::Type(prompt, 2390, "tech@site.test");
            EXPECT_TRUE(quorix_test::SaveScreenshot(prompt.m_hWnd, "mail-test-recipient-prompt.png"));
            CUserInput::Press(prompt, IDOK);
        });
        CUserInput::Press(page, IDC_TEST_EMAIL);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Email successful!", "Email successfully sent."}));
        CUserInput::Press(sheet, IDOK);
    });
    Command(CMainFrame::ID_PREFERENCES);

    EXPECT_EQ(responder.PendingWindowActions(), 0);
    const std::optional<mailtest::ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ((*mail)["envelope_rcpt"], "tech@site.test");
    EXPECT_EQ((*mail)["subject"], "Quorix email test");
    EXPECT_EQ((*mail)["from_addr"], "station4@quorix.test");
    EXPECT_EQ((*mail)["from_name"], "Station 4");
    EXPECT_EQ(mail->body.rfind("Test message sent from Quorix software.", 0), 0u) << mail->body;
    EXPECT_TRUE(GetAppProfile().m_bTestSuccess);
}

TEST_F(MailServicesTest, DerivedParameterMailGoesOutUnattended)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    RegisterMailServices();
    CAppProfile& profile = GetAppProfile();
    profile.m_nEmailProtocol = 1;
    profile.m_strServer = "127.0.0.1";
    profile.m_nPort = server.Port();
    profile.m_strSenderEmail = "station4@quorix.test";
    const DerivedMailSender& sender = GetDerivedMailSender();
    ASSERT_TRUE(sender);
    EXPECT_TRUE(sender("lab@site.test", "MVB Blending Calculation", "Blend 42.5"));
    EXPECT_TRUE(Messages().empty()) << "an unattended send shows no box";
    ASSERT_TRUE(server.OnlyMail());
    EXPECT_EQ((*server.OnlyMail())["subject"], "MVB Blending Calculation");
}

// A stand-in xdg-email on PATH that writes its arguments, one a line, and
// exits with the code the test chose.
class DesktopComposerTest : public MailServicesTest {
protected:
    void SetUp() override
    {
        MailServicesTest::SetUp();
        bin = home.Path() / "bin";
        fs::create_directories(bin);
        oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        // Only the stand-in: the desktop's own xdg-email must not run.
        ::setenv("PATH", bin.c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        MailServicesTest::TearDown();
    }

    void InstallComposer(int exitCode)
    {
        const fs::path script = bin / "xdg-email";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << ArgsPath().string()
                              << "\"\nexit " << exitCode << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path ArgsPath() const { return home.Path() / "composer-args.txt"; }

    fs::path bin;
    std::string oldPath;
};

TEST_F(DesktopComposerTest, RunsXdgEmailAndReportsItsExitCode)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    RegisterMailServices();
    GetAppProfile().m_nEmailProtocol = 0;
    struct Case {
        const char* name;
        bool installed;
        int exitCode;
        BOOL sent;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"handed over", true, 0, TRUE, {}},
        {"action failed", true, 4, FALSE, {"Send Mail failed to send message.\nThe action failed."}},
        {"no composer", false, 0, FALSE, {"Unable to load mail system support."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(bin / "xdg-email");
        fs::remove(ArgsPath());
        if (c.installed)
            InstallComposer(c.exitCode);
        responder.ClearMessageBoxes();
        EXPECT_EQ(SendEmail("a@site.test;b@site.test", "Level high", "At 5 m", TRUE, "/data/r.csv"), c.sent);
        EXPECT_EQ(Messages(), c.messages);
        if (c.installed) {
            EXPECT_EQ(ReadText(ArgsPath()),
                      "--utf8\n--subject\nLevel high\n--body\nAt 5 m\n--attach\n/data/r.csv\na@site.test\nb@site.test\n");
        }
        EXPECT_TRUE(Frame().IsWindowEnabled()) << "the main window takes input again";
    }
}

} // namespace
