#pragma once
// The alarm manager's text report: every e-mail and SMS alarm of every
// device of a project, written to "<project path without extension>_alarm.txt".

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CAlarmObj;
class CAlarmObjArray;
class CBaseDataSrc;
class CParmObj;

// The threshold alarms of a parameter; null when it has none.
CAlarmObjArray* GetParmAlarms(const CParmObj* pParm);
// "Low threshold", "High threshold", "Data flag"; "Alarm", "Alert"; null
// outside the known values.
LPCTSTR GetAlarmTypeName(int nCondType);
LPCTSTR GetAlarmCategoryName(int nCategory);

// The report's path beside the project: its extension cut at the last "."
// unless that is the path's first character.
CString MakeAlarmReportPath(const CString& projectPath);

// The whole report text.
CString FormatAlarmReport(const CString& projectTitle, const std::vector<CBaseDataSrc*>& dataSrcs, const CTime& now);
// One alarm's block, without the closing rule.
CString FormatAlarmBlock(const CAlarmObj& alarm, const CParmObj& parm);

// Writes the report, replacing the file; FALSE when it cannot be created
// or written (nothing is left half written).
BOOL WriteAlarmReport(const CString& path, const CString& text);
