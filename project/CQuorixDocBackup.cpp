// The project's backup: the Backup command with its sheet, and the
// scheduled backup the main frame's timer asks for.

#include "project/CQuorixDoc.h"

#include "datasrc/ProjectRestore.h"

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
