// The report grid's commands: the print setup sheet, the data font and
// the send-to commands.

#include "reports/grid/CMirelReportView.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportDocEmailSource.h"
#include "reports/document/ReportDelivery.h"
#include "reports/document/ReportEmail.h"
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

// The output written, it is delivered as the report window delivers its
// own; a failed output stops the command before any sending.
BOOL CMirelReportView::WriteAndDeliver(BOOL bAutomatic, CReportDelivery deliver)
{
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return FALSE;
    const CString path = WriteReportOutput(bAutomatic);
    if (path.IsEmpty())
        return FALSE;
    return deliver(*pDoc, path, bAutomatic ? FALSE : TRUE);
}

namespace {

BOOL ReportGridEmailFile(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    return SendReportEmail(CReportDocEmailSource(doc), lpszOutputPath, bInteractive);
}

} // namespace

void CMirelReportView::OnSendToMail()
{
    WriteAndDeliver(FALSE, &ReportGridEmailFile);
}

void CMirelReportView::OnSendToFtp()
{
    WriteAndDeliver(FALSE, &SendReportByFTP);
}

void CMirelReportView::OnSendToFolder()
{
    WriteAndDeliver(FALSE, &SendReportToFolder);
}

LRESULT CMirelReportView::OnAutoSendToFolder(WPARAM, LPARAM)
{
    WriteAndDeliver(TRUE, &SendReportToFolder);
    return 0;
}
