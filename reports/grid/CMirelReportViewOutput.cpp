// The report grid's file outputs: the output by the report's format, CSV,
// enhanced metafile and data archive, and the export and send-to commands.

#include "reports/grid/CMirelReportView.h"

CString CMirelReportView::WriteReportOutput(BOOL)
{
    return CString();
}

BOOL CMirelReportView::WriteCsvFile(LPCTSTR, BOOL)
{
    return FALSE;
}

BOOL CMirelReportView::WriteEmfFile(LPCTSTR, BOOL)
{
    return FALSE;
}

BOOL CMirelReportView::PackQDBArchive(LPCTSTR, BOOL)
{
    return FALSE;
}

void CMirelReportView::OnExport() {}

void CMirelReportView::OnExportToExcel() {}

void CMirelReportView::OnSendToMail() {}

void CMirelReportView::OnSendToFtp() {}

void CMirelReportView::OnSendToFolder() {}

LRESULT CMirelReportView::OnAutoSendToFolder(WPARAM, LPARAM)
{
    return 0;
}

CString CMirelReportView::PrepareExportFolder()
{
    return CString();
}

void CMirelReportView::SendOutputToFolder(const CString&, BOOL) {}

void CMirelReportView::ReportFailure(const CString&, BOOL) const {}

void CMirelReportView::OnPrintSetup() {}

void CMirelReportView::OnDataFont() {}
