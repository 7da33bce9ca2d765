// The report view's output actions and its Send To commands: write the
// output file in the report's format, then deliver it.

#include "reports/output/ui/CMirelHtmlView.h"

#include "reports/document/ReportOutputDelivery.h"

namespace {

int OutputAndDeliver(CMirelHtmlView& view, BOOL bAutomatic, ReportDestination destination)
{
    const BOOL bDelivered = DeliverReportOutput(view.GetDocument(), bAutomatic, destination, [&view, bAutomatic] {
        return view.OutputReport(bAutomatic).IsEmpty() ? std::vector<CString>() : view.GetOutputFiles();
    });
    return bDelivered ? 1 : 0;
}

} // namespace

int CMirelHtmlView::EmailReport(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, ReportDestination::Mail);
}

int CMirelHtmlView::FtpReport(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, ReportDestination::Ftp);
}

int CMirelHtmlView::SendToFolder(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, ReportDestination::Folder);
}

int CMirelHtmlView::SendToZarvo(BOOL bAutomatic)
{
    return OutputAndDeliver(*this, bAutomatic, ReportDestination::Zarvo);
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
