#pragma once
// The Backup/Restore sheet: in backup mode one page that edits the
// project's backup folder, schedule and how much data to copy, with a
// "Backup Now" button; in restore mode one page that names the project
// file or archive to restore, with a "Restore Now" button. DoModal ends
// with IDOK, IDCANCEL, kBackupNow or kRestoreNow.

#include "core/ui/CBrowseEdits.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CPropertySheet.h"

class CBackupPg : public CPropertyPage {
public:
    enum { IDD = 23053 };
    static constexpr UINT IDS_TITLE = 62958;
    static constexpr int IDC_BACKUP_NOW = 1164;

    CBackupPg();

    // The working copy: the project shown, the folder, the schedule's kind
    // (0 none, 1 remind every N days, 2 daily, 3 weekly, 5 every N
    // minutes) with its period in seconds or its time, and the data scope
    // (0 month, 1 year, 2 all).
    CString m_strProject;
    CString m_strFolder;
    int m_nKind = 0;
    int m_nValue = 0;
    int m_nScope = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnKillActive() override;

    afx_msg void OnKindClicked();
    afx_msg void OnBackupNow();
    DECLARE_MESSAGE_MAP()

private:
    void LoadSchedule();
    void StoreSchedule();
    int CheckedKind() const;
    void ShowKindControls();

    // N of the kinds counted in days or minutes.
    int m_nCount = 7;
    CTime m_time;
    CDateTimeCtrl m_timeCtrl;
    CMyBrowserFolderEdit m_folderEdit;
};

class CRestorePg : public CPropertyPage {
public:
    enum { IDD = 23054 };
    static constexpr UINT IDS_TITLE = 62960;
    static constexpr int IDC_RESTORE_NOW = 1162;

    CRestorePg();

    // The project file or archive to restore.
    CString m_strPath;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnRestoreNow();
    DECLARE_MESSAGE_MAP()

private:
    CMyBrowserFileEdit m_fileEdit;
};

class CBackupSht : public CPropertySheet {
public:
    static constexpr UINT IDS_CAPTION = 62572;
    static constexpr INT_PTR kBackupNow = CBackupPg::IDC_BACKUP_NOW;
    static constexpr INT_PTR kRestoreNow = CRestorePg::IDC_RESTORE_NOW;

    CBackupSht(BOOL bBackupMode, CWnd* pParent);

    CBackupPg m_BackupPg;
    CRestorePg m_RestorePg;
};
