#include "alarms/AlarmContacts.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"

namespace alarmcontacts {

bool IsMessageAction(int nType) { return nType == CAlarmAct::kSendEmail || nType == CAlarmAct::kSendSMS; }

bool IsSameAddress(CString entry, const CString& address)
{
    entry.Trim();
    return entry.CompareNoCase(address) == 0;
}

} // namespace alarmcontacts

using namespace alarmcontacts;

BOOL CAlarmContactFilter::Matches(const CAlarmAct& act) const
{
    return (act.GetType() == CAlarmAct::kSendEmail && bEmail) || (act.GetType() == CAlarmAct::kSendSMS && bSMS);
}

BOOL CAlarmContactFilter::Lists(const CAlarmObj& alarm) const { return FirstMatch(alarm) != nullptr; }

CAlarmAct* CAlarmContactFilter::FirstMatch(const CAlarmObj& alarm) const
{
    for (int i = 0; i < alarm.GetActionCount(); ++i) {
        CAlarmAct* pAct = alarm.GetAction(i);
        if (pAct != nullptr && Matches(*pAct))
            return pAct;
    }
    return nullptr;
}

std::vector<CString> SplitAddressLines(const CString& text, bool bTrimLines)
{
    CString whole = text;
    whole.Trim();
    std::vector<CString> lines;
    int nStart = 0;
    while (nStart <= whole.GetLength()) {
        int nEnd = whole.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = whole.GetLength();
        CString line = whole.Mid(nStart, nEnd - nStart);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        if (bTrimLines)
            line.Trim();
        if (!line.IsEmpty())
            lines.push_back(line);
        nStart = nEnd + 1;
    }
    return lines;
}

BOOL AddAlarmAddress(CAlarmObj& alarm, const CString& address, const CAlarmContactFilter& filter)
{
    CAlarmAct* pAct = filter.FirstMatch(alarm);
    if (pAct == nullptr)
        return FALSE;
    CMyStringArray& addresses = pAct->GetAddresses();
    for (int i = addresses.GetSize() - 1; i >= 0; --i) {
        if (IsSameAddress(addresses.GetAt(i), address))
            return TRUE;
    }
    addresses.Add(address);
    return TRUE;
}

BOOL DeleteAlarmAddress(CAlarmObj& alarm, const CString& address, const CAlarmContactFilter& filter)
{
    CAlarmAct* pAct = filter.FirstMatch(alarm);
    if (pAct == nullptr)
        return FALSE;
    CMyStringArray& addresses = pAct->GetAddresses();
    for (int i = addresses.GetSize() - 1; i >= 0; --i) {
        if (IsSameAddress(addresses.GetAt(i), address))
            addresses.RemoveAt(i);
    }
    return TRUE;
}

BOOL ReplaceAlarmAddresses(CAlarmObj& alarm, const std::vector<CString>& addresses)
{
    for (int i = 0; i < alarm.GetActionCount(); ++i) {
        CAlarmAct* pAct = alarm.GetAction(i);
        if (pAct == nullptr || !IsMessageAction(pAct->GetType()))
            continue;
        CMyStringArray& list = pAct->GetAddresses();
        list.RemoveAll();
        for (const CString& address : addresses)
            list.Add(address);
        return TRUE;
    }
    return FALSE;
}

CString JoinAlarmAddresses(const CAlarmObj& alarm, const CAlarmContactFilter& filter)
{
    CString text;
    for (int i = 0; i < alarm.GetActionCount(); ++i) {
        const CAlarmAct* pAct = alarm.GetAction(i);
        if (pAct == nullptr || !filter.Matches(*pAct))
            continue;
        const CMyStringArray& addresses = pAct->GetAddresses();
        for (int j = 0; j < addresses.GetSize(); ++j)
            text += addresses.GetAt(j) + "\r\n";
    }
    return text;
}
