#include "datasrc/CDataBackup.h"

#include "datasrc/BackupWindows.h"
#include "datasrc/CBackupContext.h"
#include "datasrc/ScheduleClock.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CDataBackup, CObject, 1)

namespace {

constexpr const char* kReminder = "Backup reminder.";

} // namespace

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

void CDataBackup::SetSchedule(int nKind, int nValue)
{
    const CTime now = GetScheduleTime();
    m_schedule.SetSchedule(nKind, nValue);
    m_schedule.SetStartTime(now);
    m_schedule.CalcNextTimeAt(now, 0);
}

BOOL CDataBackup::DoBackup(LPCTSTR projectPath, CBackupMessageWindow* pMsgWindow, BOOL bOnDemand, BOOL bMsgBox)
{
    if (bOnDemand)
        return DoDemandBackup(projectPath, pMsgWindow, bMsgBox);
    return DoScheduledBackup(projectPath, pMsgWindow);
}

BOOL CDataBackup::DoDemandBackup(LPCTSTR projectPath, CBackupMessageWindow* pMsgWindow, BOOL bMsgBox)
{
    const CTime now = GetScheduleTime();
    if (pMsgWindow != nullptr)
        pMsgWindow->ShowText("", FALSE);
    const BOOL bOk = BackupRun(m_strBackupFolder, projectPath, m_nDataScope, now, pMsgWindow, bMsgBox);
    if (pMsgWindow != nullptr)
        pMsgWindow->Hide();
    if (bOk && m_schedule.GetKind() == CScheduler::kKindIntervalFromStart) {
        m_schedule.SetStartTime(now);
        m_schedule.CalcNextTimeAt(now, 0);
    }
    GetLogFile().Log(bOk ? "Demand Backup successful." : "Demand Backup fail.");
    if (bMsgBox) {
        if (bOk)
            GetShellServices().MessageBox("Backup successful.", MB_OK | MB_ICONINFORMATION);
        else
            GetShellServices().MessageBox("Backup fail!", MB_OK | MB_ICONEXCLAMATION);
    }
    return bOk;
}

BOOL CDataBackup::DoScheduledBackup(LPCTSTR projectPath, CBackupMessageWindow* pMsgWindow)
{
    const CTime now = GetScheduleTime();
    if (!m_bReady || m_schedule.GetKind() == CScheduler::kKindOff || !m_schedule.IsDue(now))
        return FALSE;
    const CTime scheduled = m_schedule.GetNextTime();
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("==================Sche Backup at %s\n", scheduled.Format("%x %X").GetString());
    debug.DiagPrintf("==================Actual Backup at %s\n", now.Format("%x %X").GetString());
    if (pMsgWindow != nullptr)
        pMsgWindow->ShowText("", FALSE);

    BOOL bOk = TRUE;
    const int nKind = m_schedule.GetKind();
    if (nKind == CScheduler::kKindIntervalFromStart) {
        debug.StatusText(kReminder);
        GetLogFile().Log("Scheduled remind backup.");
        if (pMsgWindow != nullptr)
            pMsgWindow->ShowNotice(kReminder); // stays up until the user has seen it
    } else {
        bOk = BackupRun(m_strBackupFolder, projectPath, m_nDataScope, scheduled, pMsgWindow, FALSE);
        if (pMsgWindow != nullptr)
            pMsgWindow->Hide();
        if (nKind == CScheduler::kKindOnTheClock)
            debug.DiagLine(bOk ? "Backup successful." : "Backup fail.");
        else
            GetLogFile().Log(bOk ? "Scheduled backup successful." : "Scheduled backup fail.");
    }
    m_schedule.SetStartTime(scheduled);
    m_schedule.CalcNextTimeAt(now, 0);
    return bOk;
}
