// The report view's writers of the archive, spreadsheet and XML output
// formats: each reads the report document and hands it to the format's
// writer in reports/output.

#include "reports/output/ui/CMirelHtmlView.h"

#include "platform/afx/CTime.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptProperty.h"
#include "reports/output/CapXmlWriter.h"
#include "reports/output/NdbcXmlWriter.h"
#include "reports/output/QdbReportArchive.h"
#include "reports/output/ReportOutputMessage.h"
#include "reports/output/XlsReportWriter.h"
#include "reports/output/ui/ReportDocExportTable.h"

int CMirelHtmlView::WriteQdbArchive(LPCTSTR path, BOOL bInteractive)
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CTime first;
    CTime last;
    doc->GetDataTimeRange(first, last);
    return ::WriteQdbArchive(path, doc->GetProjectPath(), doc->GetReptProperty().GetTimeLimitType(),
                             static_cast<LONG>(first.GetTime()), static_cast<LONG>(last.GetTime()), bInteractive);
}

int CMirelHtmlView::WriteXlsReport(LPCTSTR path, BOOL bInteractive)
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    return ::WriteXlsReport(path, MakeDocExportTable(*doc), MakeDocExportOptions(), bInteractive);
}

int CMirelHtmlView::WriteNdbcXml(LPCTSTR path, int nFormat, BOOL bInteractive)
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CReportExportTable table = MakeDocExportTable(*doc);
    if (::WriteNdbcXml(path, nFormat, table, MakeDocExportOptions(), bInteractive) == 0)
        return 0;
    doc->GetReptProperty().SetLastReportTime(static_cast<int>(table.lastDataTime));
    return 1;
}

int CMirelHtmlView::WriteCapXml(LPCTSTR path, int /*nFormat*/, BOOL bInteractive)
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CReportExportTable table = MakeDocExportTable(*doc);
    std::vector<CString> written;
    if (::WriteCapXml(path, table, MakeDocExportOptions(), bInteractive, written) == 0)
        return 0;
    doc->GetReptProperty().SetLastReportTime(static_cast<int>(table.lastDataTime));
    if (written.empty()) {
        // No alert, no file: there is nothing to deliver.
        ReportOutputMessage("No CAP alert was written: the report has no new record with a usable time.",
                            bInteractive);
        return 0;
    }
    m_OutputFiles = std::move(written);
    return 1;
}
