#pragma once
// The project text (the project's name as the file stores it), read
// without opening the project: the report pages name a project by it.

#include "platform/afx/CString.h"

// The text; empty, after telling the user why, when the file cannot be
// opened, is not a project file or was written by a newer program. A file
// cut short inside its header or text gives an empty text as well.
CString ReadProjectText(LPCTSTR path);
