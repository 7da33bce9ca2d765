// The report view's side of scheduled output: the document posts one
// message per due command, and the view writes the output file and
// delivers it unattended. A failed delivery puts the report's last report
// time back, so the next run covers the same new data again.

#include "reports/output/ui/CMirelHtmlView.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/CFrameWnd.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/model/CReptProperty.h"

LRESULT CMirelHtmlView::OnAutoEmail(WPARAM, LPARAM)
{
    RunAutoOutput(&CMirelHtmlView::EmailReport);
    return 0;
}

LRESULT CMirelHtmlView::OnAutoFtp(WPARAM, LPARAM)
{
    RunAutoOutput(&CMirelHtmlView::FtpReport);
    return 0;
}

LRESULT CMirelHtmlView::OnAutoFolder(WPARAM, LPARAM)
{
    RunAutoOutput(&CMirelHtmlView::SendToFolder);
    return 0;
}

LRESULT CMirelHtmlView::OnAutoZarvo(WPARAM, LPARAM)
{
    RunAutoOutput(&CMirelHtmlView::SendToZarvo);
    return 0;
}

int CMirelHtmlView::RunAutoOutput(int (CMirelHtmlView::*action)(BOOL bAutomatic))
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CReptProperty& property = doc->GetReptProperty();
    const int nKeptTime = property.GetLastReportTime();
    // Nobody answers a box of a scheduled run: the document logs instead.
    const BOOL bWasUnattended = doc->IsUnattended();
    doc->SetUnattended(TRUE);
    const int nResult = (this->*action)(TRUE);
    doc->SetUnattended(bWasUnattended);
    if (nResult == 0) {
        property.SetLastReportTime(nKeptTime);
        return 0;
    }
    if (property.GetContinueFromLast())
        SaveAfterAutoOutput(*doc);
    return nResult;
}

void CMirelHtmlView::SaveAfterAutoOutput(CMirelReportDoc& doc)
{
    // The advanced last report time must reach the report file, or the
    // next start would export the same rows again. A report never saved
    // would ask for a file name, which nobody is there to give.
    if (doc.GetPathName().IsEmpty()) {
        const char* text = "The report has no file yet: its last report time is kept until it is saved.";
        GetShellServices().GetLogFile().Log(text);
        GetShellServices().GetDebugObj().DiagLine(text);
        return;
    }
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr)
        pFrame->SendMessage(WM_COMMAND, ReportIds::ID_FILE_SAVE, 0);
}
