#include "shell/CFacilityBar.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CFrameWnd.h"
#include "project/CQuorixDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFacilityBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(CFacilityBar, COXSizeControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS
                           | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;

// The text after the last separator of a path.
CString FileNameOf(const CString& path)
{
    const int nSlash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(nSlash + 1);
}

} // namespace

CFacilityBar::CFacilityBar() = default;

CFacilityBar::~CFacilityBar()
{
    // The trees' windows go before the objects the array deletes.
    for (int i = 0; i < m_trees.GetSize(); ++i) {
        if (m_trees.GetAt(i)->m_hWnd != nullptr)
            m_trees.GetAt(i)->DestroyWindow();
    }
}

BOOL CFacilityBar::CreateBar(CFrameWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CBRS_ALIGN_BOTTOM;
    return Create(pParentWnd, lpszTitle, nID, style, CRect(0, 0, 0, 0));
}

int CFacilityBar::OnCreate(LPCREATESTRUCT)
{
    CRect client;
    GetClientRect(&client);
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, client, this, IDC_TABS))
        return -1;
    AddFacilityTree(GetUsersFolder() + kProjectFileName, kFirstTabName);
    m_tabs.SetCurSel(0);
    return 0;
}

void CFacilityBar::AddFacilityTree(LPCTSTR lpszProjectPath, LPCTSTR lpszTabName)
{
    auto* pTree = new CFacilityTreeCtrl(lpszProjectPath);
    m_trees.Add(pTree);
    pTree->Create(kTreeStyle, CRect(0, 0, 0, 0), &m_tabs, IDC_FACILITY_TREE);
    m_tabs.InsertItem(m_tabs.GetItemCount(), lpszTabName);
    PlaceTrees();
}

void CFacilityBar::Refresh(const CQuorixDoc& doc)
{
    const CString docName = FileNameOf(doc.GetPathName());
    for (int i = 0; i < m_trees.GetSize(); ++i) {
        CFacilityTreeCtrl* pTree = m_trees.GetAt(i);
        if (pTree->m_hWnd != nullptr && FileNameOf(pTree->GetProjectPath()).CompareNoCase(docName) == 0)
            pTree->Rebuild(doc);
    }
}

void CFacilityBar::OnSizedOrDocked(int cx, int cy, BOOL, int)
{
    if (m_tabs.m_hWnd == nullptr)
        return;
    m_tabs.MoveWindow(0, 0, cx, cy, TRUE);
    PlaceTrees();
}

void CFacilityBar::PlaceTrees()
{
    CRect page;
    m_tabs.GetClientRect(&page);
    m_tabs.AdjustRect(FALSE, &page);
    for (int i = 0; i < m_trees.GetSize(); ++i) {
        if (m_trees.GetAt(i)->m_hWnd != nullptr)
            m_trees.GetAt(i)->MoveWindow(&page);
    }
}
