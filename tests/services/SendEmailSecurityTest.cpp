// How the general sender secures the link to a real SMTP server, and what a
// failed connection tells the user: STARTTLS when offered, STARTTLS
// required and TLS from the first byte, each with and without trusting the
// server's self-signed certificate; a refused log-in, a refused STARTTLS, a
// silent server and a closed port, each named in words with the server's
// last reply, and never a log-in over a plain link once TLS was offered or
// asked for.

#include "MailTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ostream>
#include <string>

namespace {

using namespace mailtest;

constexpr const char* kConnectFailed = "Unable to connect to server!, Error:";

enum class Tls { None, StartTls, Implicit };

struct ServerSide {
    bool login;
    Tls tls;
    const char* fault;
};

class SendEmailSecurityTest : public MailFixture {
protected:
    // The server as the case has it, and the sender's security setting and
    // trusted file.
    void StartServerSide(const ServerSide& side, int security, bool trust)
    {
        MakeCertificate();
        ServerOptions options;
        options.login = side.login;
        options.fault = side.fault;
        if (side.tls != Tls::None) {
            options.certificate = cert;
            options.key = key;
            options.implicitTls = side.tls == Tls::Implicit;
        }
        StartServer(options);
        Profile().m_nSmtpSecurity = security;
        if (trust)
            Profile().m_strTrustedCertificates = cert.c_str();
    }

    // A self-signed certificate for 127.0.0.1, made once per test.
    void MakeCertificate()
    {
        cert = dir / "cert.pem";
        key = dir / "key.pem";
        const CommandResult made =
            RunCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                       60000);
        ASSERT_TRUE(made.Succeeded()) << made.Describe();
    }

    void ShortReplyTime(long seconds)
    {
        MailTransferSettings transfer;
        transfer.limits.connectSeconds = 5;
        transfer.limits.replySeconds = seconds;
        transfer.limits.stallSeconds = 5;
        SetMailTransferSettings(transfer);
    }

    std::string cert;
    std::string key;
};

struct FailureCase {
    const char* name;
    ServerSide server;
    int security;       // the stored "Security" setting
    bool trust;         // the server's certificate is in the trusted file
    const char* password;
    int error;          // the number after "Error:"
    const char* reason;  // the words on the next line
    const char* reply;   // the server's reply line; empty: none shown
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailureCases[] = {
    {"LoginRefused", {true, Tls::None, ""}, 0, false, "wr0ng:p@ss", 67,
     "The server refused the log-in: check the user name, password and authentication method.",
     "535 5.7.8 Authentication credentials invalid"},
    {"CertificateNotTrusted", {true, Tls::StartTls, ""}, 0, false, kPassword, 60,
     "The server's TLS certificate is not trusted (or does not name the server): nothing was sent.  Add the "
     "server's certificate to the trusted certificates file if it is the right server.",
     "220 Ready to start TLS"},
    // The link is shut before the log-in leaves: "broken pipe" (32).
    {"StartTlsOfferedThenRefused", {true, Tls::StartTls, "refuse-starttls"}, 0, true, kPassword, 32,
     "The server offered TLS (STARTTLS) and then refused it: the log-in was not sent over the plain link.",
     "454 4.7.0 TLS not available due to temporary reason"},
    {"StartTlsRequiredButNotOffered", {true, Tls::None, ""}, 1, false, kPassword, 64,
     "The server does not offer TLS (STARTTLS), which the connection security asks for.", "250 HELP"},
    {"SmtpsCertificateNotTrusted", {true, Tls::Implicit, ""}, 2, false, kPassword, 60,
     "The server's TLS certificate is not trusted (or does not name the server): nothing was sent.  Add the "
     "server's certificate to the trusted certificates file if it is the right server.",
     ""},
    {"SilentServer", {false, Tls::None, "silent"}, 0, false, kPassword, 28,
     "Time-out: the server did not answer in time.", ""},
};

class SendEmailFailureTest : public SendEmailSecurityTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SendEmailFailureTest, SaysWhatFailedAndSendsNoLoginInTheClear)
{
    const FailureCase& c = GetParam();
    StartServerSide(c.server, c.security, c.trust);
    ShortReplyTime(std::string(c.server.fault) == "silent" ? 2 : 10);
    UseLogin(2, c.password);

