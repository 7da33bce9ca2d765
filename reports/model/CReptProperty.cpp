#include "reports/model/CReptProperty.h"

#include "reports/model/ReptRecordArchive.h"

#include "datasrc/ScheduleClock.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptProperty, CObject, 1)

using reptrecord::Change;

namespace {

constexpr __time64_t kSecondsPerDay = 86400;

// Local calendar fields of a time; the constructor below normalises fields
// out of range (31 February is 3 March) as the C library does.
struct LocalTimeFields {
    int year, month, day, hour, minute, second;
};

LocalTimeFields GetLocalTimeFields(CTime time)
{
    return {time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond()};
}

CTime MakeLocalTime(const LocalTimeFields& f) { return CTime(f.year, f.month, f.day, f.hour, f.minute, f.second); }

// The same local day and time of day one calendar month earlier.
CTime OneMonthEarlier(CTime time)
{
    LocalTimeFields f = GetLocalTimeFields(time);
    if (--f.month < 1) {
        f.month = 12;
        --f.year;
    }
    return MakeLocalTime(f);
}

} // namespace

CReptProperty::CReptProperty()
{
    const CAppProfile& profile = GetAppProfile();
    const CTime now = GetScheduleTime();
    m_RefTime = now;
    m_From = now;
    m_To = now;
    m_nTimeLimitMode = profile.m_nTimeLimitMode;
    if (profile.m_bEPATE) {
        m_nTimeLimitType = kTimeLimitDay;
        m_bIncludeData = TRUE;
        m_nTimeLimitMode = kModeFixed;
    }
}

CReptProperty::CReptProperty(const CReptProperty& other) : CObject()
{
    CopyReportFields(other);
}

CReptProperty& CReptProperty::operator=(const CReptProperty& other)
{
    CopyReportFields(other);
    return *this;
}

void CReptProperty::CopyAllFields(const CReptProperty& other)
{
    CopyReportFields(other);
    m_bContinueFromLast = other.m_bContinueFromLast;
    m_nLastReportTime = other.m_nLastReportTime;
}

void CReptProperty::CopyReportFields(const CReptProperty& other)
{
    m_nTimeLimitType = other.m_nTimeLimitType;
    m_RefTime = other.m_RefTime;
    m_From = other.m_From;
    m_To = other.m_To;
    m_nFilterType = other.m_nFilterType;
    m_bFilterInvert = other.m_bFilterInvert;
    m_dUpperBound = other.m_dUpperBound;
    m_dLowerBound = other.m_dLowerBound;
    m_bIncludeGraph = other.m_bIncludeGraph;
    m_bIncludeData = other.m_bIncludeData;
    m_bIncludeStat = other.m_bIncludeStat;
    m_bIncludeSummary = other.m_bIncludeSummary;
    m_bShowFieldNote = other.m_bShowFieldNote;
    m_nTimeLimitMode = other.m_nTimeLimitMode;
    m_bDescending = other.m_bDescending;
}

void CReptProperty::ApplyTimeLimit(time_t tData)
{
    switch (m_nTimeLimitMode) {
    case kModeCurrent:
        m_RefTime = GetScheduleTime();
        break;
    case kModePrevious:
        ApplyPreviousLimit();
        break;
    case kModeInterval:
    case kModeDataInterval:
        m_RefTime = GetScheduleTime();
        if (m_nTimeLimitMode == kModeDataInterval && tData != 0)
            m_RefTime = CTime(static_cast<__time64_t>(tData));
        ApplyIntervalLimit();
        break;
    default:
        break;
    }
}

// The reference time moves into the previous day, month or year; the
// window's From and To stay.
void CReptProperty::ApplyPreviousLimit()
{
    const CTime now = GetScheduleTime();
    m_RefTime = now;
    switch (m_nTimeLimitType) {
    case kTimeLimitDay:
        m_RefTime = now - CTimeSpan(kSecondsPerDay);
        break;
    case kTimeLimitMonth:
        m_RefTime = now.GetMonth() == 1 ? CTime(now.GetYear() - 1, 12, 1, 0, 0, 0)
                                        : CTime(now.GetYear(), now.GetMonth() - 1, 1, 0, 0, 0);
        break;
    case kTimeLimitYear:
        m_RefTime = CTime(now.GetYear() - 1, 1, 1, 0, 0, 0);
        break;
    default:
        break;
    }
}

// The window ends at the reference time and spans the type's interval.
void CReptProperty::ApplyIntervalLimit()
{
    const CTime ref = m_RefTime;
    switch (m_nTimeLimitType) {
    case kTimeLimitDay:
        m_From = ref - CTimeSpan(kSecondsPerDay);
        m_To = ref;
        break;
    case kTimeLimitMonth:
        m_From = OneMonthEarlier(ref);
        m_To = ref;
        break;
    case kTimeLimitYear: {
        LocalTimeFields f = GetLocalTimeFields(ref);
        --f.year;
        m_From = MakeLocalTime(f);
        m_To = ref;
        break;
    }
    case kTimeLimitCustom: {
        const CTimeSpan span = m_To - m_From;
        const CTimeSpan offset(GetAppProfile().m_nCustReptOffsetSec);
        m_From = ref - span + offset;
        m_To = ref + offset;
        break;
    }
    default:
        break;
    }
}

