#include "programming/CMultiPelkDlg.h"

#include "platform/ui/DDX.h"

BEGIN_MESSAGE_MAP(CMultiPelkDlg, CDialog)
    ON_BN_CLICKED(CMultiPelkDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CMultiPelkDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CMultiPelkDlg::CMultiPelkDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
}

void CMultiPelkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PORT, m_nCascadePort);
    DDX_Check(pDX, IDC_ENABLE, m_bCascade);
    DDX_Text(pDX, IDC_ADDRESS, m_nCascadeAddr);
    DDV_MinMaxInt(pDX, m_nCascadeAddr, 0, 255);
}

// The framework's OK: the fields are read and checked, and the dialog stays
// open on a range message.
void CMultiPelkDlg::OnOKButton()
{
    CDialog::OnOK();
}

void CMultiPelkDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

BOOL CMultiPelkDlg::EditCascade(CWnd* pParent, int& bCascade, int& nCascadeAddr, int& nCascadePort)
{
    CMultiPelkDlg dlg(pParent);
    dlg.m_bCascade = bCascade;
    dlg.m_nCascadeAddr = nCascadeAddr;
    dlg.m_nCascadePort = nCascadePort;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    bCascade = dlg.m_bCascade;
    nCascadeAddr = dlg.m_nCascadeAddr;
    nCascadePort = dlg.m_nCascadePort;
    return TRUE;
}
