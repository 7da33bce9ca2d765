#pragma once
// The project's alert log: "alert.csv" in the project's alert folder, one
// line per flagged sample (time, device, parameter, flags), opened and
// closed for each line.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Appends the line of a flagged sample, making the folder and the file
// (with its head) when missing. Times are written with dateTimeFmt. FALSE
// when the line could not be written; the reason is on the diagnostic
// output and the file is left as it was.
BOOL AppendAlertLine(LPCTSTR projectPath, const CTimeStampData& sample, LPCTSTR deviceName, LPCTSTR parmNameUnit,
                     LPCTSTR dateTimeFmt);

// The flag cells of a line: ",empty" (status value 1), ",invalid" (2),
// ",delete" (8) and ",error" (4), in that order, for each bit that is set.
CString FormatAlertFlags(DWORD status);