BOOL CReptProperty::PassFilter(double dValue) const
{
    BOOL bPass = FALSE;
    switch (m_nFilterType) {
    case kFilterAll:
        bPass = TRUE;
        break;
    case kFilterBelow:
        bPass = dValue <= m_dUpperBound;
        break;
    case kFilterAbove:
        bPass = dValue >= m_dLowerBound;
        break;
    case kFilterBetween:
        bPass = m_dLowerBound <= dValue && dValue <= m_dUpperBound;
        break;
    default:
        break;
    }
    return m_bFilterInvert ? !bPass : bPass;
}

void CReptProperty::SetTimeLimitType(int nType) { Change(m_nTimeLimitType, nType); }
void CReptProperty::SetRefTime(CTime time) { Change(m_RefTime, time); }
void CReptProperty::SetFrom(CTime time) { Change(m_From, time); }
void CReptProperty::SetTo(CTime time) { Change(m_To, time); }
void CReptProperty::SetFilterType(int nType) { Change(m_nFilterType, nType); }
void CReptProperty::SetFilterInvert(BOOL bInvert) { Change(m_bFilterInvert, bInvert); }
void CReptProperty::SetUpperBound(double dValue) { Change(m_dUpperBound, dValue); }
void CReptProperty::SetLowerBound(double dValue) { Change(m_dLowerBound, dValue); }
void CReptProperty::SetIncludeGraph(BOOL bInclude) { Change(m_bIncludeGraph, bInclude); }
void CReptProperty::SetIncludeData(BOOL bInclude) { Change(m_bIncludeData, bInclude); }
void CReptProperty::SetIncludeStat(BOOL bInclude) { Change(m_bIncludeStat, bInclude); }
void CReptProperty::SetIncludeSummary(BOOL bInclude) { Change(m_bIncludeSummary, bInclude); }
void CReptProperty::SetShowFieldNote(BOOL bShow) { Change(m_bShowFieldNote, bShow); }
void CReptProperty::SetTimeLimitMode(int nMode) { Change(m_nTimeLimitMode, nMode); }
void CReptProperty::SetDescending(BOOL bDescending) { Change(m_bDescending, bDescending); }
void CReptProperty::SetContinueFromLast(BOOL bContinue) { Change(m_bContinueFromLast, bContinue); }
void CReptProperty::SetLastReportTime(int nTime) { Change(m_nLastReportTime, nTime); }

void CReptProperty::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_nTimeLimitType << m_RefTime << m_From << m_To;
    ar << m_nFilterType << m_bFilterInvert << m_dUpperBound << m_dLowerBound;
    ar << m_bIncludeGraph << m_bIncludeData << m_bIncludeStat;
    ar << m_nTimeLimitMode << m_bIncludeSummary << m_bShowFieldNote << m_bDescending;
    ar << m_bContinueFromLast << m_nLastReportTime;
}

// Read into a copy, so that a short record leaves this property as it was.
void CReptProperty::Load(CArchive& ar)
{
    CReptProperty loaded(*this);
    loaded.CopyAllFields(*this);
    int nVersion = 0;
    ar >> nVersion >> loaded.m_nTimeLimitType >> loaded.m_RefTime >> loaded.m_From >> loaded.m_To;
    ar >> loaded.m_nFilterType >> loaded.m_bFilterInvert >> loaded.m_dUpperBound >> loaded.m_dLowerBound;
    ar >> loaded.m_bIncludeGraph >> loaded.m_bIncludeData >> loaded.m_bIncludeStat;
    loaded.m_nTimeLimitMode = kModeCurrent;
    if (nVersion >= 2)
        ar >> loaded.m_nTimeLimitMode;
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_bResetTimeLimitMode)
        loaded.m_nTimeLimitMode = profile.m_nTimeLimitMode;
    if (profile.m_bEPATE)
        loaded.m_nTimeLimitMode = kModeFixed;
    loaded.ApplyTimeLimit(0);

    loaded.m_bIncludeSummary = FALSE;
    if (nVersion >= 3)
        ar >> loaded.m_bIncludeSummary;
    loaded.m_bShowFieldNote = TRUE;
    if (nVersion >= 4)
        ar >> loaded.m_bShowFieldNote;
    if (nVersion >= 5)
        ar >> loaded.m_bDescending;
    if (nVersion >= 6)
        ar >> loaded.m_bContinueFromLast >> loaded.m_nLastReportTime;
    CopyAllFields(loaded);
}
