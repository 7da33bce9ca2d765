// The general sender over SMTP against a real server: what arrives, read
// back by Python's email parser, for each way the settings shape a message;
// the login methods; STARTTLS; and the failures a server or the input can
// cause, each reported with its text and never leaving a mail without its
// attachment.

#include "MailTestSupport.h"

#include "core/Base64.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <fstream>
#include <ostream>

namespace {

using namespace mailtest;

class SendEmailSmtpTest : public MailFixture {};

ServerOptions WithLogin()
{
    ServerOptions options;
    options.login = true;
    return options;
}

struct MessageCase {
    const char* name;
    const char* address;
    const char* subject;
    const char* body;
    const char* senderName;
    const char* charset;
    BOOL html;
    bool attach;
    // What the parser should find.
    const char* recipients;
    const char* bodyType;
    const char* bodyCharset;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// Texts are UTF-8 in the program; "Müller 5°C" fits iso-8859-1, the
// Japanese does not, so that message goes out as UTF-8.
const MessageCase kMessageCases[] = {
    {"PlainWithMakerName", "ops@site.test", "Alarm: Level high", "Level 5.2 m\nat Station 4", "Korvane Technology, Inc.",
     "iso-8859-1", FALSE, false, "ops@site.test", "text/plain", "iso-8859-1"},
    {"NoSenderNameGivesBareAddress", "a@site.test, b@site.test;", "Two recipients", "Body", "", "iso-8859-1", FALSE,
     false, "a@site.test,b@site.test", "text/plain", "iso-8859-1"},
    {"HtmlBodyLatin1Subject", "ops@site.test", "Müller 5°C report", "<p>Müller <b>5°C</b></p>", "Station Müller",
     "iso-8859-1", TRUE, false, "ops@site.test", "text/html", "iso-8859-1"},
    {"UnrepresentableTextFallsBackToUtf8", "ops@site.test", "水位 warning", "水位 5.2 m", "観測所", "iso-8859-1",
     FALSE, false, "ops@site.test", "text/plain", "utf-8"},
    {"Windows1252Charset", "ops@site.test", "Sensor € cost", "Cost 5 €", "Site", "windows-1252", FALSE, false,
     "ops@site.test", "text/plain", "windows-1252"},
    {"WithAttachment", " ops@site.test ;; qa@site.test", "Daily data", "See attached.", "Site", "iso-8859-1", FALSE,
     true, "ops@site.test,qa@site.test", "text/plain", "iso-8859-1"},
};

class SendEmailMessageTest : public SendEmailSmtpTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SendEmailMessageTest, ArrivesAsBuiltFromTheSettings)
{
    const MessageCase& c = GetParam();
    StartServer();
    Profile().m_strSenderName = c.senderName;
    Profile().m_strEncodingCharset = c.charset;
    Profile().m_bHTMLFormat = c.html;
    const std::string content = BinaryContent();
    const std::string attachment = c.attach ? WriteFile("data 2026-12.csv", content) : std::string();

    ASSERT_TRUE(SendEmail(c.address, c.subject, c.body, FALSE, c.attach ? attachment.c_str() : nullptr));

