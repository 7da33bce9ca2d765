#pragma once
// The table the spreadsheet, NDBC/GLOS and CAP writers read, filled from a
// report document: its columns with their samples, the report's station,
// global tags and CAP texts, and each parameter's NDBC and CAP texts.

#include "reports/output/ReportExportTable.h"

class CMirelReportDoc;

CReportExportTable MakeDocExportTable(CMirelReportDoc& doc);

// The writers' settings of the application profile.
CReportExportOptions MakeDocExportOptions();
