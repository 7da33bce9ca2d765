#pragma once
// The project's backup settings: how much data a backup copies, the folder
// it copies into and the schedule that reminds of or runs a backup. The
// project document owns one, stores it in the project file and lets its
// tick look at the schedule only once the project is ready.
//
// Schedule kinds used for backup: 0 none, 1 remind every N days (period N x
// 86400 s), 2 daily at a time, 3 weekly at a day and time, 5 every N
// minutes (period N x 60 s).
//
// Archive form, version 1: version, data scope (32 bits each), backup
// folder, then the schedule's own record (CScheduler). The ready flag is
// not stored. An unknown version or a record cut short raises
// CArchiveException and leaves the settings as they were.

#include "datasrc/CScheduler.h"

class CBackupMessageWindow;

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CDataBackup : public CObject {
    DECLARE_SERIAL(CDataBackup)
public:
    static constexpr int kRecordVersion = 1;

    // How much data a backup copies.
    enum DataScope : int { kScopeCurrentMonth = 0, kScopeCurrentYear = 1, kScopeAll = 2 };

    static constexpr const char* kDefaultFolder = "A:/";
    // The default reminder: every seven days.
    static constexpr int kDefaultReminderSeconds = 7 * 86400;

    // The current month, the default folder, and a reminder every seven
    // days counted from today's midnight on the schedule clock; not ready.
    CDataBackup();

    int GetDataScope() const { return m_nDataScope; }
    void SetDataScope(int nScope) { m_nDataScope = nScope; }
    const CString& GetBackupFolder() const { return m_strBackupFolder; }
    void SetBackupFolder(LPCTSTR folder) { m_strBackupFolder = folder; }
    CScheduler& GetSchedule() { return m_schedule; }
    const CScheduler& GetSchedule() const { return m_schedule; }

    // Scheduled backups run only while the project is ready; the document
    // sets it once the project is open.
    BOOL IsReady() const { return m_bReady; }
    void SetReady(BOOL bReady) { m_bReady = bReady ? 1 : 0; }
    // A scheduled backup can fall due: the project is ready and the
    // schedule is not off. Neither changes with the clock, so a tick finds
    // out from these two fields alone whether there is anything to check.
    BOOL HasScheduledBackup() const { return m_bReady && m_schedule.GetKind() != CScheduler::kKindOff; }

    // Sets the schedule's kind and its period or time of day, starts it
    // now and computes its next time.
    void SetSchedule(int nKind, int nValue);

    // On demand (bOnDemand): one backup of the project now, its outcome
    // logged and, with bMsgBox, shown; a reminder schedule counts its days
    // again from a successful run. Scheduled: nothing unless the project
    // is ready and the schedule is due; a reminder is shown and nothing is
    // copied, other kinds back up as of the time they were due. The next
    // due time is counted from the time this one was due, so a late run
    // does not shift the schedule. TRUE when the backup (or reminder) ran.
    BOOL DoBackup(LPCTSTR projectPath, CBackupMessageWindow* pMsgWindow, BOOL bOnDemand, BOOL bMsgBox);

    void Serialize(CArchive& ar) override;

private:
    BOOL DoDemandBackup(LPCTSTR projectPath, CBackupMessageWindow* pMsgWindow, BOOL bMsgBox);
    BOOL DoScheduledBackup(LPCTSTR projectPath, CBackupMessageWindow* pMsgWindow);

    void Load(CArchive& ar);

    int m_nDataScope = kScopeCurrentMonth;
    CString m_strBackupFolder = kDefaultFolder;
    CScheduler m_schedule;
    int m_bReady = 0;
};
