#include "programming/hoistrel/CHoistrelProgSheet.h"

namespace {

constexpr const char* kHoistrelSheetCaption = " Hoistrel Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProgSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CHoistrelProgSheet, CPropertySheet)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHoistrelProgSheet::CHoistrelProgSheet(CPropertyPage* pSelectPage, CWnd* pParentWnd)
    : CPropertySheet(kHoistrelSheetCaption, pParentWnd, 0), m_pSelectPage(pSelectPage)
{
    AddPage(&m_connPg);
    AddPage(&m_profilerPg);
    AddPage(&m_advPg);
    AddPage(&m_motorPg);
    AddPage(&m_calPg);
    (void)m_pSelectPage;
}

CHoistrelProgSheet::~CHoistrelProgSheet() = default;

CHoistrelProgSheet* CHoistrelProgSheet::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CHoistrelProgSheet)))
        return nullptr;
    return static_cast<CHoistrelProgSheet*>(pSheet);
}

LRESULT CHoistrelProgSheet::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return QueryPelkPageSiblings(*this, wParam, lParam);
}

BOOL CHoistrelProgSheet::BuildProfilerRecord(HoistrelProfilerRecord& record)
{
    record = m_profilerRecord;
    if (m_profilerPg.GetSafeHwnd() != nullptr && !m_profilerPg.StoreFields(record))
        return FALSE;
    if (m_advPg.GetSafeHwnd() != nullptr && !m_advPg.StoreFields(record))
        return FALSE;
    return TRUE;
}

void CHoistrelProgSheet::ProfilerRecordChanged(BOOL bWritten)
{
    for (CHoistrelProfilingPg* pPage : {static_cast<CHoistrelProfilingPg*>(&m_profilerPg),
                                        static_cast<CHoistrelProfilingPg*>(&m_advPg)}) {
        if (pPage->GetSafeHwnd() == nullptr)
            continue;
        pPage->SyncConfig(FALSE);
        if (bWritten)
            pPage->MarkModified(FALSE);
    }
}

// "Close" and "Apply", no Cancel or Help: the pages write on Apply and on
// Close, so there is nothing to cancel.
BOOL CHoistrelProgSheet::OnInitDialog()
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

void CHoistrelProgSheet::OnTimer(UINT_PTR nIDEvent)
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

void CHoistrelProgSheet::OnDestroy()
{
    KillTimer(m_nTimerID);
    CPropertySheet::OnDestroy();
}
