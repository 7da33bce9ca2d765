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
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QTimer>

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
constexpr int IDC_AUTHENTICATION = 950;
constexpr int IDC_USER_NAME = 941;
constexpr int IDC_PASSWORD = 943;
constexpr int IDC_RECIPIENT = 2390;

constexpr const char* kTestFailed = "Fail to email test message!\n\nThe most likely cause is incorrect host, "
                                    "authentication, or sender address.  Please try 'AUTH LOGIN' authentication "
                                    "method.";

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

    // Shows the sheet's Email/FTP page and types an SMTP server in, as a
    // user would.
    static CSMTPSetupPage& FillSmtpPage(CWnd& window, int port)
    {
        auto& sheet = static_cast<CSysSetupSht&>(window);
        CSMTPSetupPage& page = sheet.m_smtpPage;
        EXPECT_TRUE(sheet.SetActivePage(&page));
        CUserInput::Press(page, IDC_SMTP);
        CUserInput::Type(page, IDC_SENDER_ADDRESS, "station4@quorix.test");
        CUserInput::Type(page, IDC_HOST, "127.0.0.1");
        CUserInput::Type(page, IDC_PORT, std::to_string(port).c_str());
        return page;
    }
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
        CSMTPSetupPage& page = FillSmtpPage(window, server.Port());
        EXPECT_TRUE(quorix_test::SaveScreenshot(page.m_hWnd, "mail-smtp-page-before-test.png"));
        responder.ExpectWindow([](CWnd& prompt) {
            CUserInput::Type(prompt, 2390, "tech@site.test");
            EXPECT_TRUE(quorix_test::SaveScreenshot(prompt.m_hWnd, "mail-test-recipient-prompt.png"));
            CUserInput::Press(prompt, IDOK);
        });
        CUserInput::Press(page, IDC_TEST_EMAIL);
        // One box says it went out: the page's own.
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Email successfully sent."}));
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
    EXPECT_EQ(mail->BodyText(), "Test message sent from Quorix software.  \n\nKorvane Technology, Inc.  \n"
                                "http://www.korvane.com");
    // The line breaks are the mail's own, not characters coded into one
    // long line.
    EXPECT_EQ((*mail)["body_raw"].find("=0A"), std::string::npos) << (*mail)["body_raw"];
    EXPECT_NE((*mail)["body_raw"].find("\r\n\r\nKorvane"), std::string::npos) << (*mail)["body_raw"];
    EXPECT_TRUE(GetAppProfile().m_bTestSuccess);
}

// A server that holds its answer to the log-in until the program's own
// timer, firing during the send, lets it go: the window keeps turning
// while the server is talked to. A frozen window would let the timer fire
// only after the server's reply time had run out. The refused log-in is
// then reported in words with the server's reply, before the page's box.
TEST_F(MailServicesTest, TestEmailKeepsTheWindowTurningWhileTheServerHoldsTheLogin)
{
    // As the program's main loop does: waits dispatch the window events.
    struct InstalledPump {
        InstalledPump() { AfxSetMessagePump(&pump); }
        ~InstalledPump() { AfxSetMessagePump(nullptr); }
        CQtMessagePump pump;
    } installed;
    ASSERT_TRUE(Start({"/nodoc"}));
    RegisterMailServices();
    app->SetSupervisorMode(TRUE);
    const fs::path release = home.Path() / "release-auth";
    fs::create_directories(home.Path() / "held");
    mailtest::ServerOptions options;
    options.lowPort = true;
    options.login = true;
    options.fault = "hold-auth";
    options.release = release.string();
    mailtest::CTestSmtpServer held;
    std::string error;
    ASSERT_TRUE(held.Start((home.Path() / "held").string(), options, error)) << error;
    MailTransferSettings transfer;
    transfer.limits.replySeconds = 8;
    SetMailTransferSettings(transfer);

    bool sending = false;
    int ticksInTheLogin = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!sending || !held.Process().HasEvent("AUTH-COMMAND"))
            return;
        if (++ticksInTheLogin == 1)
            std::ofstream(release) << "go\n";
    });
    timer.start(20);

    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CSysSetupSht&>(window);
        CSMTPSetupPage& page = FillSmtpPage(window, held.Port());
        CUserInput::Choose(page, IDC_AUTHENTICATION, 2);  // "AUTH LOGIN"
        CUserInput::Type(page, IDC_USER_NAME, mailtest::kUser);
        CUserInput::Type(page, IDC_PASSWORD, "not-the-password");
        responder.ExpectWindow([](CWnd& prompt) {
            CUserInput::Type(prompt, IDC_RECIPIENT, "tech@site.test");
            CUserInput::Press(prompt, IDOK);
        });
        sending = true;
        CUserInput::Press(page, IDC_TEST_EMAIL);
        sending = false;
        EXPECT_TRUE(sheet.IsWindowEnabled()) << "the sheet takes input again";
        CUserInput::Press(sheet, IDOK);
    });
    Command(CMainFrame::ID_PREFERENCES);

    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_GE(ticksInTheLogin, 1) << "no event was handled while the server held the log-in";
    EXPECT_TRUE(held.Process().HasEvent(std::string("AUTH LOGIN ") + mailtest::kUser + " FAILED"));
    EXPECT_TRUE(held.Mails().empty());
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Unable to connect to server!, Error:67\nThe server refused the log-in: check the user "
                              "name, password and authentication method.\nResponse:535 5.7.8 Authentication "
                              "credentials invalid",
                              kTestFailed}));
    EXPECT_FALSE(GetAppProfile().m_bTestSuccess);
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
