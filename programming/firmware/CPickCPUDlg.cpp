#include "programming/firmware/CPickCPUDlg.h"

#include "comm/CImageProgrammer.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CPickCPUDlg, CDialog)

CPickCPUDlg::CPickCPUDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

BOOL CPickCPUDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CPU));
    pCombo->ResetContent();
    int nCount = 0;
    const DWORD* pSignatures = GetCrcCpuSignatures(nCount);
    for (int i = 0; i < nCount; ++i) {
        const int nItem = pCombo->AddString(GetCrcCpuName(pSignatures[i]));
        pCombo->SetItemData(nItem, pSignatures[i]);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CPickCPUDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CPU, m_nSelection);
}

void CPickCPUDlg::OnOK()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CPU));
    if (m_nSelection < 0 || m_nSelection >= pCombo->GetCount()) {
        AfxMessageBox("Please pick a CPU.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_dwSignature = static_cast<DWORD>(pCombo->GetItemData(m_nSelection));
    CDialog::OnOK();
}
