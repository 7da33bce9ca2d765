#pragma once
// Where received files go.
//
// A file received without a save-as name lands in the receive folder (the
// process's current folder, where the transfers have always put them) under
// the name the sender proposed. The sender is outside input: a name that
// would land outside the folder (an absolute path, a ".." step, a drive
// letter) is refused with a clear reason, and Kermit names lose any path
// before they are shortened.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

// The Kermit form of a proposed name: the path removed, at most 8
// characters before the first '.', the '.' and at most 4 characters after
// it, each of those that is not a letter or digit replaced by '_'; a name
// without '.' gets ".DAT". "log-2024.csv.bak" gives "log-2024.csv_", "DATA"
// gives "DATA.DAT". An empty name stays empty.
CString ShortenKermitFileName(const CString& proposed);

// "xxxxx000.DAT", or the first of "xxxxx001.DAT" to "xxxxx999.DAT" that
// does not exist in folder (the last one even when it does).
CString MakeNumberedKermitName(const CString& folder);

// The folder received files land in: the current folder, or the one a
// CScopedXferReceiveFolder names.
CString GetXferReceiveFolder();

// The path of name inside folder. Separators may be '/' or '\'; "." steps
// and empty steps are dropped. FALSE, with the reason, for an empty name or
// one that is absolute, names a drive, or steps out with "..".
BOOL ResolveReceivePath(const CString& folder, const CString& name, CString& path, CString& reason);

// The Save As dialog a Kermit receive shows when the user does not want an
// existing file overwritten: title, filter ("text|pattern|...||"), default
// extension and initial file name; TRUE with the chosen path, FALSE when
// the user cancelled. The shell registers it; without one the receive
// fails as if the user had cancelled.
using XferSaveAsPrompt = std::function<BOOL(LPCTSTR title, LPCTSTR filter, LPCTSTR defaultExt, LPCTSTR fileName,
                                            CString& chosen)>;
void SetXferSaveAsPrompt(XferSaveAsPrompt prompt);
// Shows the registered dialog; FALSE without one.
BOOL PromptXferSaveAs(LPCTSTR title, LPCTSTR filter, LPCTSTR defaultExt, LPCTSTR fileName, CString& chosen);

// While it lives, files received without a save-as name land in folder in
// place of the current folder (a terminal receives into the temporary
// folder). Scopes nest; each puts back the folder it replaced.
class CScopedXferReceiveFolder {
public:
    explicit CScopedXferReceiveFolder(const CString& folder);
    ~CScopedXferReceiveFolder();
    CScopedXferReceiveFolder(const CScopedXferReceiveFolder&) = delete;
    CScopedXferReceiveFolder& operator=(const CScopedXferReceiveFolder&) = delete;

private:
    CString m_previous;
    BOOL m_bPrevious;
};
