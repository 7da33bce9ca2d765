#pragma once
// The spreadsheet output of a report (format 3, ".xlsx"): one worksheet,
// named after the file, with a "Time" column of date-time cells (local
// time) and one number column per item named with its short name. A record
// row whose items give no usable time is left out; a value that is not good
// leaves its cell empty.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "reports/output/ReportExportTable.h"

constexpr const char* kXlsReportExtension = ".xlsx";

// The worksheet name for a file title: characters a sheet name cannot hold
// become "_", and it is cut to 31 characters.
CString MakeXlsSheetName(const CString& title);

// Writes the workbook, replacing the file; a failed write keeps the old
// one. 1 written, 0 on failure, which goes to a message box when
// interactive, else the log: a file that cannot be made, or a report with
// more rows or columns than a worksheet holds (nothing is written then).
int WriteXlsReport(LPCTSTR path, const CReportExportTable& table, const CReportExportOptions& options,
                   BOOL bInteractive);
