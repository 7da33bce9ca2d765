#include "app/CAppReportShellLink.h"

#include "platform/ui/CWinApp.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportBarLink.h"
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

// The frame's report side bar; null without one (or with a stand-in).
CReportBarLink* ReportLinkBar()
{
    CMainFrame* pFrame = ReportLinkMainFrame();
    return pFrame != nullptr ? dynamic_cast<CReportBarLink*>(pFrame->GetPanel(CMainFrame::kPanelReport)) : nullptr;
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

CReportMainPage* CAppReportShellLink::ExchangeMainPage(CMirelReportDoc& doc, CReportMainPageValues& values,
                                                       BOOL bNewTree)
{
    CReportBarLink* pBar = ReportLinkBar();
    return pBar != nullptr ? pBar->AttachReport(doc, values, bNewTree) : nullptr;
}

BOOL CAppReportShellLink::IsReportBarAttachedTo(CMirelReportDoc& doc)
{
    CReportBarLink* pBar = ReportLinkBar();
    return pBar == nullptr || pBar->GetAttachedReport() == &doc;
}

void CAppReportShellLink::DetachReportBar(CMirelReportDoc& doc)
{
    if (CReportBarLink* pBar = ReportLinkBar())
        pBar->DetachReport(doc);
}

void CAppReportShellLink::ShowIntervalEdit(CMirelReportDoc& doc)
{
    CReportBarLink* pBar = ReportLinkBar();
    if (pBar != nullptr && pBar->GetAttachedReport() == &doc)
        pBar->ShowIntervalEdit();
}

BOOL CAppReportShellLink::AcceptSchedulePage(CMirelReportDoc& doc)
{
    CReportBarLink* pBar = ReportLinkBar();
    return pBar == nullptr || pBar->AcceptPages(doc);
}

void RegisterReportShellLink()
{
    static CAppReportShellLink link;
    SetReportShellLink(&link);
}
