// The report view's PDF output: the report document read through the page
// writer's interface and laid out by CPdfReportWriter.

#include "reports/output/ui/CMirelHtmlView.h"

#include "platform/ui/AfxWaitCursor.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/output/CPdfReportWriter.h"
#include "reports/output/ui/CReportDocPageSource.h"

BOOL CMirelHtmlView::OutputToPdf(const CString& path, CMirelReportDoc& doc, BOOL bAsk)
{
    CReportDocPageSource source(doc);
    CPdfReportWriter writer(source);
    AfxBeginWaitCursor();
    const BOOL bWritten = writer.Write(path, bAsk);
    AfxEndWaitCursor();
    return bWritten;
}
