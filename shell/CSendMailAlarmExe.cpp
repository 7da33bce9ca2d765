#include "shell/CSendMailAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CDebugObj.h"
#include "core/CMyArrays.h"
#include "services/EmailSending.h"
#include "services/SendSMSHttpRequest.h"
#include "shell/CFlashMsgAlarmExe.h"

#include <cctype>

namespace {

constexpr int kUSNumberDigits = 10;

// The first entry, then every later non-empty one, each after the
// separator.
CString JoinList(const CMyStringArray& items, LPCTSTR separator, CString (*transform)(const CString&))
{
    if (items.GetSize() == 0)
        return CString();
    CString list = transform(items[0]);
    for (int i = 1; i < items.GetSize(); ++i) {
        const CString item = transform(items[i]);
        if (!item.IsEmpty())
            list += separator + item;
    }
    return list;
}

CString Same(const CString& text)
{
    return text;
}

} // namespace

CSendMailAlarmExe::CSendMailAlarmExe()
{
    SetAvailable(IsEmailAvailable());
}

BOOL CSendMailAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* /*pDoc*/)
{
    CDebugObj& diag = GetDebugObj();
    diag.DiagLine("Activate EMAIL/SMS alarm.");
    CAlarmAct* pMail = pAction;
    if (pMail == nullptr && pAlarm != nullptr) {
        pMail = pAlarm->FindAction(CAlarmAct::kSendEmail);
        if (pMail == nullptr)
            pMail = pAlarm->FindAction(CAlarmAct::kSendSMS);
    }
    if (pMail == nullptr || pAlarm == nullptr) {
        diag.DiagLine("Invalid 'SENDEMAIL/SENDSMSMSG' alarm action.");
        return FALSE;
    }
    if (pMail->GetMessage().IsEmpty() || pMail->GetAddresses().GetSize() == 0) {
        diag.DiagLine("Empty email msg or email address.");
        return FALSE;
    }
    const CString text = CFlashMsgAlarmExe::BuildMessageText(pMail->GetMessage(), *pAlarm);
    diag.DiagLine(text);
    const CString subject = pAlarm->GetCategory() == CAlarmObj::kAlert ? "ALERT" : "ALARM";
    if (pMail->GetType() == CAlarmAct::kSendEmail) {
        diag.DiagLine("Calling ActivateEmail()...");
        return ActivateEmail(pMail->GetAddresses(), text, subject);
    }
    diag.DiagLine("Calling ActivateSMS()...");
    return ActivateSMS(pMail->GetAddresses(), text, subject);
}

CString CSendMailAlarmExe::JoinEmailAddresses(const CMyStringArray& addresses)
{
    return JoinList(addresses, ";", Same);
}

CString CSendMailAlarmExe::NormaliseSMSNumber(const CString& number)
{
    CString digits;
    for (int i = 0; i < number.GetLength(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(number[i])))
            digits += number[i];
    }
    return digits.GetLength() == kUSNumberDigits ? "1" + digits : number;
}

CString CSendMailAlarmExe::JoinSMSNumbers(const CMyStringArray& numbers)
{
    return JoinList(numbers, ",", NormaliseSMSNumber);
}

BOOL CSendMailAlarmExe::ActivateEmail(const CMyStringArray& addresses, const CString& text, const CString& subject)
{
    CDebugObj& diag = GetDebugObj();
    if (text.IsEmpty() || addresses.GetSize() == 0) {
        diag.DiagLine("Error: NOT empty message or email address.");
        return FALSE;
    }
    const CString list = JoinEmailAddresses(addresses);
    if (list.IsEmpty()) {
        diag.DiagLine("Blank email address.");
        return FALSE;
    }
    diag.DiagLine("Sending email alarm...");
    const BOOL bSent = SendEmail(list, subject, text, FALSE, nullptr);
    if (!bSent)
        diag.DiagLine("Fail sending email alarm.");
    diag.DiagLine("Done Sending email alarm.");
    return bSent;
}

BOOL CSendMailAlarmExe::ActivateSMS(const CMyStringArray& numbers, const CString& text, const CString& /*subject*/)
{
    if (!IsAvailable() || text.IsEmpty() || numbers.GetSize() == 0)
        return FALSE;
    const CString list = JoinSMSNumbers(numbers);
    CDebugObj& diag = GetDebugObj();
    if (list.IsEmpty()) {
        diag.DiagLine("Blank SMS phone number.");
        return FALSE;
    }
    const BOOL bSent = SendSMSHttpRequest(list, text);
    if (!bSent)
        diag.DiagLine("Fail sending SMS alarm.");
    return bSent;
}
