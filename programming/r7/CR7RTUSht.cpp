#include "programming/r7/CR7RTUSht.h"

namespace {

constexpr const char* kR7SheetCaption = "R7 RTU Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CR7RTUSht, CPropertySheet)

BEGIN_MESSAGE_MAP(CR7RTUSht, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CR7RTUSht::CR7RTUSht(void* pContext, CWnd* pParentWnd)
    : CPropertySheet(kR7SheetCaption, pParentWnd, 0), m_pContext(pContext)
{
    // The command page is built but not added: no one sees it here.
    AddPage(&m_connPg);
    AddPage(&m_genPg);
}

CR7RTUSht::~CR7RTUSht() = default;

CR7RTUSht* CR7RTUSht::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CR7RTUSht)))
        return nullptr;
    return static_cast<CR7RTUSht*>(pSheet);
}

LRESULT CR7RTUSht::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

BOOL CR7RTUSht::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->ShowWindow(SW_HIDE);
    if (CWnd* pHelp = GetDlgItem(IDHELP))
        pHelp->ShowWindow(SW_HIDE);
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->SetWindowText("Close");
    CenterWindow();
    SetTimer(m_nTimerID, SheetTimerMs);
    m_bInTimer = FALSE;
    return TRUE;
}

void CR7RTUSht::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTimerID && !m_bInTimer && m_pIdleGuard == nullptr && m_nIdleGuard == 0) {
        m_bInTimer = TRUE;
        CPropertyPage* pPage = GetActivePage();
        if (pPage != nullptr && pPage->IsKindOf(RUNTIME_CLASS(CPelkBasePg)))
            static_cast<CPelkBasePg*>(pPage)->OnSheetTimer();
        m_bInTimer = FALSE;
    }
    CPropertySheet::OnTimer(nIDEvent);
}

void CR7RTUSht::OnDestroy()
{
    KillTimer(m_nTimerID);
    CPropertySheet::OnDestroy();
}
