#include "setup/device/CAutoSyncPelkRTCDlg.h"

IMPLEMENT_DYNAMIC(CAutoSyncPelkRTCDlg, CDialog)

BEGIN_MESSAGE_MAP(CAutoSyncPelkRTCDlg, CDialog)
    ON_BN_CLICKED(CAutoSyncPelkRTCDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CAutoSyncPelkRTCDlg::IDC_CANCEL, OnCancelButton)
    ON_BN_CLICKED(CDailySchEditor::IDC_EVERY, OnModeClicked)
    ON_BN_CLICKED(CDailySchEditor::IDC_AT, OnModeClicked)
    ON_BN_CLICKED(CDailySchEditor::IDC_ENABLE, OnEnableSchedule)
END_MESSAGE_MAP()

CAutoSyncPelkRTCDlg::CAutoSyncPelkRTCDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAutoSyncPelkRTCDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_Editor.Exchange(pDX);
}

BOOL CAutoSyncPelkRTCDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Editor.Load(*this);
    m_Editor.EnableModeControls(*this);
    UpdateData(FALSE);
    OnEnableSchedule();
    return TRUE;
}

void CAutoSyncPelkRTCDlg::OnModeClicked()
{
    UpdateData(TRUE);
    m_Sch.GetDailySch().SetMode(IsDlgButtonChecked(CDailySchEditor::IDC_AT) ? CDailySch::kModeFixedTimes
                                                                             : CDailySch::kModeInterval);
    m_Editor.EnableModeControls(*this);
}

void CAutoSyncPelkRTCDlg::OnEnableSchedule()
{
    if (!UpdateData(TRUE))
        return;
    m_Editor.EnableByEnableFlag(*this);
    UpdateData(FALSE);
}

void CAutoSyncPelkRTCDlg::OnOKButton()
{
    if (!UpdateData(TRUE) || !m_Editor.StorePickers())
        return;
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CAutoSyncPelkRTCDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
