// The report grid's commands: the print setup sheet, the data font and
// the send-to commands.

#include "reports/grid/CMirelReportView.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportOutputDelivery.h"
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
BOOL CMirelReportView::WriteAndDeliver(BOOL bAutomatic, ReportDestination destination)
{
    return DeliverReportOutput(GetDocument(), bAutomatic, destination, [this, bAutomatic] {
        const CString path = WriteReportOutput(bAutomatic);
        return path.IsEmpty() ? std::vector<CString>() : std::vector<CString>{path};
    });
}

void CMirelReportView::OnSendToMail()
{
    WriteAndDeliver(FALSE, ReportDestination::Mail);
}

void CMirelReportView::OnSendToFtp()
{
    WriteAndDeliver(FALSE, ReportDestination::Ftp);
}

void CMirelReportView::OnSendToFolder()
{
    WriteAndDeliver(FALSE, ReportDestination::Folder);
}

LRESULT CMirelReportView::OnAutoSendToFolder(WPARAM, LPARAM)
{
    WriteAndDeliver(TRUE, ReportDestination::Folder);
    return 0;
}
