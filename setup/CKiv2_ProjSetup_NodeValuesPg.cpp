#include "setup/CKiv2_ProjSetup_NodeValuesPg.h"

#include "widgets/CKiv2_SiteTreeCtrl.h"

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_NodeValuesPg, CKiv2_ProjSetup_BasePg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_NodeValuesPg, CKiv2_ProjSetup_BasePg)
    ON_MESSAGE(WM_SITETREE_SELCHANGED, OnSiteTreeSelChanged)
END_MESSAGE_MAP()

LRESULT CKiv2_ProjSetup_NodeValuesPg::OnSiteTreeSelChanged(WPARAM wParam, LPARAM lParam)
{
    CKiv2_ProjSetup_BasePg::OnTreeSelChanged(wParam, lParam);
    const auto* pNotify = reinterpret_cast<const CKiv2_SiteTreeNotify*>(lParam);
    if (!m_bReady || pNotify == nullptr || !UpdateData(TRUE))
        return 0;
    // The tree has moved already: the values go back into the node they
    // came from, whatever is highlighted now.
    if (!WriteLoadedNode())
        return 0;
    ShowNodeOfAddr(pNotify->m_addr);
    return 0;
}

BOOL CKiv2_ProjSetup_NodeValuesPg::OnKillActive()
{
    if (!UpdateData(TRUE) || !WriteLoadedNode())
        return FALSE;
    return CKiv2_ProjSetup_BasePg::OnKillActive();
}
