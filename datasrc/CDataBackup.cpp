#include "datasrc/CDataBackup.h"

#include "datasrc/ScheduleClock.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CDataBackup, CObject, 1)

CDataBackup::CDataBackup()
{
    const CTime now = GetScheduleTime();
    m_schedule.SetSchedule(CScheduler::kKindIntervalFromStart, kDefaultReminderSeconds);
    m_schedule.SetStartTime(CScheduler::CalcFirstLogTimeAt(now, 0)); // today's midnight
    m_schedule.CalcNextTimeAt(now, 0);
}

void CDataBackup::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_nDataScope << m_strBackupFolder;
    m_schedule.Serialize(ar);
}

// The schedule comes last and loads all or nothing itself, so the fields
// before it are taken only once it has loaded: a refused or short record
// leaves the settings as they were.
void CDataBackup::Load(CArchive& ar)
{
    // The record's version is read and not tested: every version has the
    // same layout.
    int nVersion = 0;
    ar >> nVersion;
    int nDataScope = 0;
    CString folder;
    ar >> nDataScope >> folder;
    m_schedule.Serialize(ar);
    m_nDataScope = nDataScope;
    m_strBackupFolder = folder;
}
