#pragma once
// The commands that open the backup sheet or restore a project: the
// project's Backup command (through the project services), the
// application's Restore command and the main frame's "Restore Quorix
// Database" command. While a restore runs, its progress box is the
// program's progress dialog.

#include "platform/afx/AfxTypes.h"

class CWnd;
struct CBackupSheetData;

// The sheet in backup mode filled from data; the page's values go back
// into data unless it was cancelled. The sheet's result.
INT_PTR RunBackupSheet(CBackupSheetData& data, CWnd* pParent);

// The restore target of both restore commands, with the progress box of an
// archive restore available while it runs.
BOOL RestoreIntoUsersFolder(LPCTSTR path, CWnd* pMsgParent, BOOL bWithMsgDlg);

// The application's Restore: the sheet in restore mode; OK or Restore Now
// restores the chosen file with a message dialog of its own. FALSE when
// cancelled or failed.
BOOL RunRestoreCommand(CWnd* pParent);

// "Restore Quorix Database": an archive chosen in an open dialog, restored
// without a message dialog. FALSE when cancelled or failed.
BOOL RunRestoreDatabaseCommand(CWnd* pParent);
