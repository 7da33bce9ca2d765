#include "programming/radio/CRadioProgSheet.h"

namespace {

constexpr const char* kRadioSheetCaption = " Radio Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CRadioProgSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CRadioProgSheet, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRadioProgSheet::CRadioProgSheet(CWnd* pParentWnd) : CPropertySheet(kRadioSheetCaption, pParentWnd, 0)
{
    AddPage(&m_connPg);
    AddPage(&m_genPg);
    AddPage(&m_transPg);
}

CRadioProgSheet::~CRadioProgSheet() = default;

CRadioProgSheet* CRadioProgSheet::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CRadioProgSheet)))
        return nullptr;
    return static_cast<CRadioProgSheet*>(pSheet);
}

LRESULT CRadioProgSheet::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

// "Close" and "Apply", no Cancel or Help: Apply and Close write what the
// pages hold armed, so there is nothing to cancel.
BOOL CRadioProgSheet::OnInitDialog()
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

void CRadioProgSheet::OnTimer(UINT_PTR nIDEvent)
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

void CRadioProgSheet::OnDestroy()
{
    KillTimer(m_nTimerID);
    CPropertySheet::OnDestroy();
}
