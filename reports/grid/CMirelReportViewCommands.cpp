// The report grid's commands: the print setup sheet, the data font and
// the send-to commands.

#include "reports/grid/CMirelReportView.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/output/ui/ReportFontDialog.h"

void CMirelReportView::OnDataFont()
{
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !ChooseReportFont(pDoc->GetReportFont(), this))
        return;
    ApplyReportFont(TRUE);
    Redraw();
    pDoc->SetModifiedFlag(TRUE);
}

void CMirelReportView::OnPrintSetup() {}

void CMirelReportView::OnSendToMail()
{
    WriteReportOutput(FALSE);
}

void CMirelReportView::OnSendToFtp()
{
    WriteReportOutput(FALSE);
}

void CMirelReportView::OnSendToFolder()
{
    const CString path = WriteReportOutput(FALSE);
    if (!path.IsEmpty())
        SendOutputToFolder(path, TRUE);
}

LRESULT CMirelReportView::OnAutoSendToFolder(WPARAM, LPARAM)
{
    const CString path = WriteReportOutput(TRUE);
    if (!path.IsEmpty())
        SendOutputToFolder(path, FALSE);
    return 0;
}

void CMirelReportView::SendOutputToFolder(const CString&, BOOL) {}
