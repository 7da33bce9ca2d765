#pragma once
// One e-mail sent over SMTP through libcurl: a MIME message of a text or
// HTML body and file attachments, AUTH by the chosen login method, over TLS
// as the account's security asks (STARTTLS whenever the server offers it,
// STARTTLS required, or TLS from the first byte), bound to a local address
// when one is given, under the time limits of every other transfer. The
// program's events keep being handled while the server is talked to. The
// log-in never appears in a result text; what the caller shows is what
// failed in words, the server's last reply line and libcurl's error words.

#include "comm/InetTransfer.h"

#include <string>
#include <vector>

namespace inet {

// The login methods, numbered as the SMTP settings store them.
enum class SmtpLogin : int { None = 0, CramMD5 = 1, Login = 2, Plain = 3 };

// How the link to the server is secured, numbered as the SMTP settings
// store them.
enum class SmtpSecurity : int {
    // STARTTLS when the server offers it, else a plain link. Once offered,
    // TLS must come up: a log-in is never sent after a refused STARTTLS.
    StartTlsWhenOffered = 0,
    // STARTTLS, or no mail: a server that does not offer it is refused.
    StartTlsRequired = 1,
    // TLS from the first byte ("SMTPS", usually port 465).
    ImplicitTls = 2,
};

struct SmtpAccount {
    std::string server;
    int port = 25;
    SmtpLogin login = SmtpLogin::None;
    std::string user;
    std::string password;
    std::string boundAddress;  // local address to connect from; empty: any
    SmtpSecurity security = SmtpSecurity::StartTlsWhenOffered;
    // A PEM file of certificates trusted besides the system's for TLS;
    // empty: the system's alone.
    std::string extraTrustedCertificates;
    TransferLimits limits;
};

struct MailAddress {
    std::string name;  // display name; empty: the bare address
    std::string address;
};

struct MailMessage {
    // Off: a plain-text message without attachments goes out as a single
    // text without MIME parts; HTML and attachments always need MIME.
    bool mime = true;
    // The character set the texts are sent in. They are held as UTF-8 and
    // converted; a set the system cannot convert to, or text it cannot
    // represent, is sent as UTF-8 and declared so.
    std::string charset = "iso-8859-1";
    std::vector<std::string> to;
    std::string subject;
    std::string body;  // empty: no body part
    bool html = false;
    std::vector<std::string> attachments;  // file paths
    MailAddress from;
    MailAddress replyTo;
};

enum class SmtpStatus {
    Sent,
    Refused,           // a header text would break the message (CR or LF)
    RefusedAddress,    // an envelope address would add parameters to its command
    AttachmentFailed,  // an attachment could not be read: nothing was sent
    ConnectFailed,     // no connection, no greeting, STARTTLS or log-in failed
    SendFailed,        // connected and logged in, but the server did not take the mail
};

struct SmtpOutcome {
    SmtpStatus status = SmtpStatus::ConnectFailed;
    // The system's error number of a failed connection, else libcurl's code.
    int errorCode = 0;
    std::string lastResponse;  // the server's last reply line before the end
    std::string errorText;     // libcurl's words for what went wrong, without the log-in
    // What failed, in words a user can act on ("The server refused the
    // log-in: ..."); empty when the mail went out.
    std::string reason;
};

SmtpOutcome SendMailBySmtp(const SmtpAccount& account, const MailMessage& message);

// The last line of what the server sent in one piece, without its line
// end: the reply a failure is reported with. Empty when the piece holds
// line ends alone.
std::string LastSmtpReplyLine(const std::string& received);

// True when the text holds a carriage return or a line feed: such a text
// would start a header or a command of its own.
bool HasLineBreak(const std::string& text);

} // namespace inet
