// The report grid's commands: the print setup sheet, the data font and
// the send-to commands.

#include "reports/grid/CMirelReportView.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportDocEmailSource.h"
#include "reports/document/ReportDelivery.h"
#include "reports/document/ReportEmail.h"
#include "reports/grid/CReportPropertySheet.h"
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

// The sheet edits a copy: Cancel leaves the grid's properties as they were.
void CMirelReportView::OnPrintSetup()
{
    CGXGridParam* pParam = GetParam();
    if (pParam == nullptr || pParam->GetProperties() == nullptr)
        return;
    CGXProperties edited = *pParam->GetProperties();
    CReportPropertySheet sheet(&edited, pParam->GetStylesMap(), this);
    if (sheet.DoModal() != IDOK)
        return;
    CGXProperties& properties = *pParam->GetProperties();
    properties = edited;
    properties.SetSection(kPrintPropertiesSection);
    properties.WriteProfile();
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    for (int r = 0; r < CReptHeadFoot::kRows; ++r) {
        for (int c = 0; c < CReptHeadFoot::kColumns; ++c) {
            pDoc->GetHeader().SetText(r, c, properties.GetHeaderText(r + 1, c + 1));
            pDoc->GetFooter().SetText(r, c, properties.GetFooterText(r + 1, c + 1));
        }
    }
    pDoc->SetModifiedFlag(TRUE);
}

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
