#include "reports/document/CMirelReportFrame.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportShellLink.h"

IMPLEMENT_DYNCREATE(CMirelReportFrame, CMDIChildWnd)

void CMirelReportFrame::ActivateFrame(int /*nCmdShow*/)
{
    CMDIChildWnd::ActivateFrame(kShowMaximized);
}

void CMirelReportFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* /*pDeactivateWnd*/)
{
    // The side bar edits the report whose window is active.
    if (bActivate) {
        if (auto* pDoc = dynamic_cast<CMirelReportDoc*>(GetActiveDocument()))
            pDoc->AttachReportBar();
        return;
    }
    if (dynamic_cast<CMirelReportFrame*>(pActivateWnd) == nullptr)
        GetReportShellLink().ShowReportBar(FALSE);
}
