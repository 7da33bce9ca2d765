#include "graphics/basemap/CQuorixMapFrame.h"

#include "graphics/basemap/CQuorixMapView.h"
#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWinApp.h"

#include <QMdiSubWindow>
#include <QWidget>

IMPLEMENT_DYNCREATE(CQuorixMapFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CQuorixMapFrame, CMDIChildWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CQuorixMapFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // Without a menu of its own the main window would fall back to the
    // menu without the project's commands while the map is in front.
    if (GetMenu() == nullptr)
        m_menu.LoadMenu(kProjectMenuID);
    return TRUE;
}

void CQuorixMapFrame::ActivateFrame(int /*nCmdShow*/)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    auto* pDoc = dynamic_cast<CQuorixDoc*>(GetActiveDocument());
    if (pMain != nullptr && pDoc != nullptr && pMain->GetMenu() != nullptr)
        RebuildDeviceMenus(*pMain->GetMenu(), *pDoc);
}

void CQuorixMapFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_hWnd == nullptr)
        return;
    if (!bAddToTitle)
        return;
    CDocument* pDoc = GetActiveDocument();
    CString title = pDoc != nullptr ? pDoc->GetTitle() : m_strTitle;
    if (const auto* pView = dynamic_cast<const CQuorixMapView*>(GetActiveView())) {
        if (!pView->GetTitlePart().IsEmpty())
            title += ":" + pView->GetTitlePart();
    }
    m_hWnd->setWindowTitle(QString::fromLatin1(title.GetString()));
}

void CQuorixMapFrame::OnClose()
{
    if (m_pSubWindow != nullptr)
        m_pSubWindow->hide();
    else
        ShowWindow(SW_HIDE);
}

BOOL CQuorixMapFrame::RebuildDeviceMenus(CMenu& menu, const CQuorixDoc& doc)
{
    CMenu* pInterrogate = nullptr;
    CMenu* pImport = nullptr;
    BOOL bWebFound = FALSE;
    for (int p = static_cast<int>(menu.GetMenuItemCount()) - 1; p >= 0; --p) {
        CMenu* pPopup = menu.GetSubMenu(p);
        if (pPopup == nullptr)
            continue;
        for (int i = static_cast<int>(pPopup->GetMenuItemCount()) - 1; i >= 0; --i) {
            if (!bWebFound && pPopup->GetMenuItemID(i) == kCmdWebConnect) {
                pPopup->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
                bWebFound = TRUE;
                continue;
            }
            CMenu* pSub = pPopup->GetSubMenu(i);
            if (pSub == nullptr || pSub->GetMenuItemCount() == 0)
                continue;
            const UINT nFirst = pSub->GetMenuItemID(0);
            if (pInterrogate == nullptr && nFirst == kCmdFirstInterrogate)
                pInterrogate = pSub;
            else if (pImport == nullptr && nFirst == kCmdFirstImport)
                pImport = pSub;
        }
    }
    if (pInterrogate == nullptr || pImport == nullptr)
        return FALSE;
    while (pInterrogate->GetMenuItemCount() > 0)
        pInterrogate->DeleteMenu(0, MF_BYPOSITION);
    while (pImport->GetMenuItemCount() > 0)
        pImport->DeleteMenu(0, MF_BYPOSITION);
    const int nDevices = doc.GetDataSrcCount();
    for (int i = 0; i < nDevices; ++i) {
        const CBaseDataSrc* pDataSrc = doc.GetDataSrc(i);
        const CString name = pDataSrc != nullptr ? pDataSrc->GetName() : CString();
        pInterrogate->AppendMenu(MF_STRING, kCmdFirstInterrogate + static_cast<UINT>(i), name);
        pImport->AppendMenu(MF_STRING, kCmdFirstImport + static_cast<UINT>(i), name);
    }
    pInterrogate->AppendMenu(MF_STRING, kCmdFirstInterrogate + static_cast<UINT>(nDevices), "ALL");
    return TRUE;
}
