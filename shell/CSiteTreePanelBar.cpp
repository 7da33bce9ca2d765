#include "shell/CSiteTreePanelBar.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CSiteTreePanelBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(CSiteTreePanelBar, COXSizeControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kSiteTreeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                 TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;

} // namespace

CSiteTreePanelBar::CSiteTreePanelBar() : COXSizeControlBar(SZBARF_STDMOUSECLICKS) {}

int CSiteTreePanelBar::OnCreate(LPCREATESTRUCT)
{
    CRect client;
    GetClientRect(&client);
    if (!m_siteTree.Create(kSiteTreeStyle, client, this, IDC_SITE_TREE))
        return -1;
    m_siteTree.m_pNotifyWnd = this;
    m_siteTree.m_bContextMenu = TRUE;
    return 0;
}

void CSiteTreePanelBar::OnSizedOrDocked(int cx, int cy, BOOL, int)
{
    if (m_siteTree.m_hWnd != nullptr)
        m_siteTree.MoveWindow(0, 0, cx, cy, TRUE);
}

void CSiteTreePanelBar::SetDocument(CQuorixDoc* pDoc)
{
    m_pDoc = pDoc;
    if (pDoc == nullptr)
        ClearSiteTree();
}

BOOL CSiteTreePanelBar::UpdateSiteTree()
{
    if (m_siteTree.m_hWnd == nullptr) {
        GetDebugObj().DiagLine("Site tree control not created.");
        return FALSE;
    }
    if (m_pDoc == nullptr)
        return FALSE;
    if (!m_siteTree.RebuildTree(m_pDoc))
        return FALSE;
    m_siteTree.ExpandLevels(2);
    return TRUE;
}

void CSiteTreePanelBar::ClearSiteTree()
{
    if (m_siteTree.m_hWnd == nullptr) {
        GetDebugObj().DiagLine("Site tree control not created.");
        return;
    }
    m_siteTree.DeleteAllItems();
    m_siteTree.m_addrArray.RemoveAll();
}

LRESULT CSiteTreePanelBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_SITETREE_SELCHANGED && message <= WM_SITETREE_MOVESENSOR) {
        const auto* pNotify = reinterpret_cast<const CKiv2_SiteTreeNotify*>(lParam);
        return pNotify != nullptr ? ForwardToDocument(message, *pNotify) : 0;
    }
    if (message == WM_SITETREE_REFRESHSTATE)
        return m_siteTree.m_hWnd != nullptr ? m_siteTree.SendMessage(message, wParam, lParam) : 0;
    return COXSizeControlBar::WindowProc(message, wParam, lParam);
}

LRESULT CSiteTreePanelBar::ForwardToDocument(UINT message, const CKiv2_SiteTreeNotify& notify)
{
    if (m_pDoc == nullptr || m_pHandler == nullptr)
        return 0;
    switch (message) {
    case WM_SITETREE_SELCHANGED:
        return m_pHandler->OnTreeSelect(*m_pDoc, notify);
    case WM_SITETREE_RENAME:
        return m_pHandler->OnTreeRename(*m_pDoc, notify);
    case WM_SITETREE_MOVESITE:
        return m_pHandler->OnTreeMoveSite(*m_pDoc, notify);
    case WM_SITETREE_MOVEDEVICE:
        return m_pHandler->OnTreeMoveDevice(*m_pDoc, notify);
    case WM_SITETREE_MOVESENSOR:
        return m_pHandler->OnTreeMoveSensor(*m_pDoc, notify);
    default:
        return 0;
    }
}
