#pragma once
// The Send To commands and the scheduled output of both report views, as
// one sequence: the view writes its output file (or files) in the report's
// format, then each file goes to the chosen destination. The views differ
// only in how they write, which they pass in. An interactive delivery
// answers in message boxes, an automatic one writes to the log.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CMirelReportDoc;

// Where a written report output goes.
enum class ReportDestination { Mail, Ftp, Folder, Zarvo };

// Writes the view's output; the files written, the first the output path,
// or none when nothing was written.
using ReportOutputWriter = std::function<std::vector<CString>()>;

// Writes the output and delivers every file written, interactively unless
// bAutomatic. TRUE when all were delivered; FALSE without a document, when
// nothing was written or a delivery failed. The files stay where they were
// written whatever the delivery gives.
BOOL DeliverReportOutput(CMirelReportDoc* pDoc, BOOL bAutomatic, ReportDestination destination,
                         const ReportOutputWriter& writeOutput);
