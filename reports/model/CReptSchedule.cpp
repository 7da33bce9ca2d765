#include "reports/model/CReptSchedule.h"

#include "reports/model/ReptRecordArchive.h"

#include "datasrc/CScheduler.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptSchedule, CObject, 1)

using reptrecord::Change;

namespace {

// First version whose file holds the schedule, the page properties and the
// index page fields in place of the old schedule.
constexpr int kFirstCurrentScheduleVersion = 4;

// An automatic report is due only once the user has chosen days and times:
// fixed times of day, none set, on no day.
void ResetToNoReport(CInterrogateSch& schedule)
{
    schedule.Copy(CInterrogateSch());
    schedule.GetDailySch().SetMode(CDailySch::kModeFixedTimes);
    schedule.GetDailySch().SetAllDayMarks(0);
}

} // namespace

CReptSchedule::CReptSchedule()
{
    const CQuietStateChanges constructing;
    ResetToNoReport(m_Schedule);
    const CAppProfile& profile = GetAppProfile();
    m_bCreateIndexPage = profile.m_bCreateHTMLIndexPage;
    m_strIndexPageName = profile.m_strHTMLIndexPage;
}

void CReptSchedule::CopyFrom(const CReptSchedule& other)
{
    m_nDestination = other.m_nDestination;
    m_strEmailAddress = other.m_strEmailAddress;
    m_strSubject = other.m_strSubject;
    m_strURL = other.m_strURL;
    m_strLogin = other.m_strLogin;
    m_strPassword = other.m_strPassword;
    m_Schedule.Copy(other.m_Schedule);
    m_nOutputFormat = other.m_nOutputFormat;
    m_bUseFixedFileName = other.m_bUseFixedFileName;
    m_strFixedFileName = other.m_strFixedFileName;
    m_PDFProp = other.m_PDFProp;
    m_bCreateIndexPage = other.m_bCreateIndexPage;
    m_strIndexPageName = other.m_strIndexPageName;
    m_strFolder = other.m_strFolder;
}

void CReptSchedule::SetDestination(int nDestination) { Change(m_nDestination, nDestination); }
void CReptSchedule::SetEmailAddress(const CString& address) { Change(m_strEmailAddress, address); }
void CReptSchedule::SetSubject(const CString& subject) { Change(m_strSubject, subject); }
void CReptSchedule::SetURL(const CString& url) { Change(m_strURL, url); }
void CReptSchedule::SetLogin(const CString& login) { Change(m_strLogin, login); }
void CReptSchedule::SetPassword(const CString& password) { Change(m_strPassword, password); }
void CReptSchedule::SetOutputFormat(int nFormat) { Change(m_nOutputFormat, nFormat); }
void CReptSchedule::SetUseFixedFileName(BOOL bUse) { Change(m_bUseFixedFileName, bUse); }
void CReptSchedule::SetFixedFileName(const CString& name) { Change(m_strFixedFileName, name); }
void CReptSchedule::SetCreateIndexPage(BOOL bCreate) { Change(m_bCreateIndexPage, bCreate); }
void CReptSchedule::SetIndexPageName(const CString& name) { Change(m_strIndexPageName, name); }
void CReptSchedule::SetFolder(const CString& folder) { Change(m_strFolder, folder); }

void CReptSchedule::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version;
    m_Schedule.Serialize(ar);
    m_PDFProp.Serialize(ar);
    ar << m_bCreateIndexPage << m_strIndexPageName;
    ar << m_nDestination;
    ar << m_strEmailAddress << m_strURL << m_strLogin << m_strPassword;
    ar << m_nOutputFormat;
    ar << m_bUseFixedFileName << m_strFixedFileName << m_strFolder;
    ar << m_strSubject;
}

// Read into a copy, so that a short record leaves this schedule as it was.
void CReptSchedule::Load(CArchive& ar)
{
    const CQuietStateChanges reading;
    CReptSchedule loaded;
    loaded.CopyFrom(*this);
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion >= kFirstCurrentScheduleVersion) {
        loaded.m_Schedule.Serialize(ar);
        loaded.m_PDFProp.Serialize(ar);
        ar >> loaded.m_bCreateIndexPage >> loaded.m_strIndexPageName;
    } else {
        loaded.LoadOldSchedule(ar);
    }
    ar >> loaded.m_nDestination;
    ar >> loaded.m_strEmailAddress >> loaded.m_strURL >> loaded.m_strLogin >> loaded.m_strPassword;
    if (nVersion >= 2)
        ar >> loaded.m_nOutputFormat;
    if (nVersion >= 3)
        ar >> loaded.m_bUseFixedFileName >> loaded.m_strFixedFileName;
    if (nVersion >= 5)
        ar >> loaded.m_strFolder;
    if (nVersion >= 6)
        ar >> loaded.m_strSubject;
    CopyFrom(loaded);
}

// Older files name a daily or weekly report time; it becomes the first
// fixed time of day on every day or on the stored weekday (1 Sunday to 7
// Saturday; any other weekday marks none). The timer record that followed
// is read past.
void CReptSchedule::LoadOldSchedule(CArchive& ar)
{
    int nRepeatKind = 0;
    int nWeekday = 0;
    DWORD dwTimeOfDay = 0;
    ar >> nRepeatKind >> nWeekday >> dwTimeOfDay;
    CScheduler oldTimer;
    oldTimer.Serialize(ar);

    ResetToNoReport(m_Schedule);
    CDailySch& daily = m_Schedule.GetDailySch();
    if (nRepeatKind == kOldRepeatDaily)
        daily.SetAllDayMarks(1);
    else if (nRepeatKind == kOldRepeatWeekly && nWeekday >= 1 && nWeekday <= CDailySch::kDayCount)
        daily.SetDayMark(nWeekday - 1, 1);
    if (nRepeatKind == kOldRepeatDaily || nRepeatKind == kOldRepeatWeekly) {
        const CTime time(static_cast<__time64_t>(dwTimeOfDay));
        daily.SetTime(0, time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond());
    }
}
