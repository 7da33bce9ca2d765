#include "programming/logger/CPelkToolSheet.h"

#include "programming/logger/CPelkBasePg.h"

IMPLEMENT_DYNAMIC(CPelkToolSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CPelkToolSheet, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPelkToolSheet::CPelkToolSheet(LPCTSTR caption, CWnd* pParentWnd) : CPropertySheet(caption, pParentWnd, 0)
{
}

CPropertySheet* CPelkToolSheet::SheetOfClass(const CPropertyPage* pPage, const CRuntimeClass* pClass)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    return pSheet != nullptr && pSheet->IsKindOf(pClass) ? pSheet : nullptr;
}

LRESULT CPelkToolSheet::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

BOOL CPelkToolSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->ShowWindow(SW_HIDE);
    if (CWnd* pHelp = GetDlgItem(IDHELP))
        pHelp->ShowWindow(SW_HIDE);
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->SetWindowText("Close");
    CenterWindow();
    SetTimer(SheetTimerID, SheetTimerMs);
    m_bInTimer = FALSE;
    return TRUE;
}

void CPelkToolSheet::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == SheetTimerID && !m_bInTimer) {
        m_bInTimer = TRUE;
        CPropertyPage* pPage = GetActivePage();
        if (pPage != nullptr && pPage->IsKindOf(RUNTIME_CLASS(CPelkBasePg)))
            static_cast<CPelkBasePg*>(pPage)->OnSheetTimer();
        m_bInTimer = FALSE;
    }
    CPropertySheet::OnTimer(nIDEvent);
}

void CPelkToolSheet::OnDestroy()
{
    KillTimer(SheetTimerID);
    CPropertySheet::OnDestroy();
}
