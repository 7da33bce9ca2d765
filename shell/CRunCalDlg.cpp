#include "shell/CRunCalDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CRunCalDlg, CDialog)

CRunCalDlg::CRunCalDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CRunCalDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAMETER, m_parmCombo);
    DDX_Text(pDX, IDC_CAL_VALUE, m_dCalValue);
}

BOOL CRunCalDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_parmCombo.ResetContent();
    int nAdded = 0;
    for (int i = 0; i < m_parmNames.GetSize(); ++i) {
        if (m_parmCombo.AddString(m_parmNames[i]) < 0)
            break;
        ++nAdded;
    }
    if (nAdded > 0) {
        m_parmCombo.SetCurSel(0);
        m_nSelIndex = 0;
    }
    UpdateData(FALSE);
    return TRUE;
}

void CRunCalDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nSel = m_parmCombo.GetCurSel();
    if (nSel >= 0)
        m_nSelIndex = nSel;
    EndDialog(IDOK);
}
