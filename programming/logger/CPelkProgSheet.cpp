#include "programming/logger/CPelkProgSheet.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

constexpr const char* kSheetCaption = " Pelk Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CPelkProgSheet, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDOK, OnCloseButton)
END_MESSAGE_MAP()

CPelkProgSheet::CPelkProgSheet(CWnd* pParentWnd) : CPropertySheet(kSheetCaption, pParentWnd, 0)
{
    AddPage(&m_connPg);
    AddPage(&m_genPg);
    AddPage(&m_pwrPg);
    AddPage(&m_ioPg);
    AddPage(&m_adPg);
    AddPage(&m_memPg);
    AddPage(&m_sdi12Pg);
    AddPage(&m_ks230Pg);
    if (GetAppProfile().m_bEnablePelkCmdTab)
        AddPage(&m_cmdPg);
}

CPelkProgSheet::~CPelkProgSheet() = default;

CPelkProgSheet* CPelkProgSheet::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CPelkProgSheet)))
        return nullptr;
    return static_cast<CPelkProgSheet*>(pSheet);
}

LRESULT CPelkProgSheet::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

BOOL CPelkProgSheet::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    ArrangeButtons();
    CenterWindow();
    SetTimer(m_nTimerID, SheetTimerMs);
    m_bInTimer = FALSE;
    (void)bResult;
    return TRUE;
}

// "Close" and "Apply", right-aligned, no Cancel: the pages write on Apply
// and on Close, so there is nothing to cancel.
void CPelkProgSheet::ArrangeButtons()
{
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->ShowWindow(SW_HIDE);
    if (CWnd* pHelp = GetDlgItem(IDHELP))
        pHelp->ShowWindow(SW_HIDE);
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->SetWindowText("Close");
}

void CPelkProgSheet::OnTimer(UINT_PTR nIDEvent)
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

void CPelkProgSheet::OnCloseButton()
{
    CPropertySheet::OnOK();
    m_ioPg.FlushPendingWrite();
}

void CPelkProgSheet::OnDestroy()
{
    KillTimer(m_nTimerID);
    CPropertySheet::OnDestroy();
}
