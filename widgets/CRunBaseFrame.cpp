#include "widgets/CRunBaseFrame.h"

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CView.h"
#include "platform/ui/QtBridge.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CRunBaseFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CRunBaseFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

CRuntimeClass* g_pProjectViewClass = nullptr;

} // namespace

CRunBaseFrame::CRunBaseFrame() = default;

CRunBaseFrame::~CRunBaseFrame() = default;

void CRunBaseFrame::SetProjectViewClass(CRuntimeClass* pViewClass)
{
    g_pProjectViewClass = pViewClass;
}

CRuntimeClass* CRunBaseFrame::GetProjectViewClass() const
{
    return g_pProjectViewClass != nullptr ? g_pProjectViewClass : GetDefaultProjectViewClass();
}

BOOL CRunBaseFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // A display page is a window of the project: without a menu of its own
    // the main window would show the menu of no project while the page is
    // in front, without the project's commands and its window list, as if
    // the project and its run view had been closed.
    if (GetMenu() == nullptr)
        m_menu.LoadMenu(kProjectMenuID);
    return TRUE;
}

void CRunBaseFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(kShowMaximized);
}

int CRunBaseFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CMDIChildWnd::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

LRESULT CRunBaseFrame::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateCommandSources();
    return 0;
}

BOOL CRunBaseFrame::IsProjectViewActive(CView*& pView, CDocument*& pDoc)
{
    pView = GetActiveView();
    pDoc = GetActiveDocument();
    CRuntimeClass* pProjectViewClass = GetProjectViewClass();
    return dynamic_cast<CQuorixDoc*>(pDoc) != nullptr && pView != nullptr && pProjectViewClass != nullptr &&
                   pView->IsKindOf(pProjectViewClass)
               ? TRUE
               : FALSE;
}

CString CRunBaseFrame::GetViewCaption(CView* pView) const
{
    const auto* pDoc = dynamic_cast<CQuorixDoc*>(pView != nullptr ? pView->GetDocument() : nullptr);
    const CBaseDataSrc* pDataSrc = pDoc != nullptr ? pDoc->GetCurDataSrc() : nullptr;
    return pDataSrc != nullptr ? pDataSrc->GetName() : CString();
}

CString CRunBaseFrame::BuildProjectTitle(CDocument* pDoc, const CString& caption) const
{
    CString title = pDoc != nullptr ? pDoc->GetTitle() : m_strTitle;
    if (m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        title += number;
    }
    if (!caption.IsEmpty())
        title += ":" + caption;
    return title;
}

void CRunBaseFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CView* pView = nullptr;
    CDocument* pDoc = nullptr;
    if (m_hWnd == nullptr || !IsProjectViewActive(pView, pDoc)) {
        CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
        return;
    }
    // The main frame's title names the active child; it goes first.
    if (CMDIFrameWnd* pMain = GetMDIFrame())
        pMain->OnUpdateFrameTitle(bAddToTitle);
    if ((GetStyle() & FWS_ADDTOTITLE) && bAddToTitle)
        m_hWnd->setWindowTitle(AfxToQt(BuildProjectTitle(pDoc, GetViewCaption(pView))));
}
