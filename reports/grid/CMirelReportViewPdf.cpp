// The report grid's PDF output: summary head, statistics tables, data
// table and footers.

#include "reports/grid/CMirelReportView.h"

int CMirelReportView::OutputToPDFFile(LPCTSTR, CMirelReportDoc*, BOOL)
{
    return 0;
}

void CMirelReportView::WritePdfSummaryHead(CPDFObj&, CReptPdfLayout&) {}

void CMirelReportView::WritePdfStatistics(CPDFObj&, CReptPdfLayout&) {}

int CMirelReportView::WritePdfStatisticsHeader(CPDFObj&, CReptPdfLayout&)
{
    return 0;
}

void CMirelReportView::WritePdfDataTable(CPDFObj&, CReptPdfLayout&) {}

void CMirelReportView::WritePdfDataTableHeader(CPDFObj&, CReptPdfLayout&) {}

void CMirelReportView::WritePdfItemHeaders(CPDFObj&, CReptPdfLayout&) {}

void CMirelReportView::WritePdfFooters(CPDFObj&, CReptPdfLayout&) {}

CString CMirelReportView::ExpandPdfFooterTokens(const CString& text, int, int) const
{
    return text;
}

void CMirelReportView::DrawPdfPageFrame(CPDFObj&, CReptPdfLayout&) {}
