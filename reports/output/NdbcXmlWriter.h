#pragma once
// The NDBC (format 4) and GLOS (format 5) XML outputs of a report: one
// "message" per record row with the station id, the record's UTC date and a
// "met" element of tagged values. Several messages are wrapped in one
// "messages" root in both formats (as is a file without rows), so the file
// is one XML document.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "reports/output/ReportExportTable.h"

#include <vector>

constexpr int kOutputFormatNdbcXml = 4;
constexpr int kOutputFormatGlosXml = 5;

// The parameter kind an NID belongs to: the first NID of its group, or the
// NID itself.
DWORD GetCanonicalNid(DWORD dwNid);

// The automatic tag of every item, in item order ("wtmp1", "zox3", "tp001",
// ...; empty where none applies).
std::vector<CString> MakeNdbcTags(const CReportExportTable& table);

// Writes the file (ISO-8859-1) and moves table.lastDataTime to the newest
// row written. Texts are escaped and what XML 1.0 cannot hold in them is
// replaced and logged (CXmlOutputText); a tag that is no valid element name
// is left out and logged. 1 written, 0 when the file cannot be made ("Unable
// to create file '%s'.").
int WriteNdbcXml(LPCTSTR path, int nFormat, CReportExportTable& table, const CReportExportOptions& options,
                 BOOL bInteractive);
