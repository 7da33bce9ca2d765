#pragma once
// The CAP 1.1 XML output of a report (format 8): every record row with a
// usable time becomes one alert whose headline lists the item values. Each
// alert is a document of its own, so each goes into a file of its own: the
// path given for the first, the path with "_2", "_3", ... before its
// extension for the next ones.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "reports/output/ReportExportTable.h"

#include <vector>

constexpr const char* kCapNamespace = "urn:oasis:names:tc:emergency:cap:1.1";

// The file of alert nIndex (0 first).
CString MakeCapAlertPath(LPCTSTR path, int nIndex);

// Writes the alerts (UTF-8), fills written with their files in row order
// (delivery sends them all) and moves table.lastDataTime to the newest row
// written. What XML 1.0 cannot hold in a text is replaced and logged
// (CXmlOutputText). 1 when every alert was written (also when no row gave one), 0
// when a file cannot be made ("Unable to create file '%s'."); the
// timestamp then stays.
int WriteCapXml(LPCTSTR path, CReportExportTable& table, const CReportExportOptions& options, BOOL bInteractive,
                std::vector<CString>& written);