    EXPECT_FALSE(SendEmail("ops@site.test", "Secured", "Body", FALSE, nullptr));
    std::string expected = kConnectFailed + std::to_string(c.error) + "\n" + c.reason;
    if (*c.reply != '\0')
        expected += std::string("\nResponse:") + c.reply;
    EXPECT_TRUE(Logged(expected)) << LogText();
    EXPECT_TRUE(server.Mails().empty());
    // A log-in is tried only where the password is meant to go: over TLS,
    // or to a server that never offered it.
    const bool plainLogin = server.Process().HasEvent("AUTH-COMMAND tls=0");
    EXPECT_EQ(plainLogin, c.server.tls == Tls::None && c.security == 0 && std::string(c.server.fault).empty());
    EXPECT_FALSE(server.Process().HasEvent("AUTH-COMMAND tls=1"));
}

INSTANTIATE_TEST_SUITE_P(Failures, SendEmailFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct DeliveryCase {
    const char* name;
    ServerSide server;
    int security;
    bool trust;
    const char* tlsField;  // what the server saw: "1" over TLS
};

void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

const DeliveryCase kDeliveryCases[] = {
    // The page's defaults: a server without TLS takes the mail as before.
    {"PlainServerByDefault", {true, Tls::None, ""}, 0, false, "0"},
    {"StartTlsWhenOffered", {true, Tls::StartTls, ""}, 0, true, "1"},
    {"StartTlsRequired", {true, Tls::StartTls, ""}, 1, true, "1"},
    {"Smtps", {true, Tls::Implicit, ""}, 2, true, "1"},
    // Without a log-in nothing secret would cross the plain link: the mail
    // goes as it would to a server that does not offer TLS.
    {"RefusedStartTlsWithoutLogin", {false, Tls::StartTls, "refuse-starttls"}, 0, true, "0"},
};

class SendEmailDeliveryTest : public SendEmailSecurityTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(SendEmailDeliveryTest, DeliversOverTheLinkTheSecurityAsksFor)
{
    const DeliveryCase& c = GetParam();
    StartServerSide(c.server, c.security, c.trust);
    if (c.server.login)
        UseLogin(2);

    ASSERT_TRUE(SendEmail("ops@site.test", "Secured", "Body", FALSE, nullptr)) << LogText();
    const std::optional<ParsedMail> mail = server.OnlyMail();
    ASSERT_TRUE(mail);
    EXPECT_EQ((*mail)["tls"], c.tlsField);
    EXPECT_EQ((*mail)["login"], c.server.login ? kUser : "");
    EXPECT_TRUE(Logged("Email successful!"));
}

INSTANTIATE_TEST_SUITE_P(Links, SendEmailDeliveryTest, ::testing::ValuesIn(kDeliveryCases),
                         [](const ::testing::TestParamInfo<DeliveryCase>& info) { return info.param.name; });

// A trusted certificates file that is not there is named as the cause, not
// taken for an untrusted server.
TEST_F(SendEmailSecurityTest, MissingTrustedFileIsNamed)
{
    MakeCertificate();
    ServerOptions options;
    options.certificate = cert;
    options.key = key;
    StartServer(options);
    Profile().m_strTrustedCertificates = (dir / "gone.pem").c_str();
    EXPECT_FALSE(SendEmail("ops@site.test", "Secured", "Body", FALSE, nullptr));
    EXPECT_TRUE(Logged("Error:77\nThe trusted certificates file cannot be read.")) << LogText();
}

// Nothing listens on the port: the system's error number, then the words.
TEST_F(SendEmailSecurityTest, ClosedPortSaysTheServerCannotBeReached)
{
    // A port the system just gave out and took back: nothing listens there.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(listener);
    Profile().m_nPort = ntohs(address.sin_port);
    EXPECT_FALSE(SendEmail("ops@site.test", "Nobody", "Body", FALSE, nullptr));
    EXPECT_TRUE(Logged("Unable to connect to server!, Error:111\nThe server could not be reached: no server answers "
                       "at that address and port."))
        << LogText();
}

} // namespace
