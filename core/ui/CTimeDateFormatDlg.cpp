#include "core/ui/CTimeDateFormatDlg.h"

#include "platform/ui/DDX.h"

BEGIN_MESSAGE_MAP(CTimeDateFormatDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

CTimeDateFormatDlg::CTimeDateFormatDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CTimeDateFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 2380, m_nDateFormat);
    DDX_Radio(pDX, 2381, m_nTimeFormat);
    DDX_Radio(pDX, 2382, m_nHourFormat);
    DDX_Check(pDX, 2383, m_bSeparateTimeDate);
}

void CTimeDateFormatDlg::OnGuardedOK()
{
    CDialog::OnOK();
}

void CTimeDateFormatDlg::OnGuardedCancel()
{
    CDialog::OnCancel();
}

BOOL CTimeDateFormatPrompt::AskLayout(CCSVDateTimeLayout& layout)
{
    CTimeDateFormatDlg dlg(m_pParentWnd);
    dlg.m_nDateFormat = layout.nDate;
    dlg.m_nTimeFormat = layout.nTime;
    dlg.m_nHourFormat = layout.nHour;
    dlg.m_bSeparateTimeDate = layout.nSeparate;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    layout.nDate = dlg.m_nDateFormat;
    layout.nTime = dlg.m_nTimeFormat;
    layout.nHour = dlg.m_nHourFormat;
    layout.nSeparate = dlg.m_bSeparateTimeDate;
    return TRUE;
}
