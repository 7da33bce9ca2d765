#include "programming/sensor/CSensorProgSht.h"

IMPLEMENT_DYNAMIC(CSensorProgSht, CPropertySheet)
IMPLEMENT_DYNAMIC(CStageMaxProgSht, CSensorProgSht)
IMPLEMENT_DYNAMIC(CAPGProgSht, CSensorProgSht)
IMPLEMENT_DYNAMIC(CCameraProgSht, CSensorProgSht)
IMPLEMENT_DYNAMIC(CW850ProgSht, CSensorProgSht)

BEGIN_MESSAGE_MAP(CSensorProgSht, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSensorProgSht::CSensorProgSht(LPCTSTR caption, CWnd* pParentWnd) : CPropertySheet(caption, pParentWnd, 0)
{
}

CStageMaxProgSht::CStageMaxProgSht(CWnd* pParentWnd) : CSensorSheetOf(" StageMax Setup ", pParentWnd)
{
}

CAPGProgSht::CAPGProgSht(CWnd* pParentWnd) : CSensorSheetOf(" APG DO-500 Setup ", pParentWnd)
{
}

CCameraProgSht::CCameraProgSht(CWnd* pParentWnd) : CSensorSheetOf("Camera Setup ", pParentWnd)
{
}

CW850ProgSht::CW850ProgSht(CWnd* pParentWnd) : CSensorSheetOf("W850 Wave Sensor Setup ", pParentWnd)
{
}

CPropertySheet* CSensorProgSht::SheetOfClass(const CPropertyPage* pPage, const CRuntimeClass* pClass)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    return pSheet != nullptr && pSheet->IsKindOf(pClass) ? pSheet : nullptr;
}

CStageMaxProgSht* CStageMaxProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CStageMaxProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CStageMaxProgSht)));
}

CAPGProgSht* CAPGProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CAPGProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CAPGProgSht)));
}

CCameraProgSht* CCameraProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CCameraProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CCameraProgSht)));
}

CW850ProgSht* CW850ProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CW850ProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CW850ProgSht)));
}

LRESULT CSensorProgSht::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

// "Close" and "Apply", no Cancel or Help: Apply and Close write what the
// pages hold armed, so there is nothing to cancel.
BOOL CSensorProgSht::OnInitDialog()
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

void CSensorProgSht::OnTimer(UINT_PTR nIDEvent)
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

void CSensorProgSht::OnDestroy()
{
    KillTimer(m_nTimerID);
    CPropertySheet::OnDestroy();
}
