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

constexpr COLORREF kTreeBackground = RGB(255, 255, 224);
constexpr COLORREF kTreeText = RGB(2, 15, 125);

} // namespace

namespace {

// The document's own handlers: the dragged or edited item is the source,
// the drop target the destination.
class CDocumentTreeHandler : public CSiteTreeDocHandler {
public:
    LRESULT OnTreeSelect(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeSelect(&notify.m_addr);
    }
    LRESULT OnTreeRename(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeRename(&notify.m_addr, notify.m_pszText);
    }
    LRESULT OnTreeMoveSite(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeMoveSite(&notify.m_addr, &notify.m_addr2);
    }
    LRESULT OnTreeMoveDevice(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeMoveDevice(&notify.m_addr, &notify.m_addr2);
    }
    LRESULT OnTreeMoveSensor(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) override
    {
        return doc.OnTreeMoveSensor(&notify.m_addr, &notify.m_addr2);
    }
};

CDocumentTreeHandler g_documentTreeHandler;

} // namespace

CSiteTreePanelBar::CSiteTreePanelBar() : COXSizeControlBar(SZBARF_STDMOUSECLICKS), m_pHandler(&g_documentTreeHandler)
{
}

int CSiteTreePanelBar::OnCreate(LPCREATESTRUCT)
{
    CRect client;
    GetClientRect(&client);
    if (!m_siteTree.Create(kSiteTreeStyle, client, this, IDC_SITE_TREE))
        return -1;
    m_siteTree.m_pNotifyWnd = this;
    m_siteTree.m_bContextMenu = TRUE;
    m_siteTree.SetBkColor(kTreeBackground);
    m_siteTree.SetTextColor(kTreeText);
    return 0;
}

void CSiteTreePanelBar::OnSizedOrDocked(int cx, int cy, BOOL, int)
{
    if (m_siteTree.m_hWnd != nullptr)
        m_siteTree.MoveWindow(0, 0, cx, cy, TRUE);
}

void CSiteTreePanelBar::SetDocument(CQuorixDoc* pDoc)
{
    if (pDoc != m_pDoc)
        m_nSelAddrIndex = -1;
    m_pDoc = pDoc;
    if (pDoc == nullptr)
        ClearSiteTree();
}

// The item the user had selected stays selected across a rebuild while it
// still exists; otherwise the first site opens on its first device, which
// becomes the selection.
BOOL CSiteTreePanelBar::UpdateSiteTree()
{
    if (m_pDoc == nullptr) {
        GetDebugObj().DiagSourceMsg("NULL document object.", __FILE__, __LINE__);
        return FALSE;
    }
    if (m_siteTree.m_hWnd == nullptr) {
        GetDebugObj().DiagSourceMsg("Site tree control not created.", __FILE__, __LINE__);
        return FALSE;
    }
    const BOOL bBuilt = m_siteTree.RebuildTree(m_pDoc);
    if (m_nSelAddrIndex >= 0 && !m_siteTree.SelectTreeItem(m_nSelAddrIndex))
        m_nSelAddrIndex = -1;
    if (m_nSelAddrIndex < 0) {
        HTREEITEM hFirst = m_siteTree.GetRootItem();
        HTREEITEM hChild = hFirst != nullptr ? m_siteTree.GetChildItem(hFirst) : nullptr;
        m_siteTree.Expand(hFirst, TVE_EXPAND);
        if (hChild != nullptr) {
            m_siteTree.Expand(hChild, TVE_EXPAND);
            m_nSelAddrIndex = static_cast<int>(m_siteTree.GetItemData(hChild));
            m_siteTree.SelectItem(hChild);
        }
    }
    return bBuilt;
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
    if (message == WM_SITETREE_SELCHANGED)
        m_nSelAddrIndex = static_cast<int>(wParam);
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
