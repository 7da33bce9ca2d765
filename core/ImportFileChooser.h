#pragma once
// Asking the user which file an import reads, the way a user-started
// interrogation of a file import does it. The drivers sit far below the
// window layer: the shell registers the "Import File" dialog behind this
// interface at start-up, and tests register their own answers. Without a
// registration nobody can answer, and every request ends as a Cancel.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CImportFileChooser {
public:
    virtual ~CImportFileChooser() = default;
    // Shows the path, preset; TRUE with the user's choice in it, FALSE when
    // the user cancelled.
    virtual BOOL ChooseImportFile(CString& path) = 0;
};

// Registers the chooser (nullptr unregisters); the caller keeps ownership.
void SetImportFileChooser(CImportFileChooser* pChooser);
CImportFileChooser* GetImportFileChooser();

// Asks through the registered chooser; FALSE without one.
BOOL ChooseImportFile(CString& path);
