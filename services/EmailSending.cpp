#include "services/EmailSending.h"

#include "comm/MailTransfer.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "platform/afx/CPtrArray.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <utility>

namespace {

constexpr const char* kBlanks = " \t";

DesktopMailClient& RegisteredDesktopClient()
{
    static DesktopMailClient client;
    return client;
}

MailTransferSettings& TransferSettings()
{
    static MailTransferSettings settings;
    return settings;
}

struct ErrorText {
    long nCode;
    const char* text;
};

// The standard Simple MAPI error codes.
constexpr ErrorText kMapiErrors[] = {
    {1, "The user canceled one of the dialog boxes."},
    {2, "One or more unspecified errors occurred."},
    {3, "There was no default logon, and the user failed to log on successfully when the logon dialog box was "
        "displayed."},
    {5, "There was insufficient memory to proceed."},
    {9, "There were too many file attachments."},
    {10, "There were too many recipients."},
    {11, "The specified attachment was not found."},
    {12, "The specified attachment could not be opened."},
    {14, "A recipient did not appear in the address list."},
    {15, "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC."},
    {18, "The text in the message was too large."},
    {21, "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not set. "},
    {25, "One or more recipients were invalid or did not resolve to any address."},
};

// The exit codes of xdg-email, which stand in for the MAPI errors.
constexpr ErrorText kDesktopMailErrors[] = {
    {1, "Error in command line syntax."},
    {2, "One of the files passed on the command line did not exist."},
    {3, "A required tool could not be found."},
    {4, "The action failed."},
    {5, "No permission to read one of the files passed on the command line."},
};

template <std::size_t N>
const char* FindErrorText(const ErrorText (&table)[N], long nCode)
{
    for (const ErrorText& entry : table) {
        if (entry.nCode == nCode)
            return entry.text;
    }
    return nullptr;
}

CString UnknownError(long nCode)
{
    CString text;
    text.Format("Unknown error number: %ld", nCode);
    return text;
}

// The desktop path reports to the log alone when unattended.
void ReportDesktop(const CString& text, BOOL bInteractive)
{
    if (bInteractive) {
        GetShellServices().MessageBox(text, MB_OK);
        return;
    }
    GetLogFile().Log(text);
}

std::vector<std::string> SplitToVector(const CString& strAddresses)
{
    CStringArray addresses;
    SplitEmailAddresses(strAddresses, addresses);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < addresses.GetSize(); ++i)
        out.emplace_back(static_cast<LPCTSTR>(addresses[i]));
    return out;
}

// A line break in a header text would let it add headers or recipients of
// its own.
bool HasHeaderLineBreak(const mailsend::MailContent& content, const CAppProfile& profile)
{
    for (const CString* text : {&content.strAddress, &content.strSubject, &profile.m_strSenderName,
                                &profile.m_strSenderEmail}) {
        if (inet::HasLineBreak(static_cast<LPCTSTR>(*text)))
            return true;
    }
    return false;
}

inet::MailAddress SenderOf(const CAppProfile& profile)
{
    inet::MailAddress sender;
    sender.address = static_cast<LPCTSTR>(profile.m_strSenderEmail);
    sender.name = static_cast<LPCTSTR>(profile.m_strSenderName);
    return sender;
}

inet::MailMessage BuildEmailMessage(const mailsend::MailContent& content, const CAppProfile& profile)
{
    inet::MailMessage message;
    message.mime = profile.m_bMIMECoding == 1;
    message.charset = static_cast<LPCTSTR>(profile.m_strEncodingCharset);
    message.to = SplitToVector(content.strAddress);
    message.subject = static_cast<LPCTSTR>(content.strSubject);
    message.body = static_cast<LPCTSTR>(content.strBody);
    message.html = profile.m_bHTMLFormat == 1;
    if (!content.strAttachment.IsEmpty())
        message.attachments.emplace_back(static_cast<LPCTSTR>(content.strAttachment));
    message.from = SenderOf(profile);
    message.replyTo = message.from;
    return message;
}

// A stored value outside the known ones asks for the strictest choice
// that still speaks on the configured port: STARTTLS required.
inet::SmtpSecurity SecurityOf(int nStored)
{
    switch (nStored) {
    case 0:
        return inet::SmtpSecurity::StartTlsWhenOffered;
    case 2:
        return inet::SmtpSecurity::ImplicitTls;
    default:
        return inet::SmtpSecurity::StartTlsRequired;
    }
}

