#pragma once
// One backup run: copies a project file and the folders beside it into a
// backup folder, laid out as beside the project (P is the project file's
// name, D the name without its extension):
//   P                 the project file
//   D.Data/YYYY/MM/   the month folders within the data scope, as they are
//   D.Report/         the report folder tree, sub-folders named "~..." left out
//   D.View/           the custom views
//   D.Note/           the notes
// The run stops at its first failure; what was copied before stays. A
// backup folder on a drive ("A:/", the default of a new project) is
// refused before anything is made: no such place exists here. Before
// anything in the backup folder is deleted or replaced the run makes sure
// it is none of the project's own files or folders: a backup folder that is
// the project's folder (compared canonically) or lies inside a folder being
// copied is refused, and so is any target reached through a link that
// leads back into the project.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CBackupMessageWindow;

class CBackupContext : public CObject {
public:
    CBackupContext();

    // Only the data folder is left out (a copy of the project alone).
    int m_bDataSkipped = 0;
    // 0 the month of m_BackupTime, 1 its year, 2 all data.
    int m_nDataScope = 0;
    CString m_strBackupFolder;
    CString m_strProjectPath;
    CTime m_BackupTime;
    // Failures go to message boxes (1) or the log file (0).
    int m_bMsgBox = 1;
    // Receives "Copying '%s' . . ."; may be null.
    CBackupMessageWindow* m_pMsgWindow = nullptr;

    // With bFiltered only "*.cvw" views and "*.rtmpl" report templates are
    // copied from those folders, else every file. FALSE at the first failure.
    BOOL Run(BOOL bFiltered);

private:
    BOOL CheckFolders();
    BOOL CopyDataFolder();
    BOOL CopyMonthFolder(const CString& source, const CString& target);
    BOOL CopyProjectFile();
    BOOL CopyFolderTree(LPCTSTR suffix, LPCTSTR pattern);
    BOOL CopyTreeLevel(const CString& source, const CString& target, LPCTSTR pattern);
    std::vector<CString> MonthFolders(const CString& dataFolder) const;
    CString BackupPathOf(LPCTSTR suffix) const;
    // Deletes a file or folder tree of the backup; FALSE (said) when it is
    // one of the project's own or cannot be deleted.
    BOOL RemoveFromBackup(const CString& path, const char* failFormat);
    BOOL IsProjectOwn(const CString& path) const;
    BOOL Fail(const char* format, LPCTSTR path);
    void ShowCopying(LPCTSTR path);
};

// One run through a CBackupContext, every file copied.
BOOL BackupRun(LPCTSTR backupFolder, LPCTSTR projectPath, int nDataScope, CTime backupTime,
               CBackupMessageWindow* pMsgWindow, BOOL bMsgBox);
