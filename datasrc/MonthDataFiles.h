#pragma once
// The data files that hold one parameter's readings of one month: the
// parameter's file in the month's data folder, and with the fixmaws switch
// also its qdt2 variant; only files that hold at least one record count.
// When none does, "Report: no data found." goes to the log file.

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CBaseDataSrc;
class CParmObj;

// The names alone, whether the files exist or not: the parameter's own file
// first, then with the fixmaws switch its qdt2 variant.
std::vector<CString> MonthDataFileNames(LPCTSTR projectPath, const CBaseDataSrc& src, const CParmObj& parm,
                                        CTime month);

std::vector<CString> ListMonthDataFiles(LPCTSTR projectPath, const CBaseDataSrc& src, const CParmObj& parm,
                                        CTime month);
