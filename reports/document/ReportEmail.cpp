#include "reports/document/ReportEmail.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CPtrArray.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"
#include "services/EmailSending.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <utility>

namespace {

constexpr const char* kSmtpBody = "This message was sent by Quorix.";
constexpr const char* kAutomaticDesktopBody = "This message was sent automatically by Quorix.";

ReportEmailPause& Pause()
{
    static ReportEmailPause pause;
    return pause;
}

int PauseBetweenAttempts()
{
    return Pause() ? Pause()(kReportEmailRetryPauseMs) : SleepWithMessages(kReportEmailRetryPauseMs);
}

const char* PeriodWord(int nTimeLimitType)
{
    switch (nTimeLimitType) {
    case CReptProperty::kTimeLimitDay:
        return "Daily";
    case CReptProperty::kTimeLimitMonth:
        return "Monthly";
    case CReptProperty::kTimeLimitYear:
        return "Annual";
    case CReptProperty::kTimeLimitCustom:
        return "Custom";
    default:
        return nullptr;
    }
}

bool HasRecipient(const CReptSchedule& schedule)
{
    CStringArray addresses;
    return SplitEmailAddresses(schedule.GetEmailAddress(), addresses) > 0;
}

} // namespace

CString MakeAutoReportSubject(const CReportEmailSource& report)
{
    const CReptProperty& property = report.GetReptProperty();
    const char* word = PeriodWord(property.GetTimeLimitType());
    const CString first = word != nullptr ? CString(word) + " auto-report" : CString("Auto-report");
    CTime from = property.GetFrom();
    CTime to = property.GetTo();
    const std::vector<const CReptProperty*> items = report.GetItemReptProperties();
    if (!items.empty()) {
        from = items.front()->GetFrom();
        to = items.front()->GetTo();
        for (const CReptProperty* item : items) {
            if (item->GetFrom() < from)
                from = item->GetFrom();
            if (item->GetTo() > to)
                to = item->GetTo();
        }
    }
    const CString& format = GetAppProfile().m_strDateTimeFmtShort;
    CString subject;
    subject.Format("%s %s %s", static_cast<LPCTSTR>(first), static_cast<LPCTSTR>(from.Format(format)),
                   static_cast<LPCTSTR>(to.Format(format)));
    return subject;
}

BOOL SendReportEmailSMTP(const CReportEmailSource& report, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    const CReptSchedule& schedule = report.GetReptSchedule();
    if (!HasRecipient(schedule)) {
        mailsend::ReportSmtp(mailtext::kBadRecipient, bInteractive);
        return FALSE;
    }
    mailsend::MailContent content;
    content.strAddress = schedule.GetEmailAddress();
    content.strSubject = schedule.GetSubject().IsEmpty() ? MakeAutoReportSubject(report) : schedule.GetSubject();
    content.strBody = kSmtpBody;
    content.strAttachment = lpszOutputPath != nullptr ? lpszOutputPath : "";
    return mailsend::SendContentSMTP(content, bInteractive);
}

BOOL SendReportEmailMAPI(const CReportEmailSource& report, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    mailsend::MailContent content;
    content.strAddress = report.GetReptSchedule().GetEmailAddress();
    // The composer always gets the generated subject; in an interactive
    // send the user writes the text in the composer.
    content.strSubject = MakeAutoReportSubject(report);
    content.strBody = bInteractive ? "" : kAutomaticDesktopBody;
    content.strAttachment = lpszOutputPath != nullptr ? lpszOutputPath : "";
    return mailsend::SendContentDesktop(content, bInteractive);
}

BOOL SendReportEmail(const CReportEmailSource& report, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    if (GetAppProfile().m_nEmailProtocol != mailsend::kProtocolSMTP)
        return SendReportEmailMAPI(report, lpszOutputPath, bInteractive);
    for (int nAttempt = 0; nAttempt < kReportEmailAttempts; ++nAttempt) {
        if (SendReportEmailSMTP(report, lpszOutputPath, bInteractive))
            return TRUE;
        if (nAttempt + 1 < kReportEmailAttempts) {
            GetDebugObj().DiagPrintf("Fail sending email.  Retry %d.\r\n", nAttempt);
            PauseBetweenAttempts();
        }
    }
    GetDebugObj().DiagLine("Fail to send email.  Abort!");
    return FALSE;
}

void SetReportEmailPause(ReportEmailPause pause)
{
    Pause() = std::move(pause);
}
