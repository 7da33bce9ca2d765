#include "programming/adapter/CAX485ProgSht.h"

namespace {

constexpr const char* kAdapterSheetCaption = " Z-Node FR/Ax-RS485 Adapter Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CAX485ProgSht, CPropertySheet)

BEGIN_MESSAGE_MAP(CAX485ProgSht, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAX485ProgSht::CAX485ProgSht(CWnd* pParentWnd) : CPropertySheet(kAdapterSheetCaption, pParentWnd, 0)
{
    AddPage(&m_connPg);
    AddPage(&m_genPg);
    AddPage(&m_cmdPg);
}

CAX485ProgSht::~CAX485ProgSht() = default;

CAX485ProgSht* CAX485ProgSht::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CAX485ProgSht)))
        return nullptr;
    return static_cast<CAX485ProgSht*>(pSheet);
}

LRESULT CAX485ProgSht::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

// "Close" and "Apply", no Cancel or Help: Apply writes what the pages hold
// armed, so there is nothing to cancel.
BOOL CAX485ProgSht::OnInitDialog()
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

void CAX485ProgSht::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTimerID && !m_bInTimer) {
        m_bInTimer = TRUE;
        CPropertyPage* pPage = GetActivePage();
        if (pPage != nullptr && pPage->IsKindOf(RUNTIME_CLASS(CPelkBasePg)))
            static_cast<CPelkBasePg*>(pPage)->OnSheetTimer();
        m_bInTimer = FALSE;
    }
    CPropertySheet::OnTimer(nIDEvent);
}

void CAX485ProgSht::OnDestroy()
{
    KillTimer(m_nTimerID);
    CPropertySheet::OnDestroy();
}
