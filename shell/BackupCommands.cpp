#include "shell/BackupCommands.h"

#include "shell/CBackupSht.h"
#include "shell/CProgressDlg.h"
#include "shell/CQPRDocMsgDlg.h"

#include "datasrc/BackupWindows.h"
#include "datasrc/ProjectRestore.h"
#include "project/CProjectServices.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CommonDialogs.h"

namespace {

constexpr UINT IDS_RESTORING = 63023;
constexpr const char* kRestoreDatabaseTitle = "Restore Quorix Database";
constexpr const char* kQDBFilter = "Quorix qdb files (*.qdb)|*.qdb|All Files (*.*)|*.*||";

class CRestoreProgressBox : public CRestoreProgress {
public:
    explicit CRestoreProgressBox(CWnd* pParent) : m_box(IDS_RESTORING), m_bCreated(m_box.Create(pParent)) {}
    ~CRestoreProgressBox() override
    {
        if (m_bCreated)
            m_box.DestroyWindow();
    }
    bool IsCreated() const { return m_bCreated; }
    void SetPos(int nPercent) override { m_box.SetPos(nPercent); }
    BOOL CheckCancel() override { return m_box.CheckCancel(); }

private:
    CProgressDlg m_box;
    bool m_bCreated;
};

// Makes the progress box of archive restores while it lives.
class CScopedRestoreProgress : public CRestoreProgressFactory {
public:
    explicit CScopedRestoreProgress(CWnd* pParent) : m_pParent(pParent) { SetRestoreProgressFactory(this); }
    ~CScopedRestoreProgress() override { SetRestoreProgressFactory(nullptr); }

    std::unique_ptr<CRestoreProgress> CreateRestoreProgress() override
    {
        auto pBox = std::make_unique<CRestoreProgressBox>(m_pParent);
        if (!pBox->IsCreated())
            return nullptr;
        return pBox;
    }

private:
    CWnd* m_pParent;
};

} // namespace

INT_PTR RunBackupSheet(CBackupSheetData& data, CWnd* pParent)
{
    CBackupSht sheet(TRUE, pParent);
    CBackupPg& page = sheet.m_BackupPg;
    page.m_strProject = data.strProject;
    page.m_strFolder = data.strFolder;
    page.m_nKind = data.nKind;
    page.m_nValue = data.nValue;
    page.m_nScope = data.nScope;
    const INT_PTR nResult = sheet.DoModal();
    if (nResult == IDCANCEL)
        return nResult;
    data.strFolder = page.m_strFolder;
    data.nKind = page.m_nKind;
    data.nValue = page.m_nValue;
    data.nScope = page.m_nScope;
    return nResult;
}

BOOL RestoreIntoUsersFolder(LPCTSTR path, CWnd* pMsgParent, BOOL bWithMsgDlg)
{
    CScopedRestoreProgress progress(pMsgParent);
    std::unique_ptr<CQPRDocMsgDlg> pDlg;
    if (bWithMsgDlg) {
        pDlg = std::make_unique<CQPRDocMsgDlg>(pMsgParent);
        if (!pDlg->CreateModeless()) {
            GetLogFile().Log("Fail creating the restore message dialog.");
            pDlg.reset(); // the restore goes on without it
        }
    }
    const BOOL bOk = RestoreProject(GetUsersFolder(), path, pDlg.get());
    if (pDlg)
        pDlg->DestroyWindow();
    return bOk;
}

BOOL RunRestoreCommand(CWnd* pParent)
{
    CBackupSht sheet(FALSE, pParent);
    const INT_PTR nResult = sheet.DoModal();
    if (nResult != IDOK && nResult != CBackupSht::kRestoreNow)
        return FALSE;
    return RestoreIntoUsersFolder(sheet.m_RestorePg.m_strPath, pParent, TRUE);
}

BOOL RunRestoreDatabaseCommand(CWnd* pParent)
{
    CFileDialog dialog(TRUE, "qdb", nullptr, OFN_HIDEREADONLY, kQDBFilter, pParent);
    dialog.m_ofn.lpstrTitle = kRestoreDatabaseTitle;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    return RestoreIntoUsersFolder(dialog.GetPathName(), pParent, FALSE);
}
