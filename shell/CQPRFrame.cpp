#include "shell/CQPRFrame.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "project/CProjectServices.h"
#include "shell/CRunDevOpView.h"
#include "widgets/MainFrameLink.h"

IMPLEMENT_DYNCREATE(CQPRFrame, CRunBaseFrame)

BEGIN_MESSAGE_MAP(CQPRFrame, CRunBaseFrame)
    ON_WM_CLOSE()
    ON_MESSAGE(CQPRFrame::WM_QPR_FRAME_QUERY, OnFrameQuery)
    ON_COMMAND(CQPRFrame::ID_NEW_CHART_VIEW, OnNewChartView)
    ON_COMMAND(CQPRFrame::ID_REMOVE_CHART_VIEW, OnRemoveChartView)
END_MESSAGE_MAP()

CQPRFrame::CQPRFrame() = default;

CQPRFrame::~CQPRFrame() = default;

CRuntimeClass* CQPRFrame::GetDefaultProjectViewClass() const
{
    return RUNTIME_CLASS(CRunDevOpView);
}

BOOL CQPRFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!GetProjectServices().IsLiveAlarmSwitchOn())
        return CRunBaseFrame::OnCreateClient(lpcs, pContext);
    CRect client;
    GetClientRect(&client);
    if (!m_TabView.Create(this, client, kTabContainerStyle, AFX_IDW_PANE_FIRST)) {
        // The frame still opens, empty, as it always has.
        GetLogFile().Log("Fail creating the project frame's tabs.");
        return TRUE;
    }
    m_bHasTabs = TRUE;
    m_TabView.SetOffsetInside(kTabOffsetInside);
    m_TabView.SetOffsetOutside(kTabOffsetOutside);
    if (m_TabImages.Create(IDB_TAB_IMAGES, kTabImageWidth, kTabImageGrow, kTabImageMask))
        m_TabView.SetImageList(&m_TabImages);
    CreateTabPages(pContext);
    m_TabView.ActivatePage(PAGE_CONTROL);
    return TRUE;
}

BOOL CQPRFrame::CreateTabPages(CCreateContext* pContext)
{
    CRuntimeClass* pRunViewClass = pContext != nullptr ? pContext->m_pNewViewClass : nullptr;
    CWnd* pControl = m_TabView.AddPage(pRunViewClass, pContext, kControlPageTitle, PAGE_CONTROL);
    if (auto* view = dynamic_cast<CView*>(pControl); view != nullptr && GetActiveView() == nullptr)
        SetActiveView(view, FALSE);
    CRuntimeClass* pLiveAlarmViewClass = GetLiveAlarmViewClass();
    if (pLiveAlarmViewClass == nullptr) {
        GetLogFile().Log("The live alarm view is not available: the project frame shows the control page only.");
        return pControl != nullptr ? TRUE : FALSE;
    }
    CWnd* pAlarm = m_TabView.AddPage(pLiveAlarmViewClass, pContext, kAlarmPageTitle, PAGE_ALARM);
    return pControl != nullptr && pAlarm != nullptr ? TRUE : FALSE;
}

// The close box of a project closes the project, not only its window: it
// becomes the active child first, so that File Close reaches this frame's
// document and no other project's.
void CQPRFrame::OnClose()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == nullptr || pMain == this) {
        CRunBaseFrame::OnClose();
        return;
    }
    MDIActivate();
    pMain->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
}

LRESULT CQPRFrame::OnFrameQuery(WPARAM, LPARAM)
{
    return 0;
}

void CQPRFrame::OnNewChartView() {}

void CQPRFrame::OnRemoveChartView() {}

int CQPRFrame::SetFirstPageName(LPCTSTR)
{
    return 0;
}

BOOL CQPRFrame::AddChartViewPage(CQPRViewProp*)
{
    return TRUE;
}

int CQPRFrame::SelectPage(int)
{
    return 0;
}
