#pragma once
// The alarm log of a project: "alarm.log" in the project's alarm folder,
// which is the project file's path without its extension and with ".Alarm"
// appended (Lake.qpr has Lake.Alarm beside it). Each entry is the local
// time ("%m/%d/%y %H:%M:%S  "), the text and a CR LF; the file is opened
// and closed for every entry.

#include "platform/afx/CString.h"

class CQuorixDoc;

// The alarm folder of a project file path.
CString GetAlarmFolder(const CString& strProjectPath);
// Appends an entry to the alarm log of the project; false (with the reason
// on the diagnostic output) when it was not written.
bool WriteAlarmLog(const CQuorixDoc* pDoc, const CString& strText);
