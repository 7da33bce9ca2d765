#include "alarms/AlarmReport.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"

#include "platform/afx/AtomicReplace.h"

#include <array>

namespace alarmreport {

constexpr std::array<const char*, 3> kReportAlarmTypes = {"Low threshold", "High threshold", "Data flag"};
constexpr std::array<const char*, 2> kReportCategories = {"Alarm", "Alert"};
constexpr std::array<const char*, 5> kReportFlagNames = {"Empty Flag", "Invalid Flag", "Error Flag", "Delete Flag",
                                                   "No sensor communication Flag"};
constexpr std::array<const char*, CAlarmAct::kTypeCount> kReportActionNames = {
    "None",         "Flash message",  "Sound speaker",          "Play wave file",          "Announce alarm",
    "Dial pager",   "Dial voice phone", "Raise DTR",            "Raise RTS",               "Raise LPT",
    "Modbus relay", "Send Email",     "Change sample interval", "Change log interval",     "Create file",
    "Send SMS message", "Trigger sampler", "High Pulse Pelk DIO once", "High Pulse Pelk DIO multiple"};

const CString kReportDeviceRule('=', 68);
const CString kReportAlarmRule('-', 68);

template <std::size_t N>
const char* NameOf(const std::array<const char*, N>& names, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(N) ? names[static_cast<std::size_t>(nIndex)] : nullptr;
}

bool HasMessageAction(const CAlarmObj& alarm)
{
    for (int i = 0; i < alarm.GetActionCount(); ++i) {
        const CAlarmAct* pAct = alarm.GetAction(i);
        if (pAct != nullptr && (pAct->GetType() == CAlarmAct::kSendEmail || pAct->GetType() == CAlarmAct::kSendSMS))
            return true;
    }
    return false;
}

CString FormatCondition(const CAlarmObj& alarm)
{
    const CAlarmCond& cond = alarm.GetCond();
    const int nPrecision = alarm.GetPrecision();
    CString text = "\r\nAlarm Condition:\r\n";
    if (alarm.GetCondType() == CAlarmObj::kDataFlag) {
        if (const char* flag = NameOf(kReportFlagNames, cond.GetFlagIndex()))
            text.AppendFormat("\tDataFlag      : %s\r\n", flag);
        else
            text.AppendFormat("Bad data flag number: %d\r\n", cond.GetFlagIndex());
    }
    if (alarm.GetCondType() == CAlarmObj::kLowThreshold || alarm.GetCondType() == CAlarmObj::kHighThreshold) {
        text.AppendFormat("\tSetpoint        : %1.*f\r\n", nPrecision, cond.GetSetValue1());
        text.AppendFormat("\tResetpoint      : %1.*f\r\n", nPrecision, cond.GetResetValue());
    }
    if (cond.IsRangeCond()) {
        text.AppendFormat("\tRange Condition : %s\r\n", "YES");
        text.AppendFormat("\tSetpoint2       : %1.*f\r\n", nPrecision, cond.GetSetValue2());
    }
    return text;
}

CString FormatAction(const CAlarmAct* pAct, int nIndex)
{
    if (pAct == nullptr)
        return "\tNULL alarmObj\r\n";
    if (pAct->GetType() == CAlarmAct::kNone)
        return CString();
    CString text;
    text.Format("\r\nAlarm Action %d:\r\n", nIndex);
    if (const char* name = NameOf(kReportActionNames, pAct->GetType()))
        text.AppendFormat("\tAction          : %s\r\n", name);
    else
        text.AppendFormat("\tBad alarm action: %d\r\n", pAct->GetType());
    text.AppendFormat("\tDescription     : %s\r\n", pAct->Describe());
    const bool bEmail = pAct->GetType() == CAlarmAct::kSendEmail;
    if (!bEmail && pAct->GetType() != CAlarmAct::kSendSMS)
        return text;
    const CMyStringArray& addresses = pAct->GetAddresses();
    for (int i = 0; i < addresses.GetSize(); ++i) {
        if (bEmail)
            text.AppendFormat("\tEmail Address %2d: %s\r\n", i, addresses.GetAt(i));
        else
            text.AppendFormat("\tPhone Number %2d : %s\r\n", i, addresses.GetAt(i));
    }
    text.AppendFormat("\tMessage         : %s\r\n", pAct->GetMessage());
    return text;
}

CString FormatDevice(const CBaseDataSrc& dataSrc)
{
    CString text = "\r\n" + kReportDeviceRule + "\r\n";
    text.AppendFormat("Alarm settings for device %s - %s\r\n", dataSrc.GetNameWithID(),
                      dataSrc.IsEnabled() ? "ENABLE" : "DISABLE");
    text += kReportDeviceRule + "\r\n";
    bool bAnyBlock = false;
    for (int p = 0; p < dataSrc.GetParmObjCount(); ++p) {
        const CParmObj* pParm = dataSrc.GetParmObj(p);
        const CAlarmObjArray* pAlarms = GetParmAlarms(pParm);
        for (int a = 0; pAlarms != nullptr && a < pAlarms->GetSize(); ++a) {
            const CAlarmObj* pAlarm = pAlarms->GetAt(a);
            if (pAlarm == nullptr) {
                text += "NULL alarmObj";
                continue;
            }
            if (!HasMessageAction(*pAlarm))
                continue;
            text += FormatAlarmBlock(*pAlarm, *pParm) + kReportAlarmRule + "\r\n";
            bAnyBlock = true;
        }
    }
    if (!bAnyBlock)
        text += "\tNO Alarm defined.\r\n";
    return text + "\r\n";
}

} // namespace alarmreport

