#pragma once
// The month folder of a project's data files, made on demand. Data files
// and the result files that instruments hand over are filed there.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CTime;

// The project's ".Data/YYYY/MM/" folder of the local time, created with its
// parents when missing. A folder that cannot be made is tried once more
// after a pause; each failure says "Unable to create data directory '%s'",
// in a message box when bPrompt is set, else on the diagnostic output. The
// folder with its trailing '/', or an empty text when it cannot be made.
CString MakeMonthlyDataFolder(LPCTSTR projectPath, const CTime& time, BOOL bPrompt);