inet::SmtpAccount AccountOf(const CAppProfile& profile)
{
    inet::SmtpAccount account;
    account.server = static_cast<LPCTSTR>(profile.m_strServer);
    account.port = profile.m_nPort;
    account.login = static_cast<inet::SmtpLogin>(profile.m_lAuthentication);
    account.user = static_cast<LPCTSTR>(profile.m_strUserName);
    account.password = static_cast<LPCTSTR>(profile.m_Password.GetPassword());
    account.boundAddress = static_cast<LPCTSTR>(profile.m_strBoundIP);
    account.security = SecurityOf(profile.m_nSmtpSecurity);
    account.extraTrustedCertificates = profile.m_strTrustedCertificates.IsEmpty()
                                           ? TransferSettings().extraTrustedCertificates
                                           : std::string(static_cast<LPCTSTR>(profile.m_strTrustedCertificates));
    account.limits = TransferSettings().limits;
    return account;
}

CString OutcomeText(const inet::SmtpOutcome& outcome)
{
    CString text;
    switch (outcome.status) {
    case inet::SmtpStatus::Sent:
        return mailtext::kSent;
    case inet::SmtpStatus::Refused:
        return mailtext::kLineBreak;
    case inet::SmtpStatus::RefusedAddress:
        return mailtext::kBadAddressCharacter;
    case inet::SmtpStatus::ConnectFailed:
        // The number the message has always had, then what failed in words
        // and the server's last reply.
        text.Format(mailtext::kConnectFailed, outcome.errorCode);
        if (!outcome.reason.empty())
            text += CString("\n") + outcome.reason.c_str();
        if (!outcome.lastResponse.empty())
            text += CString("\nResponse:") + outcome.lastResponse.c_str();
        return text;
    case inet::SmtpStatus::AttachmentFailed:
        // Nothing reached the server: the reason stands where its reply would.
        text.Format(mailtext::kSendFailed, outcome.errorText.c_str());
        return text;
    case inet::SmtpStatus::SendFailed:
        text.Format(mailtext::kSendFailed,
                    (outcome.lastResponse.empty() ? outcome.errorText : outcome.lastResponse).c_str());
        return text;
    }
    return text;
}

std::vector<std::string> DesktopArguments(const mailsend::MailContent& content,
                                          const std::vector<std::string>& recipients)
{
    std::vector<std::string> arguments{"--utf8"};
    if (!content.strSubject.IsEmpty())
        arguments.insert(arguments.end(), {"--subject", static_cast<LPCTSTR>(content.strSubject)});
    if (!content.strBody.IsEmpty())
        arguments.insert(arguments.end(), {"--body", static_cast<LPCTSTR>(content.strBody)});
    if (!content.strAttachment.IsEmpty())
        arguments.insert(arguments.end(), {"--attach", static_cast<LPCTSTR>(content.strAttachment)});
    arguments.insert(arguments.end(), recipients.begin(), recipients.end());
    return arguments;
}

// An address that begins with "-" would be read by the composer as an
// option of its own.
bool HasOptionLikeAddress(const std::vector<std::string>& recipients)
{
    for (const std::string& address : recipients) {
        if (!address.empty() && address.front() == '-')
            return true;
    }
    return false;
}

} // namespace

namespace mailsend {

void ReportSmtp(const CString& text, BOOL bInteractive)
{
    if (bInteractive) {
        GetShellServices().MessageBox(text, MB_OK);
        return;
    }
    GetLogFile().Log(text);
    GetDebugObj().DiagLine(text);
}

BOOL SendContentSMTP(const MailContent& content, BOOL bInteractive, BOOL bReportSuccess)
{
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_strServer.IsEmpty()) {
        ReportSmtp(mailtext::kNoServer, bInteractive);
        return FALSE;
    }
    if (profile.m_strSenderEmail.IsEmpty()) {
        ReportSmtp(mailtext::kNoSender, bInteractive);
        return FALSE;
    }
    if (HasHeaderLineBreak(content, profile)) {
        ReportSmtp(mailtext::kLineBreak, bInteractive);
        return FALSE;
    }
    CWaitCursor wait;
    // The Autodial setting has no part here: there is no dial-up to bring up.
    const inet::SmtpOutcome outcome = inet::SendMailBySmtp(AccountOf(profile), BuildEmailMessage(content, profile));
    const bool bSent = outcome.status == inet::SmtpStatus::Sent;
    if (!bSent || bReportSuccess)
        ReportSmtp(OutcomeText(outcome), bInteractive);
    return bSent;
}

