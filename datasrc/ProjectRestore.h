#pragma once
// Restoring a project into this installation's Users folder, from a copied
// project file (.qpr, with the folders beside it) or from a project archive
// (.qdb, see QDBArchive.h).

#include "platform/afx/AfxTypes.h"

class CBackupMessageWindow;

// By the path's last four characters, compared without case: ".qpr" copies
// the project and all its data into targetFolder, ".qdb" restores the
// archive; anything else is refused with a message. Ends with "Restore
// successful." or "Restore fail!" in a message box.
BOOL RestoreProject(LPCTSTR targetFolder, LPCTSTR path, CBackupMessageWindow* pMsgWindow);

// Restores every entry of the archive into the Users folder. The archive
// is expanded and every entry checked first (lengths within the file, a
// name without NUL that lands inside the Users folder); a bad entry
// anywhere refuses the whole archive and nothing is written. An existing
// file is replaced only by a complete entry. Messages go to message boxes
// (bMsgBox) or the diagnostic output.
BOOL RestoreBackupArchive(LPCTSTR archivePath, BOOL bMsgBox);