    const std::optional<ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ((*mail)["envelope_rcpt"], c.recipients);
    EXPECT_EQ((*mail)["to"], c.recipients);
    EXPECT_EQ((*mail)["envelope_from"], kSender);
    EXPECT_EQ((*mail)["subject"], c.subject);
    EXPECT_EQ((*mail)["from_name"], c.senderName);
    EXPECT_EQ((*mail)["from_addr"], kSender);
    EXPECT_EQ((*mail)["reply_to_name"], c.senderName);
    EXPECT_EQ((*mail)["reply_to_addr"], kSender);
    EXPECT_EQ((*mail)["body_type"], c.bodyType);
    EXPECT_EQ((*mail)["body_charset"], c.bodyCharset);
    EXPECT_EQ(mail->BodyText(), std::string(c.body));
    EXPECT_EQ((*mail)["attachments"], c.attach ? "1" : "0");
    if (c.attach) {
        EXPECT_EQ((*mail)["attachment_name"], "data 2026-12.csv");
        EXPECT_TRUE(mail->attachment == content) << "the attachment changed on the way";
    }
    EXPECT_TRUE(Logged("Email successful!"));
}

INSTANTIATE_TEST_SUITE_P(Messages, SendEmailMessageTest, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// With MIME off a plain text goes out as the message itself; HTML and an
// attachment still need parts. A lone dot in the text must not end it.
TEST_F(SendEmailSmtpTest, MimeOffSendsPlainTextAsTheMessageItself)
{
    struct Case {
        const char* name;
        BOOL html;
        bool attach;
        const char* multipart;
        const char* bodyType;
    };
    const Case cases[] = {
        {"plain", FALSE, false, "0", "text/plain"},
        {"attachment", FALSE, true, "1", "text/plain"},
        {"html", TRUE, false, "1", "text/html"},
    };
    StartServer();
    Profile().m_bMIMECoding = FALSE;
    const std::string body = "Müller 5°C\n.\n..\nend";
    const std::string content = BinaryContent();
    const std::string attachment = WriteFile("data.bin", content);
    std::set<std::string> messageIds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().m_bHTMLFormat = c.html;
        const std::size_t before = server.Mails().size();
        ASSERT_TRUE(SendEmail("ops@site.test", "No MIME", body.c_str(), FALSE, c.attach ? attachment.c_str() : nullptr));
        const std::vector<ParsedMail> mails = server.Mails();
        ASSERT_EQ(mails.size(), before + 1);
        const ParsedMail& mail = mails.back();
        EXPECT_EQ(mail["multipart"], c.multipart);
        EXPECT_EQ(mail["body_type"], c.bodyType);
        EXPECT_EQ(mail["body_charset"], "iso-8859-1");
        EXPECT_EQ(mail.BodyText(), body);
        EXPECT_EQ(mail["subject"], "No MIME");
        EXPECT_EQ(mail["from_name"], "Korvane Technology, Inc.");
        EXPECT_TRUE(std::regex_match(mail["message_id"], std::regex("<[0-9a-f]{16}\\.[0-9]+@[^<>@ ]+>")))
            << mail["message_id"];
        EXPECT_TRUE(messageIds.insert(mail["message_id"]).second) << "each message has its own id";
        if (c.attach) {
            EXPECT_TRUE(mail.attachment == content);
        }
    }
}

TEST_F(SendEmailSmtpTest, EmptySubjectAndBodySendNoSubjectAndNoBodyPart)
{
    StartServer();
    ASSERT_TRUE(SendEmail("ops@site.test", "", "", FALSE, ""));
    const std::optional<ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ((*mail)["has_subject"], "0");
    EXPECT_EQ((*mail)["body_type"], "");
}

struct LoginCase {
    const char* name;
    int nMethod;
    const char* mechanism;
};

void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

const LoginCase kLoginCases[] = {
    {"CramMD5", 1, "CRAM-MD5"},
    {"AuthLogin", 2, "LOGIN"},
    {"LoginPlain", 3, "PLAIN"},
};

class SendEmailLoginTest : public SendEmailSmtpTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(SendEmailLoginTest, LogsInWithTheChosenMethod)
{
    StartServer(WithLogin());
    UseLogin(GetParam().nMethod);
    ASSERT_TRUE(SendEmail("ops@site.test", "Logged in", "Body", FALSE, nullptr));
    EXPECT_TRUE(server.Process().HasEvent(std::string("AUTH ") + GetParam().mechanism + " " + kUser + " OK"));
    ASSERT_TRUE(server.OnlyMail());
    EXPECT_EQ((*server.OnlyMail())["login"], kUser);
}

// A wrong password fails the connection; neither it nor the right one, in
// clear or as sent on the wire, reaches the log or the diagnostic output.
TEST_P(SendEmailLoginTest, WrongPasswordFailsToConnectAndIsNeverLogged)
{
    StartServer(WithLogin());
    const char* wrong = "wr0ng:p@ss";
    UseLogin(GetParam().nMethod, wrong);
    EXPECT_FALSE(SendEmail("ops@site.test", "Logged in", "Body", FALSE, nullptr));
    EXPECT_TRUE(server.Process().HasEvent(std::string("AUTH ") + GetParam().mechanism + " " + kUser + " FAILED"));
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_TRUE(Logged("Unable to connect to server!, Error:"));
    for (const std::string& secret : {std::string(wrong), std::string(kPassword)}) {
        const std::string plain = std::string("\0", 1) + kUser + std::string("\0", 1) + secret;
        for (const std::string& form : {secret, EncodeBase64(secret), EncodeBase64(plain)}) {
            EXPECT_EQ(LogText().find(form), std::string::npos) << form;
            EXPECT_EQ(shell.diag.find(form), std::string::npos) << form;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, SendEmailLoginTest, ::testing::ValuesIn(kLoginCases),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

// The connection leaves from the bound local address; one that is not this
// machine's cannot be bound, and nothing is sent.
TEST_F(SendEmailSmtpTest, ConnectsFromTheBoundAddress)
{
    StartServer();
    Profile().m_strBoundIP = "127.0.0.2";
    ASSERT_TRUE(SendEmail("ops@site.test", "Bound", "Body", FALSE, nullptr));
    ASSERT_TRUE(server.OnlyMail());
    EXPECT_EQ((*server.OnlyMail())["peer"], "127.0.0.2");

    Profile().m_strBoundIP = "192.0.2.1";
    EXPECT_FALSE(SendEmail("ops@site.test", "Bound", "Body", FALSE, nullptr));
    EXPECT_TRUE(Logged("Unable to connect to server!, Error:"));
    EXPECT_EQ(server.Mails().size(), 1u);
}

// The server named by an IPv6 address, as the settings page takes it.
TEST_F(SendEmailSmtpTest, ServerAddressMayBeIpv6)
{
    StartServer();
    Profile().m_strServer = "::1";
    EXPECT_FALSE(SendEmail("ops@site.test", "Six", "Body", FALSE, nullptr));
    // The test server listens on IPv4 alone: the connection fails with the
    // system's reason (refused, or no IPv6 here), not as a malformed address.
    EXPECT_TRUE(Logged("Unable to connect to server!, Error:"));
    EXPECT_FALSE(Logged("Error:0"));
}

TEST_F(SendEmailSmtpTest, StartsTlsWhenTheServerOffersIt)
{
    const std::string cert = dir / "cert.pem";
    const std::string key = dir / "key.pem";
    const CommandResult made =
        RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
                    "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                   60000);
    ASSERT_TRUE(made.Succeeded()) << made.Describe();
    ServerOptions options = WithLogin();
    options.certificate = cert;
    options.key = key;
    StartServer(options);
    UseLogin(2);

    // Without trusting the server's certificate the connection is refused:
    // the log-in is never sent over a link that is not the server's.
    EXPECT_FALSE(SendEmail("ops@site.test", "Over TLS", "Body", FALSE, nullptr));
    EXPECT_TRUE(Logged("Unable to connect to server!, Error:"));
    EXPECT_FALSE(server.Process().HasEvent("AUTH "));

    MailTransferSettings transfer;
    transfer.limits.replySeconds = 10;
    transfer.extraTrustedCertificates = cert;
    SetMailTransferSettings(transfer);
    ASSERT_TRUE(SendEmail("ops@site.test", "Over TLS", "Body", FALSE, nullptr));
    const std::optional<ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ((*mail)["tls"], "1");
    EXPECT_EQ((*mail)["login"], kUser);
}

struct FaultCase {
    const char* name;
    const char* fault;
    const char* report;  // the start of the reported text
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kFaultCases[] = {
    {"RecipientRefused", "reject-rcpt", "Unable to send message!\nResponse:550 5.1.1 No such user here"},
    {"DataRefused", "reject-data", "Unable to send message!\nResponse:554 5.6.0 Message refused"},
    {"LinkDroppedAtRecipient", "drop-rcpt", "Unable to send message!\nResponse:"},
    {"LinkDroppedAfterData", "drop-data", "Unable to send message!\nResponse:"},
    {"SilentServer", "silent", "Unable to connect to server!, Error:"},
};

class SendEmailFaultTest : public SendEmailSmtpTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SendEmailFaultTest, FailsWithTheReasonAndNoMailArrives)
{
    ServerOptions options;
    options.fault = GetParam().fault;
    StartServer(options);
    if (options.fault == "silent") {
        MailTransferSettings transfer;
        transfer.limits.replySeconds = 2;
        SetMailTransferSettings(transfer);
    }
    const std::string attachment = WriteFile("report.pdf", BinaryContent());
    EXPECT_FALSE(SendEmail("ops@site.test", "Fault", "Body", FALSE, attachment.c_str()));
    EXPECT_TRUE(server.Mails().empty());
    EXPECT_TRUE(Logged(GetParam().report)) << LogText();
    EXPECT_EQ(LogText().find("Email successful!"), std::string::npos);
    EXPECT_EQ(shell.waitHolds, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, SendEmailFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(SendEmailSmtpTest, MissingAttachmentSendsNothing)
{
    StartServer();
    const std::string missing = dir / "gone.pdf";
    EXPECT_FALSE(SendEmail("ops@site.test", "Report", "Body", FALSE, missing.c_str()));
    EXPECT_TRUE(server.Process().Events().empty()) << "the server was reached";
    EXPECT_TRUE(Logged("Unable to send message!\nResponse:Cannot read the attachment '" + missing + "'."));
}

struct LineBreakCase {
    const char* name;
    const char* address;
    const char* subject;
    const char* senderName;
};

void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.name; }

// Each would add a recipient or a header of its own if it went out.
const LineBreakCase kLineBreakCases[] = {
    {"InAddress", "ops@site.test\r\nRCPT TO:<spy@evil.test>", "Alarm", "Site"},
    {"InSubject", "ops@site.test", "Alarm\r\nBcc: spy@evil.test", "Site"},
    {"LineFeedInSubject", "ops@site.test", "Alarm\nBcc: spy@evil.test", "Site"},
    {"InSenderName", "ops@site.test", "Alarm", "Site\r\nBcc: spy@evil.test"},
};

class SendEmailLineBreakTest : public SendEmailSmtpTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(SendEmailLineBreakTest, IsRefusedBeforeConnecting)
{
    StartServer();
    Profile().m_strSenderName = GetParam().senderName;
    EXPECT_FALSE(SendEmail(GetParam().address, GetParam().subject, "Body", TRUE, nullptr));
    EXPECT_TRUE(server.Process().Events().empty()) << "the server was reached";
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], mailtext::kLineBreak);
}

INSTANTIATE_TEST_SUITE_P(Fields, SendEmailLineBreakTest, ::testing::ValuesIn(kLineBreakCases),
                         [](const ::testing::TestParamInfo<LineBreakCase>& info) { return info.param.name; });

// An address that would end its angle brackets early and hand the rest to
// the server as parameters of the mail command, and an attachment whose
// name would add headers to its part, are refused before connecting.
TEST_F(SendEmailSmtpTest, UnsafeAddressesAndAttachmentNamesAreRefusedBeforeConnecting)
{
    StartServer();
    struct Case {
        const char* what;
        std::string address;
        std::string attachmentName; // empty: no attachment
        const char* message;
    };
    const Case cases[] = {
        {"parameters after the address", "ops@site.test> NOTIFY=NEVER", "", mailtext::kBadAddressCharacter},
        {"an opening bracket", "ops@site.test<spy@evil.test", "", mailtext::kBadAddressCharacter},
        {"a control character", std::string("ops@site.test\x01"), "", mailtext::kBadAddressCharacter},
        {"a line break in the attachment name", "ops@site.test", "report\r\nX-Injected: 1.csv", mailtext::kLineBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        std::string attachment;
        if (!c.attachmentName.empty()) {
            attachment = dir / c.attachmentName;
            std::ofstream(attachment) << "a,b\n";
        }
        EXPECT_FALSE(SendEmail(c.address.c_str(), "Alarm", "Body", TRUE, attachment.empty() ? nullptr : attachment.c_str()));
        EXPECT_TRUE(server.Process().Events().empty()) << "the server was reached";
        EXPECT_EQ(shell.boxes, std::vector<std::string>{c.message});
    }
}

// The settings checks come before any connection; interactive sends show
// their result in a box and write nothing to the log.
TEST_F(SendEmailSmtpTest, MissingSettingsAreReportedWhereTheFlagSays)
{
    struct Case {
        const char* server;
        const char* sender;
        const char* report;
    };
    const Case cases[] = {
        {"", kSender, "Unspecified SMTP server."},
        {"127.0.0.1", "", "Unspecified sender email address."},
    };
    for (const Case& c : cases) {
        Profile().m_strServer = c.server;
        Profile().m_strSenderEmail = c.sender;
        shell.boxes.clear();
        EXPECT_FALSE(SendEmail("ops@site.test", "S", "B", TRUE, nullptr));
        EXPECT_EQ(shell.boxes, std::vector<std::string>{c.report});
        EXPECT_EQ(LogText().find(c.report), std::string::npos);
        EXPECT_FALSE(SendEmail("ops@site.test", "S", "B", FALSE, nullptr));
        EXPECT_TRUE(Logged(c.report));
        EXPECT_EQ(shell.boxes.size(), 1u);
    }
}

TEST_F(SendEmailSmtpTest, InteractiveSuccessShowsItsBox)
{
    StartServer();
    EXPECT_TRUE(SendEmail("ops@site.test", "S", "B", TRUE, nullptr));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Email successful!"});
    EXPECT_EQ(shell.waitBegins, 1);
    EXPECT_EQ(shell.waitHolds, 0);
}

} // namespace
