#include "graphics/customview/CQuorixCustomFrame.h"

#include "graphics/customview/CQuorixCustomView.h"
#include "widgets/MainFrameLink.h"

#include "platform/ui/COXSizeControlBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/QtBridge.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CQuorixCustomFrame, CRunBaseFrame)

BEGIN_MESSAGE_MAP(CQuorixCustomFrame, CRunBaseFrame)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_CLOSE()
    ON_COMMAND(CQuorixCustomFrame::ID_VIEW_BASEMAP_TOOLS, OnViewBasemapTools)
    ON_UPDATE_COMMAND_UI(CQuorixCustomFrame::ID_VIEW_BASEMAP_TOOLS, OnUpdateViewBasemapTools)
END_MESSAGE_MAP()

CQuorixCustomFrame::CQuorixCustomFrame() = default;

CQuorixCustomFrame::~CQuorixCustomFrame() = default;

CString CQuorixCustomFrame::GetActivePageTitle() const
{
    const auto* pView = dynamic_cast<const CQuorixCustomView*>(GetActiveView());
    return pView != nullptr ? pView->GetPageTitle() : CString();
}

LRESULT CQuorixCustomFrame::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    if (m_bTitlePending) {
        m_bTitlePending = FALSE;
        OnUpdateFrameTitle(TRUE);
    }
    if (dynamic_cast<CQuorixCustomView*>(GetActiveView()) != nullptr) {
        const CString title = GetActivePageTitle();
        if (title != m_strPageTitle) {
            m_strPageTitle = title;
            m_bTitlePending = TRUE;
        }
    }
    return CRunBaseFrame::OnIdleUpdateCmdUI(wParam, lParam);
}

void CQuorixCustomFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_hWnd == nullptr)
        return;
    if (CMDIFrameWnd* pMain = GetMDIFrame())
        pMain->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle)
        return;
    m_hWnd->setWindowTitle(AfxToQt(BuildProjectTitle(GetActiveDocument(), GetActivePageTitle())));
}

void CQuorixCustomFrame::OnClose()
{
    if (CMainFrameLink* pMain = GetMainFrameLink())
        pMain->ShowBasemapBar(FALSE);
    CRunBaseFrame::OnClose();
}

BOOL CQuorixCustomFrame::IsBasemapBarVisible()
{
    CMainFrameLink* pMain = GetMainFrameLink();
    return pMain != nullptr && pMain->IsBasemapBarVisible() ? TRUE : FALSE;
}

void CQuorixCustomFrame::OnViewBasemapTools()
{
    if (CMainFrameLink* pMain = GetMainFrameLink())
        pMain->ShowBasemapBar(!IsBasemapBarVisible());
}

void CQuorixCustomFrame::OnUpdateViewBasemapTools(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetMainFrameLink() != nullptr);
    pCmdUI->SetCheck(IsBasemapBarVisible());
}
