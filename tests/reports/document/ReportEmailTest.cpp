// The report sender: the schedule's recipients and subject, the generated
// subject, the fixed body and the output file as attachment, the retries,
// and the desktop composer that stands in for the mail client.

#include "tests/services/MailTestSupport.h"

#include "platform/afx/CPtrArray.h"
#include "reports/document/ReportEmail.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mailtest;

class CTestReport : public CReportEmailSource {
public:
    const CReptSchedule& GetReptSchedule() const override { return schedule; }
    const CReptProperty& GetReptProperty() const override { return property; }
    std::vector<const CReptProperty*> GetItemReptProperties() const override
    {
        std::vector<const CReptProperty*> out;
        for (const auto& item : items)
            out.push_back(item.get());
        return out;
    }

    void AddItem(CTime from, CTime to)
    {
        items.push_back(std::make_unique<CReptProperty>());
        items.back()->SetFrom(from);
        items.back()->SetTo(to);
    }

    CReptSchedule schedule;
    CReptProperty property;
    std::vector<std::unique_ptr<CReptProperty>> items;
};

class ReportEmailTest : public MailFixture {
protected:
    ReportEmailTest()
    {
        report.property.SetTimeLimitType(CReptProperty::kTimeLimitMonth);
        report.property.SetFrom(CTime(2026, 11, 1, 0, 0, 0));
        report.property.SetTo(CTime(2026, 12, 1, 0, 0, 0));
        report.schedule.SetEmailAddress("ops@site.test; qa@site.test");
        SetReportEmailPause([this](DWORD nMs) {
            pauses.push_back(nMs);
            return 1;
        });
    }
    ~ReportEmailTest() override
    {
        SetReportEmailPause({});
        SetDesktopMailClient({});
    }

    CTestReport report;
    std::vector<DWORD> pauses;
};

TEST_F(ReportEmailTest, SubjectNamesThePeriodAndItsBounds)
{
    struct Case {
        int nType;
        const char* expected;
    };
    const Case cases[] = {
        {CReptProperty::kTimeLimitAll, "Auto-report 11/01/2026 12:00 AM 12/01/2026 12:00 AM"},
        {CReptProperty::kTimeLimitDay, "Daily auto-report 11/01/2026 12:00 AM 12/01/2026 12:00 AM"},
        {CReptProperty::kTimeLimitMonth, "Monthly auto-report 11/01/2026 12:00 AM 12/01/2026 12:00 AM"},
        {CReptProperty::kTimeLimitYear, "Annual auto-report 11/01/2026 12:00 AM 12/01/2026 12:00 AM"},
        {CReptProperty::kTimeLimitCustom, "Custom auto-report 11/01/2026 12:00 AM 12/01/2026 12:00 AM"},
        {7, "Auto-report 11/01/2026 12:00 AM 12/01/2026 12:00 AM"},
    };
    for (const Case& c : cases) {
        report.property.SetTimeLimitType(c.nType);
        EXPECT_EQ(std::string(MakeAutoReportSubject(report)), c.expected) << c.nType;
    }
}

TEST_F(ReportEmailTest, SubjectWithItemsSpansTheEarliestFromToTheLatestTo)
{
    report.AddItem(CTime(2026, 11, 3, 14, 30, 0), CTime(2026, 11, 20, 0, 0, 0));
    report.AddItem(CTime(2026, 11, 2, 9, 5, 0), CTime(2026, 11, 10, 0, 0, 0));
    report.AddItem(CTime(2026, 11, 4, 0, 0, 0), CTime(2026, 11, 28, 18, 45, 0));
    EXPECT_EQ(std::string(MakeAutoReportSubject(report)), "Monthly auto-report 11/02/2026 9:05 AM 11/28/2026 6:45 PM");
}

