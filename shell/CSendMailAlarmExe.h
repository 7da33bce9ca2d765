#pragma once
// Sends an alarm's message by e-mail (action type 11) or SMS (type 15),
// once per activation; it keeps no alarms. The subject is "ALERT" for an
// alert, else "ALARM".

#include "shell/CBaseAlarmExe.h"

#include "platform/afx/CString.h"

class CMyStringArray;

class CSendMailAlarmExe : public CBaseAlarmExe {
public:
    CSendMailAlarmExe();

    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    BOOL Deactivate(CAlarmObj*) override { return TRUE; }

    // The text to every address (blank ones after the first are left out),
    // through the program's mail service, reporting to the log and the
    // diagnostic output.
    BOOL ActivateEmail(const CMyStringArray& addresses, const CString& text, const CString& subject);
    // The text to every number through the SMS gateway; a number of ten
    // digits among punctuation goes as "1" and its digits.
    BOOL ActivateSMS(const CMyStringArray& numbers, const CString& text, const CString& subject);

    // The recipient list of ActivateEmail (";" between) and ActivateSMS
    // (",", numbers normalised).
    static CString JoinEmailAddresses(const CMyStringArray& addresses);
    static CString JoinSMSNumbers(const CMyStringArray& numbers);
    static CString NormaliseSMSNumber(const CString& number);
};
