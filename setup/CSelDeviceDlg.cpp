#include "setup/CSelDeviceDlg.h"

#include "platform/ui/CComboBox.h"

IMPLEMENT_DYNAMIC(CSelDeviceDlg, CDialog)

BEGIN_MESSAGE_MAP(CSelDeviceDlg, CDialog)
    ON_LBN_DBLCLK(CSelDeviceDlg::IDC_DEVICES, OnDblClkDevices)
END_MESSAGE_MAP()

CSelDeviceDlg::CSelDeviceDlg(const CStringArray& names, CWnd* pParent) : CDialog(IDD, pParent), m_names(names) {}

BOOL CSelDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_DEVICES));
    for (int i = 0; i < m_names.GetSize(); ++i)
        if (pList->AddString(m_names.GetAt(i)) < 0)
            break;
    pList->SetCurSel(0);
    pList->SetFocus();
    CenterWindow();
    return FALSE; // the focus is on the list
}

void CSelDeviceDlg::OnOK()
{
    m_nSelIndex = static_cast<CListBox*>(GetDlgItem(IDC_DEVICES))->GetCurSel();
    CDialog::OnOK();
}

void CSelDeviceDlg::OnDblClkDevices()
{
    OnOK();
}