TEST_F(ReportEmailTest, MailsTheOutputFileWithTheScheduleSubject)
{
    StartServer();
    Profile().m_bHTMLFormat = TRUE;
    report.schedule.SetSubject("Station 4 monthly data");
    const std::string content = BinaryContent();
    const std::string output = WriteFile("Station4_202611.pdf", content);

    ASSERT_TRUE(SendReportEmail(report, output.c_str(), FALSE));

    const std::optional<ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ((*mail)["envelope_rcpt"], "ops@site.test,qa@site.test");
    EXPECT_EQ((*mail)["subject"], "Station 4 monthly data");
    EXPECT_EQ((*mail)["body_type"], "text/html");
    EXPECT_EQ(mail->BodyText(), "This message was sent by Quorix.");
    EXPECT_EQ((*mail)["attachment_name"], "Station4_202611.pdf");
    EXPECT_TRUE(mail->attachment == content);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(ReportEmailTest, EmptyScheduleSubjectSendsTheGeneratedOne)
{
    StartServer();
    const std::string output = WriteFile("r.csv", "a,b\r\n1,2\r\n");
    ASSERT_TRUE(SendReportEmail(report, output.c_str(), FALSE));
    ASSERT_TRUE(server.OnlyMail());
    EXPECT_EQ((*server.OnlyMail())["subject"], std::string(MakeAutoReportSubject(report)));
    EXPECT_EQ((*server.OnlyMail())["body_type"], "text/plain");
}

// Five attempts, a ten-second message-pumping pause after each of the first
// four, then the abort line; the output file stays.
TEST_F(ReportEmailTest, FailedSendsAreRetriedFiveTimesThenAbandoned)
{
    struct Case {
        const char* name;
        const char* server;
        const char* address;
        const char* report;
    };
    const Case cases[] = {
        {"no server", "", "ops@site.test", "Unspecified SMTP server."},
        {"only a separator", "127.0.0.1", ";", "Bad recipient email address."},
    };
    const std::string output = WriteFile("r.csv", "a,b\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().m_strServer = c.server;
        report.schedule.SetEmailAddress(c.address);
        shell.diag.clear();
        pauses.clear();
        EXPECT_FALSE(SendReportEmail(report, output.c_str(), FALSE));
        EXPECT_EQ(pauses, (std::vector<DWORD>{10000, 10000, 10000, 10000}));
        const std::string expected = std::string(c.report) + "\r\nFail sending email.  Retry 0.\r\n" + c.report +
                                     "\r\nFail sending email.  Retry 1.\r\n" + c.report +
                                     "\r\nFail sending email.  Retry 2.\r\n" + c.report +
                                     "\r\nFail sending email.  Retry 3.\r\n" + c.report +
                                     "\r\nFail to send email.  Abort!\r\n";
        EXPECT_EQ(shell.diag, expected);
        EXPECT_TRUE(std::filesystem::exists(output));
    }
}

TEST_F(ReportEmailTest, RetrySucceedsOnceTheServerTakesTheMail)
{
    const std::string output = WriteFile("r.csv", "a,b\r\n");
    Profile().m_strServer = "";
    SetReportEmailPause([this](DWORD nMs) {
        pauses.push_back(nMs);
        if (pauses.size() == 2) {
            StartServer();
            Profile().m_strServer = "127.0.0.1";
        }
        return 1;
    });
    EXPECT_TRUE(SendReportEmail(report, output.c_str(), FALSE));
    EXPECT_EQ(pauses.size(), 2u);
    EXPECT_EQ(server.Mails().size(), 1u);
    EXPECT_FALSE(shell.DiagHas("Abort!"));
}

// The desktop composer in place of the mail client, with what it was given.
class DesktopMailTest : public ReportEmailTest {
protected:
    DesktopMailTest()
    {
        Profile().m_nEmailProtocol = 0;
        SetDesktopMailClient([this](const std::vector<std::string>& arguments) {
            calls.push_back(arguments);
            return exitCode;
        });
    }

    std::vector<std::vector<std::string>> calls;
    int exitCode = 0;
};

TEST_F(DesktopMailTest, ReportGoesToTheComposerWithTheGeneratedSubject)
{
    report.schedule.SetSubject("Ignored by the composer");
    EXPECT_TRUE(SendReportEmail(report, "/data/out/r.pdf", TRUE));
    const std::vector<std::string> expected{"--utf8",         "--subject",     std::string(MakeAutoReportSubject(report)),
                                            "--attach",       "/data/out/r.pdf", "ops@site.test",
                                            "qa@site.test"};
    EXPECT_EQ(calls, std::vector<std::vector<std::string>>{expected});
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(pauses.empty()) << "the composer is not retried";
}

TEST_F(DesktopMailTest, GeneralMessageCarriesSubjectBodyAndAttachment)
{
    EXPECT_TRUE(SendEmail("a@site.test,b@site.test", "Level", "Level high\nat 4", TRUE, "/tmp/x.csv"));
    const std::vector<std::string> expected{"--utf8",   "--subject", "Level",       "--body",     "Level high\nat 4",
                                            "--attach", "/tmp/x.csv", "a@site.test", "b@site.test"};
    EXPECT_EQ(calls, std::vector<std::vector<std::string>>{expected});
}

TEST_F(DesktopMailTest, UnattendedSendFailsSayingToChooseSmtp)
{
    EXPECT_FALSE(SendEmail("ops@site.test", "Alarm", "Body", FALSE, nullptr));
    EXPECT_FALSE(SendReportEmail(report, "/data/out/r.pdf", FALSE));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(shell.boxes.empty());
    const std::string log = LogText();
    const std::string text = mailtext::kUnattendedNeedsSmtp;
    ASSERT_NE(log.find(text), std::string::npos);
    EXPECT_NE(log.find(text, log.find(text) + 1), std::string::npos) << "both sends are logged";
    EXPECT_NE(text.find("SMTP"), std::string::npos);
}

TEST_F(DesktopMailTest, FailuresAreReportedInTheirBox)
{
    struct Case {
        const char* name;
        const char* address;
        int exitCode;
        bool clientRegistered;
        const char* box;
    };
    const Case cases[] = {
        {"missing file", "ops@site.test", 2, true,
         "Send Mail failed to send message.\nOne of the files passed on the command line did not exist."},
        {"unknown exit", "ops@site.test", 9, true, "Send Mail failed to send message.\nUnknown error number: 9"},
        {"not startable", "ops@site.test", -1, true, "Unable to load mail system support."},
        {"no recipient", " ; ", 0, true, "Bad recipient email address."},
        // An address the composer would read as one of its options.
        {"option-like address", "--attach=/etc/shadow", 0, true, "Bad recipient email address."},
        // Last: it unregisters the composer.
        {"no composer", "ops@site.test", 0, false, "Unable to load mail system support."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exitCode = c.exitCode;
        calls.clear();
        shell.boxes.clear();
        if (!c.clientRegistered)
            SetDesktopMailClient({});
        EXPECT_FALSE(SendEmail(c.address, "S", "B", TRUE, nullptr));
        EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
        if (std::string(c.box).rfind("Bad", 0) == 0) {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST(MapiErrorText, KnownCodesAndOthers)
{
    EXPECT_EQ(std::string(GetMapiErrorText(1)), "The user canceled one of the dialog boxes.");
    EXPECT_EQ(std::string(GetMapiErrorText(21)),
              "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not set. ");
    EXPECT_EQ(std::string(GetMapiErrorText(4)), "Unknown error number: 4");
}

TEST(SplitEmailAddresses, SplitsAtCommasAndSemicolons)
{
    struct Case {
        const char* text;
        std::vector<std::string> addresses;
    };
    const Case cases[] = {
        {"a@x.test, b@x.test;", {"a@x.test", "b@x.test"}},
        {" ;;c@x.test", {"c@x.test"}},
        {";", {}},
        {"", {}},
        {"   ", {}},
        {"  d@x.test  ;  e@x.test  ", {"d@x.test", "e@x.test  "}},
        {"f@x.test,,g@x.test", {"f@x.test", "g@x.test"}},
        {"not an address", {"not an address"}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        out.Add("left over");
        const int n = SplitEmailAddresses(c.text, out);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            got.emplace_back(static_cast<LPCTSTR>(out[i]));
        EXPECT_EQ(got, c.addresses) << "'" << c.text << "'";
        EXPECT_EQ(n, static_cast<int>(c.addresses.size()));
    }
}

} // namespace
