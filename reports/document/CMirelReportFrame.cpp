#include "reports/document/CMirelReportFrame.h"

#include "reports/document/CReportShellLink.h"

IMPLEMENT_DYNCREATE(CMirelReportFrame, CMDIChildWnd)

void CMirelReportFrame::ActivateFrame(int /*nCmdShow*/)
{
    CMDIChildWnd::ActivateFrame(kShowMaximized);
}

void CMirelReportFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* /*pDeactivateWnd*/)
{
    if (bActivate)
        return;
    if (dynamic_cast<CMirelReportFrame*>(pActivateWnd) == nullptr)
        GetReportShellLink().ShowReportBar(FALSE);
}