using namespace alarmreport;

CAlarmObjArray* GetParmAlarms(const CParmObj* pParm)
{
    CParmData* pData = pParm != nullptr ? pParm->GetParmData() : nullptr;
    return pData != nullptr ? dynamic_cast<CAlarmObjArray*>(pData->GetAlarmList()) : nullptr;
}

LPCTSTR GetAlarmTypeName(int nCondType) { return NameOf(kReportAlarmTypes, nCondType); }

LPCTSTR GetAlarmCategoryName(int nCategory) { return NameOf(kReportCategories, nCategory); }

CString MakeAlarmReportPath(const CString& projectPath)
{
    const int nDot = projectPath.ReverseFind('.');
    return (nDot > 0 ? projectPath.Left(nDot) : projectPath) + "_alarm.txt";
}

CString FormatAlarmBlock(const CAlarmObj& alarm, const CParmObj& parm)
{
    CString text;
    text.Format("Current  : %s\r\n\r\n", alarm.IsActive() ? "SET" : "CLEAR");
    text.AppendFormat("Device   : %s\r\n", alarm.GetDeviceName());
    text.AppendFormat("Parameter: %s - %s\r\n", alarm.GetParmName(), parm.IsEnabled() ? "ENABLE" : "DISABLE");
    text.AppendFormat("Enable   : %s\r\n", alarm.IsEnabled() ? "YES" : "NO");
    if (const char* type = GetAlarmTypeName(alarm.GetCondType()))
        text.AppendFormat("Type     : %s\r\n", type);
    else
        text.AppendFormat("Bad alarm type: %d\r\n", alarm.GetCondType());
    if (const char* category = GetAlarmCategoryName(alarm.GetCategory()))
        text.AppendFormat("Category : %s\r\n", category);
    else
        text.AppendFormat("Bad alarm category: %d\r\n", alarm.GetCategory());
    text.AppendFormat("Count    : %d\r\n", alarm.GetCount());
    text.AppendFormat("Precision: %d\r\n", alarm.GetPrecision());
    text += FormatCondition(alarm);
    for (int i = 0; i < alarm.GetActionCount(); ++i)
        text += FormatAction(alarm.GetAction(i), i);
    return text;
}

CString FormatAlarmReport(const CString& projectTitle, const std::vector<CBaseDataSrc*>& dataSrcs, const CTime& now)
{
    CString text;
    text.Format("Quorix Alarm for project '%s'\r\n", projectTitle);
    text.AppendFormat("Generated %s\r\n\r\n", now.Format("%x %X"));
    for (const CBaseDataSrc* pDataSrc : dataSrcs) {
        if (pDataSrc != nullptr && !pDataSrc->IsDeleted())
            text += FormatDevice(*pDataSrc);
    }
    return text;
}

BOOL WriteAlarmReport(const CString& path, const CString& text)
{
    // Written beside and renamed over the old report, which a failed write
    // leaves as it was.
    return ReplaceFileContent(path.GetString(), std::string_view(text.GetString(), text.GetLength())) ? TRUE : FALSE;
}
