// The e-mail action of an expression alarm through the program's mail
// sender to a real SMTP server: the mail as Python's email parser reads it,
// the alarm log entry of the project the alarm belongs to, and a server
// that is down.

#include "tests/services/MailTestSupport.h"

#include "drivers/korvane/derived/DerivedMailSender.h"
#include "project/AlarmAction.h"
#include "project/CQuorixDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace mailtest;

class AlarmEmailAction : public MailFixture {
protected:
    AlarmEmailAction()
    {
        // As the program registers its unattended sender at start-up.
        SetDerivedMailSender([](LPCTSTR address, LPCTSTR subject, LPCTSTR body) {
            return SendEmail(address, subject, body, FALSE, nullptr);
        });
        project.SetPathName((dir / "Lake.qpr").c_str(), FALSE);
        action.SetAddress("ops@site.test");
        action.SetMessage("Temperature above 25 and oxygen below 4.");
    }
    ~AlarmEmailAction() override { SetDerivedMailSender({}); }

    std::string AlarmLog() const { return ReadAll(std::filesystem::path(dir / "Lake.Alarm") / "alarm.log"); }

    CQuorixDoc project;
    AlarmActionEmail action;
};

TEST_F(AlarmEmailAction, TheMailGoesOutAndIsLogged)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    EXPECT_TRUE(action.doAlarmAction(&project)) << shell.diag;

    const std::optional<ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail.has_value());
    EXPECT_EQ((*mail)["envelope_rcpt"], "ops@site.test");
    EXPECT_EQ((*mail)["subject"], "Quorix Alarm");
    EXPECT_EQ((*mail)["attachments"], "0");
    EXPECT_EQ(mail->BodyText(), "Temperature above 25 and oxygen below 4.");

    const std::string log = AlarmLog();
    ASSERT_GE(log.size(), 19u);
    EXPECT_EQ(log.substr(19),
              "(SUCCESS) Email alarm to: ops@site.test\nMsg: Temperature above 25 and oxygen below 4.\n\r\n");
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(AlarmEmailAction, AServerThatIsDownFailsTheActionInTheLogAndOnTheDiagnosticBar)
{
    Profile().m_nPort = FreeLoopbackPort();
    EXPECT_FALSE(action.doAlarmAction(&project));
    const std::string entry = "(FAIL) Email alarm to: ops@site.test\nMsg: Temperature above 25 and oxygen below 4.\n";
    ASSERT_GE(AlarmLog().size(), 19u);
    EXPECT_EQ(AlarmLog().substr(19), entry + "\r\n");
    EXPECT_TRUE(shell.DiagHas(entry)) << shell.diag;
    EXPECT_TRUE(Logged("Unable to connect to server!")) << shell.diag;
    EXPECT_TRUE(shell.boxes.empty());
}

} // namespace
