#pragma once
// The list of a parameter's monthly data files: what a report or a project
// archive collects of one parameter.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CBaseDataSrc;
class CParmObj;

// Every data file of the parameter that holds at least one record, under
// the project's data folder: year folders named with four digits after
// 1969, then month folders 01 to 12, in time order; under the fixmaws
// switch each month's variant file follows its normal one. FALSE,
// with "Report: no data found." in the log file, when there is none.
BOOL ListDataFiles(const CBaseDataSrc& src, const CParmObj& parm, LPCTSTR projectPath, std::vector<CString>& list);