BOOL SendContentDesktop(const MailContent& content, BOOL bInteractive)
{
    if (!IsEmailAvailable())
        return FALSE;
    CWaitCursor wait;
    if (!bInteractive) {
        ReportDesktop(mailtext::kUnattendedNeedsSmtp, bInteractive);
        return FALSE;
    }
    const DesktopMailClient& client = RegisteredDesktopClient();
    if (!client) {
        ReportDesktop(mailtext::kNoMailSystem, bInteractive);
        return FALSE;
    }
    const std::vector<std::string> recipients = SplitToVector(content.strAddress);
    if (recipients.empty() || HasOptionLikeAddress(recipients)) {
        ReportDesktop(mailtext::kBadRecipient, bInteractive);
        return FALSE;
    }
    if (HasHeaderLineBreak(content, GetAppProfile())) {
        ReportDesktop(mailtext::kLineBreak, bInteractive);
        return FALSE;
    }
    const int nExit = client(DesktopArguments(content, recipients));
    if (nExit == 0)
        return TRUE;
    if (nExit < 0) {
        ReportDesktop(mailtext::kNoMailSystem, bInteractive);
        return FALSE;
    }
    ReportDesktop(CString(mailtext::kMailFailed) + "\n" + GetDesktopMailErrorText(nExit), bInteractive);
    return FALSE;
}

} // namespace mailsend

BOOL SendEmail(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, BOOL bInteractive, LPCTSTR lpszAttachment)
{
    if (GetAppProfile().m_nEmailProtocol == mailsend::kProtocolSMTP)
        return SendEmailSMTP(lpszAddress, lpszSubject, lpszBody, bInteractive, lpszAttachment);
    return SendEmailMAPI(lpszAddress, lpszSubject, lpszBody, bInteractive, lpszAttachment);
}

namespace {

mailsend::MailContent ContentOf(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, LPCTSTR lpszAttachment)
{
    mailsend::MailContent content;
    content.strAddress = lpszAddress != nullptr ? lpszAddress : "";
    content.strSubject = lpszSubject != nullptr ? lpszSubject : "";
    content.strBody = lpszBody != nullptr ? lpszBody : "";
    content.strAttachment = lpszAttachment != nullptr ? lpszAttachment : "";
    return content;
}

} // namespace

BOOL SendEmailSMTP(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, BOOL bInteractive,
                   LPCTSTR lpszAttachment)
{
    return mailsend::SendContentSMTP(ContentOf(lpszAddress, lpszSubject, lpszBody, lpszAttachment), bInteractive);
}

BOOL SendEmailMAPI(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody, BOOL bInteractive,
                   LPCTSTR lpszAttachment)
{
    return mailsend::SendContentDesktop(ContentOf(lpszAddress, lpszSubject, lpszBody, lpszAttachment), bInteractive);
}

BOOL SendEmailShowingErrors(LPCTSTR lpszAddress, LPCTSTR lpszSubject, LPCTSTR lpszBody)
{
    const mailsend::MailContent content = ContentOf(lpszAddress, lpszSubject, lpszBody, nullptr);
    if (GetAppProfile().m_nEmailProtocol == mailsend::kProtocolSMTP)
        return mailsend::SendContentSMTP(content, TRUE, FALSE);
    // The desktop composer reports no success of its own.
    return mailsend::SendContentDesktop(content, TRUE);
}

BOOL IsEmailAvailable()
{
    return TRUE;
}

int SplitEmailAddresses(const CString& strAddresses, CStringArray& addresses)
{
    addresses.RemoveAll();
    std::string rest = static_cast<LPCTSTR>(strAddresses);
    while (!rest.empty()) {
        const std::size_t first = rest.find_first_not_of(kBlanks);
        rest.erase(0, first == std::string::npos ? rest.size() : first);
        if (rest.empty())
            break;
        const std::size_t separator = rest.find_first_of(",;");
        if (separator == std::string::npos) {
            addresses.Add(CString(rest.c_str()));
            break;
        }
        if (separator == 0) {
            if (rest.size() == 1)
                break;
            rest.erase(0, 1);
            continue;
        }
        std::string address = rest.substr(0, separator);
        address.erase(address.find_last_not_of(kBlanks) + 1);
        addresses.Add(CString(address.c_str()));
        rest.erase(0, separator + 1);
    }
    return static_cast<int>(addresses.GetSize());
}

CString GetMapiErrorText(ULONG nError)
{
    if (const char* text = FindErrorText(kMapiErrors, static_cast<long>(nError)))
        return text;
    return UnknownError(static_cast<long>(nError));
}

CString GetDesktopMailErrorText(int nExitCode)
{
    if (const char* text = FindErrorText(kDesktopMailErrors, nExitCode))
        return text;
    return UnknownError(nExitCode);
}

void SetDesktopMailClient(DesktopMailClient client)
{
    RegisteredDesktopClient() = std::move(client);
}

void SetMailTransferSettings(const MailTransferSettings& settings)
{
    TransferSettings() = settings;
}
