#include "setup/device/CSampLogIntvInputDlg.h"

#include "platform/ui/DDX.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "core/ui/ValidateSampLogIntervals.h"

IMPLEMENT_DYNAMIC(CSampLogIntvInputDlg, CDialog)

BEGIN_MESSAGE_MAP(CSampLogIntvInputDlg, CDialog)
    ON_EN_KILLFOCUS(CSampLogIntvInputDlg::IDC_LOG_INTERVAL, OnKillfocusLogInterval)
    ON_EN_KILLFOCUS(CSampLogIntvInputDlg::IDC_SAMPLE_INTERVAL, OnKillfocusSampleInterval)
    ON_BN_CLICKED(CSampLogIntvInputDlg::IDC_OK, OnOKClicked)
    ON_BN_CLICKED(CSampLogIntvInputDlg::IDC_CANCEL, OnCancelClicked)
END_MESSAGE_MAP()

CSampLogIntvInputDlg::CSampLogIntvInputDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    // Enter and Escape leave the dialog open; the close box is Cancel.
    SetCloseBoxButton(IDC_CANCEL);
}

BOOL CSampLogIntvInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strLogInterval = CKiv_DevSetup_PelkPg::FormatLogIntervalText(m_nLogInterval);
    m_strSampleInterval = CKiv_DevSetup_PelkPg::FormatLogIntervalText(m_nSampleInterval);
    UpdateData(FALSE);
    return TRUE;
}

void CSampLogIntvInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_strLogInterval);
    DDX_Text(pDX, IDC_SAMPLE_INTERVAL, m_strSampleInterval);
}

void CSampLogIntvInputDlg::OnOK() {}

void CSampLogIntvInputDlg::OnCancel() {}

void CSampLogIntvInputDlg::OnKillfocusLogInterval()
{
    UpdateData(TRUE);
    if (!CKiv_DevSetup_PelkPg::IsIntervalText(m_strLogInterval)
        || !CKiv_DevSetup_PelkPg::IsIntervalText(m_strSampleInterval))
        return;
    m_nLogInterval = CKiv_DevSetup_PelkPg::ParseLogIntervalText(m_strLogInterval);
    m_nSampleInterval = m_nLogInterval;
    m_strSampleInterval = CKiv_DevSetup_PelkPg::FormatLogIntervalText(m_nSampleInterval);
    UpdateData(FALSE);
}

void CSampLogIntvInputDlg::OnKillfocusSampleInterval()
{
    UpdateData(TRUE);
    if (!CKiv_DevSetup_PelkPg::IsIntervalText(m_strLogInterval)
        || !CKiv_DevSetup_PelkPg::IsIntervalText(m_strSampleInterval))
        return;
    m_nLogInterval = CKiv_DevSetup_PelkPg::ParseLogIntervalText(m_strLogInterval);
    m_nSampleInterval = CKiv_DevSetup_PelkPg::ParseLogIntervalText(m_strSampleInterval);
    if (m_nSampleInterval == 0)
        m_nLogInterval = 0;
    else if (m_nLogInterval < m_nSampleInterval || m_nLogInterval % m_nSampleInterval != 0)
        m_nLogInterval = m_nSampleInterval;
    m_strLogInterval = CKiv_DevSetup_PelkPg::FormatLogIntervalText(m_nLogInterval);
    UpdateData(FALSE);
}

void CSampLogIntvInputDlg::OnOKClicked()
{
    UpdateData(TRUE);
    if (!CKiv_DevSetup_PelkPg::CheckIntervalText(m_strLogInterval)
        || !CKiv_DevSetup_PelkPg::CheckIntervalText(m_strSampleInterval))
        return;
    m_nLogInterval = CKiv_DevSetup_PelkPg::ParseLogIntervalText(m_strLogInterval);
    m_nSampleInterval = CKiv_DevSetup_PelkPg::ParseLogIntervalText(m_strSampleInterval);
    if (ValidateSampLogIntervals(m_nSampleInterval, m_nLogInterval))
        EndDialog(IDOK);
}

void CSampLogIntvInputDlg::OnCancelClicked()
{
    EndDialog(IDCANCEL);
}
