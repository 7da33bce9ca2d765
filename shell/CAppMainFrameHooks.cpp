#include "shell/CAppMainFrameHooks.h"

#include "platform/ui/CWinApp.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportBarLink.h"

#include "shell/AlarmExecutors.h"

#include "shell/CDDEBusServer.h"
#include "shell/CDiagOutputSink.h"
#include "shell/CMainFrame.h"
#include "shell/COutputCtrlBar.h"
#include "shell/CQuorixApp.h"
#include "shell/CRunCtrlView.h"
#include "shell/CNavigatorBar.h"
#include "widgets/MainFrameLink.h"

#include "project/CQuorixDoc.h"

#include "modbusserver/ui/CServerDoc.h"

// The frame's diagnostic text, appended to the bar.
class CAppMainFrameHooks::CBarSink : public CDiagOutputSink {
public:
    explicit CBarSink(COutputCtrlBar& bar) : m_bar(bar) {}
    void AddText(LPCTSTR text) override { m_bar.AddMessage(text); }
    void Clear() override { m_bar.ClearMessages(); }

private:
    COutputCtrlBar& m_bar;
};

CAppMainFrameHooks::CAppMainFrameHooks(CQuorixApp& app) : m_app(app)
{
    m_webPostQueue.TakeChangeReportsInEventLoop();
}

CAppMainFrameHooks::~CAppMainFrameHooks() = default;

std::unique_ptr<CDDEServer> CAppMainFrameHooks::CreateDdeServer()
{
    // The program's title, not its executable's name: clients look for it.
    return CDDEBusServer::Start("Quorix");
}

CDocTemplate* CAppMainFrameHooks::GetProjectTemplate()
{
    return m_app.GetProjectTemplate();
}

CDocTemplate* CAppMainFrameHooks::GetReportTemplate()
{
    return m_app.GetReportTemplate();
}

CDocTemplate* CAppMainFrameHooks::GetDocTemplate(int nKind)
{
    return m_app.GetTerminalTemplate(nKind);
}

CString CAppMainFrameHooks::GetServerDocPath(int nKind)
{
    const int nServerKind = nKind - CMainFrame::kDocDorevor;
    return FindServerKind(nServerKind) != nullptr ? CServerDoc::GetDefaultPath(nServerKind) : CString();
}

// The frame's server kinds are the server kind numbers.
void CAppMainFrameHooks::RunServerStep(int nKind, CInterrogateSch& restartSch)
{
    if (CDocTemplate* pTemplate = m_app.GetTerminalTemplate(CMainFrame::kDocDorevor + nKind))
        RunServerDocsStep(*pTemplate, restartSch);
}

BOOL CAppMainFrameHooks::MayHaveServerDocs()
{
    return CServerDoc::GetLiveCount() > 0 ? TRUE : FALSE;
}

CRecentFileList* CAppMainFrameHooks::GetReportMRUList()
{
    return m_app.GetReportMRUList();
}

BOOL CAppMainFrameHooks::IsReportOnly()
{
    return m_app.IsReportOnly();
}

BOOL CAppMainFrameHooks::CreateDiagOutputBar(CMainFrame& frame, CDiagOutputSink*& pSink)
{
    pSink = nullptr;
    auto bar = std::make_unique<COutputCtrlBar>();
    if (!bar->CreateBar(&frame, kDiagOutputTitle, kDiagOutputBarId))
        return FALSE;
    m_pSink = std::make_unique<CBarSink>(*bar);
    m_pBar = std::move(bar);
    pSink = m_pSink.get();
    return TRUE;
}

void CAppMainFrameHooks::CommitPanelEdits(CMainFrame& frame)
{
    CommitReportBarEdits(frame);
}

void CAppMainFrameHooks::CommitReportBarEdits(CMainFrame& frame)
{
    if (CReportBarLink* pBar = frame.GetReportBarLink())
        pBar->CheckPendingEdits();
}

std::unique_ptr<COXSizeControlBar> CAppMainFrameHooks::CreatePanel(int nPanel)
{
    if (nPanel == CMainFrame::kPanelNavigation)
        return std::make_unique<CNavigatorBar>();
    if (nPanel == CMainFrame::kPanelBasemap && GetBasemapBarFactory() != nullptr)
        return GetBasemapBarFactory()();
    if (nPanel == CMainFrame::kPanelReport && GetReportBarFactory() != nullptr)
        return GetReportBarFactory()();
    return nullptr;
}

void CAppMainFrameHooks::HideMainMenuAgain(CMainFrame& frame)
{
    frame.ToggleMainMenu();
}

void CAppMainFrameHooks::CheckODBCAndReplay(CQuorixDoc& doc, BOOL bForced)
{
    doc.CheckODBCAndReplay(bForced);
}

BOOL CAppMainFrameHooks::IsDeviceListView(CView* pView)
{
    return dynamic_cast<CRunCtrlView*>(pView) != nullptr ? TRUE : FALSE;
}

void CAppMainFrameHooks::CheckScheduledBackup(CQuorixDoc& doc)
{
    doc.CheckScheduledBackup();
}

std::unique_ptr<CBaseAlarmExe> CAppMainFrameHooks::CreateAlarmExecutor(int nKind)
{
    return CreateAlarmExecutorOfKind(nKind);
}

void CAppMainFrameHooks::RunReportSteps(CDocument& reportDoc)
{
    auto* pReport = dynamic_cast<CMirelReportDoc*>(&reportDoc);
    if (pReport == nullptr)
        return;
    pReport->RunAutoCommands();
    pReport->CheckSchedule();
}

BOOL CAppMainFrameHooks::SendReportRemote(CDocument& reportDoc, CCommBase& link)
{
    auto* pReport = dynamic_cast<CMirelReportDoc*>(&reportDoc);
    return pReport != nullptr ? pReport->SendReportRemote(link) : FALSE;
}
