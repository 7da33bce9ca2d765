#pragma once
// The program's one mail service: a message goes out over SMTP (the SMTP
// settings' EmailProtocol 1) or through the desktop's mail composer (any
// other value). The composer can only show a message for the user to send,
// so an unattended message (alarms, schedules) needs SMTP.
//
// Results are reported as the interactive flag says: in a message box when
// it is set, else in the log file (and, for SMTP, on the Diagnostic Output
// bar). Nothing is thrown to the caller.

#include "comm/InetTransfer.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <string>
#include <vector>

class CStringArray;

// Sends a message; nonzero when it was handed to the server or to the
// desktop's mail composer. The attachment may be null or empty.
BOOL SendEmail(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, BOOL bInteractive,
               LPCTSTR lpszAttachment);
BOOL SendEmailSMTP(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, BOOL bInteractive,
                   LPCTSTR lpszAttachment);
BOOL SendEmailMAPI(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, BOOL bInteractive,
                   LPCTSTR lpszAttachment);

// As SendEmail with the interactive flag set, but a success shows no box:
// the caller reports it in its own words (the settings page's test
// e-mail). Errors are shown as SendEmail shows them.
BOOL SendEmailShowingErrors(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody);

// Whether mail can be offered at all: always.
BOOL IsEmailAvailable();

// Splits a recipient list at "," and ";" into the array (emptied first);
// returns the number of addresses. Their syntax is not examined.
int SplitEmailAddresses(const CString& strAddresses, CStringArray& addresses);

// The text of a Simple MAPI error code.
CString GetMapiErrorText(ULONG nError);
// The text of an exit code of the desktop's mail composer (xdg-email).
CString GetDesktopMailErrorText(int nExitCode);

// The desktop's mail composer: runs it with the arguments and returns its
// exit code, or -1 when it could not be started. The window layer registers
// it at start-up (an empty one unregisters).
using DesktopMailClient = std::function<int(const std::vector<std::string>& arguments)>;
void SetDesktopMailClient(DesktopMailClient client);

// How SMTP transfers connect: time limits and extra trusted certificates.
// The defaults are the program's; tests shorten the limits and trust their
// own server's certificate.
struct MailTransferSettings {
    inet::TransferLimits limits;
    std::string extraTrustedCertificates;
};
void SetMailTransferSettings(const MailTransferSettings& settings);

// The texts the sender reports.
namespace mailtext {
inline constexpr const char* kBadRecipient = "Bad recipient email address.";
inline constexpr const char* kNoServer = "Unspecified SMTP server.";
inline constexpr const char* kNoSender = "Unspecified sender email address.";
inline constexpr const char* kConnectFailed = "Unable to connect to server!, Error:%d";
inline constexpr const char* kSendFailed = "Unable to send message!\nResponse:%s";
inline constexpr const char* kSent = "Email successful!";
inline constexpr const char* kNoMailSystem = "Unable to load mail system support.";
inline constexpr const char* kMailFailed = "Send Mail failed to send message.";
inline constexpr const char* kLineBreak =
    "The e-mail address, subject or sender name holds a line break.  The message was not sent.";
inline constexpr const char* kBadAddressCharacter =
    "The e-mail address holds a bracket, a blank or a control character.  The message was not sent.";
inline constexpr const char* kUnattendedNeedsSmtp =
    "An unattended e-mail can only be sent by SMTP: the desktop mail program needs the user to send it.  "
    "Please select SMTP in 'Edit|Preferences|Email/FTP'.";
} // namespace mailtext

// Shared with the report sender.
namespace mailsend {
// The EmailProtocol value that chooses SMTP.
inline constexpr int kProtocolSMTP = 1;
// One message, with the report sender's body and attachment rules applied
// by the caller.
struct MailContent {
    CString strAddress;
    CString strSubject;
    CString strBody;
    CString strAttachment;
};
// Steps 2 to 9 of an SMTP send: settings checks, the message, the
// connection and its report; a success is reported only when
// bReportSuccess is set.
BOOL SendContentSMTP(const MailContent& content, BOOL bInteractive, BOOL bReportSuccess = TRUE);
// The desktop composer's send: checks, recipients, the composer and its report.
BOOL SendContentDesktop(const MailContent& content, BOOL bInteractive);
// Reports as the SMTP path does: a box, or the log and a diagnostic line.
void ReportSmtp(const CString& text, BOOL bInteractive);
} // namespace mailsend
