// The report view's output actions and its Send To commands: write the
// output file in the report's format, then deliver it.

#include "reports/output/ui/CMirelHtmlView.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportDocEmailSource.h"
#include "reports/document/ReportDelivery.h"
#include "reports/document/ReportEmail.h"

namespace {

using ReportDelivery = BOOL (*)(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive);

BOOL EmailReportFile(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    return SendReportEmail(CReportDocEmailSource(doc), lpszOutputPath, bInteractive);
}

// The output file stays where it was written whatever the delivery gives.
int OutputAndDeliver(CMirelHtmlView& view, BOOL bAutomatic, ReportDelivery deliver)
{
    CMirelReportDoc* doc = view.GetDocument();
    if (doc == nullptr)
        return 0;
    const CString path = view.OutputReport(bAutomatic);
    if (path.IsEmpty())
        return 0;
    // A CAP output is a file per alert: every one of them goes.
    BOOL bDelivered = TRUE;
    for (const CString& file : view.GetOutputFiles()) {
        if (!deliver(*doc, file, bAutomatic ? FALSE : TRUE))
            bDelivered = FALSE;
    }
    return bDelivered ? 1 : 0;
}

} // namespace

int CMirelHtmlView::EmailReport(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, &EmailReportFile);
}

int CMirelHtmlView::FtpReport(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, &SendReportByFTP);
}

int CMirelHtmlView::SendToFolder(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, &SendReportToFolder);
}

int CMirelHtmlView::SendToZarvo(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, &SendReportToZarvo);
}

void CMirelHtmlView::OnSendMail()
{
    EmailReport(FALSE);
}

void CMirelHtmlView::OnSendFtp()
{
    FtpReport(FALSE);
}

void CMirelHtmlView::OnSendFolder()
{
    SendToFolder(FALSE);
}

void CMirelHtmlView::OnSendZarvo()
{
    SendToZarvo(FALSE);
}
