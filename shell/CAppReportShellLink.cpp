#include "shell/CAppReportShellLink.h"

#include "platform/ui/CWinApp.h"
#include "reports/document/CMirelReportDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CNavPanelMainViewDlgBar.h"
#include "shell/CNavigatorBar.h"
#include "shell/CQuorixApp.h"

namespace {

CMainFrame* ReportLinkMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// Without a navigation bar in the frame nothing is listed.
CNavPanelMainViewDlgBar* ReportLinkNavPanel()
{
    CMainFrame* pFrame = ReportLinkMainFrame();
    auto* pBar = pFrame != nullptr ? dynamic_cast<CNavigatorBar*>(pFrame->GetPanel(CMainFrame::kPanelNavigation))
                                   : nullptr;
    return pBar != nullptr ? &pBar->GetPanel() : nullptr;
}

} // namespace

BOOL CAppReportShellLink::IsReportBarVisible()
{
    CMainFrame* pFrame = ReportLinkMainFrame();
    COXSizeControlBar* pBar = pFrame != nullptr ? pFrame->GetPanel(CMainFrame::kPanelReport) : nullptr;
    return pBar != nullptr && pBar->m_hWnd != nullptr && pBar->IsWindowVisible();
}

void CAppReportShellLink::ShowReportBar(BOOL bShow)
{
    if (CMainFrame* pFrame = ReportLinkMainFrame())
        pFrame->ShowReportBar(bShow);
}

void CAppReportShellLink::ShowHelpPage(LPCTSTR lpszPage)
{
    if (CMainFrame* pFrame = ReportLinkMainFrame())
        pFrame->ShowHelpPage(lpszPage);
}

void CAppReportShellLink::TellNavPanel(CMirelReportDoc& doc, ReportNavEvent event)
{
    CNavPanelMainViewDlgBar* pPanel = ReportLinkNavPanel();
    if (pPanel == nullptr)
        return;
    switch (event) {
    case ReportNavEvent::kCreated:
    case ReportNavEvent::kOpened:
        pPanel->AddReport(&doc);
        break;
    case ReportNavEvent::kSaved:
        pPanel->RenameReport(&doc);
        break;
    case ReportNavEvent::kClosed:
        pPanel->RemoveReport(&doc);
        break;
    }
}

BOOL CAppReportShellLink::IsReportOnly()
{
    auto* pApp = dynamic_cast<CQuorixApp*>(AfxGetApp());
    return pApp != nullptr && pApp->IsReportOnly();
}
