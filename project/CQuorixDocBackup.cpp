// The project's backup: the Backup command with its sheet, the scheduled
// backup the main frame's timer asks for, and the copy taken on open.

#include "project/CQuorixDoc.h"

#include "datasrc/CBackupContext.h"
#include "datasrc/ProjectRestore.h"
#include "datasrc/ScheduleClock.h"

#include "core/ProgramPaths.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

void CQuorixDoc::OnBackup()
{
    CBackupSheetData data;
    data.strProject = GetPathName();
    data.strFolder = m_DataBackup.GetBackupFolder();
    data.nKind = m_DataBackup.GetSchedule().GetKind();
    data.nValue = m_DataBackup.GetSchedule().GetPeriod();
    data.nScope = m_DataBackup.GetDataScope();
    const INT_PTR nResult = GetProjectServices().RunBackupSheet(*this, data);
    if (nResult == IDCANCEL)
        return;

    OnSaveDocument(GetPathName());
    m_DataBackup.SetBackupFolder(data.strFolder);
    m_DataBackup.SetSchedule(data.nKind, data.nValue);
    m_DataBackup.SetDataScope(data.nScope);
    if (nResult == kBackupNow)
        m_DataBackup.DoBackup(GetPathName(), m_pMsgDlg.get(), TRUE, TRUE);
    else if (nResult == kRestoreNow)
        RestoreProject(GetUsersFolder(), data.strRestorePath, m_pMsgDlg.get());
}

void CQuorixDoc::CheckScheduledBackup()
{
    if (!m_bDoneInit || !m_DataBackup.HasScheduledBackup())
        return;
    if (HasSettingsServices() && GetAppProfile().m_bRunQPROffline)
        return;
    m_DataBackup.DoBackup(GetPathName(), m_pMsgDlg.get(), FALSE, FALSE);
}

CString CQuorixDoc::GetOpenBackupFolder(LPCTSTR projectPath, const CTime& time)
{
    CString name;
    name.Format("%02d%02d%02d-%02d%02d", time.GetYear() % 100, time.GetMonth(), time.GetDay(), time.GetHour(),
                time.GetMinute());
    return GetProjectBackupFolder(projectPath) + "/" + name;
}

void CQuorixDoc::BackupOnOpen()
{
    const CTime now = GetScheduleTime();
    CBackupContext context;
    context.m_bDataSkipped = 1;
    context.m_strProjectPath = GetPathName();
    context.m_strBackupFolder = GetOpenBackupFolder(GetPathName(), now);
    context.m_BackupTime = now;
    // Nobody asked for this copy: a failure is written down, not shown.
    context.m_bMsgBox = 0;
    context.m_pMsgWindow = m_pMsgDlg.get();
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->ShowText("", FALSE);
    context.Run(FALSE);
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->Hide();
}
