#include "programming/firmware/CPickCPUDlg.h"

#include "core/FlashCrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

namespace {

struct PickableCpu {
    const char* name;
    DWORD dwSignature;
};

// The processors of the maker's loggers, in the order offered.
constexpr PickableCpu kPickableCpus[] = {
    {"Mega128 (Pelk Hardware Rev 4 and 5)", 0x0002971E},
    {"Mega1280", 0x0003971E},
    {"Mega1281", 0x0004971E},
    {"Mega2560", 0x0001981E},
    {"Mega2561 (Pelk Hardware Rev 6 and 7)", 0x0002981E},
};

} // namespace

IMPLEMENT_DYNAMIC(CPickCPUDlg, CDialog)

CPickCPUDlg::CPickCPUDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

BOOL CPickCPUDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CPU));
    pCombo->ResetContent();
    for (const PickableCpu& cpu : kPickableCpus) {
        if (GetCrcWordAddr(cpu.dwSignature) == 0)
            continue;
        const int nItem = pCombo->AddString(cpu.name);
        pCombo->SetItemData(nItem, cpu.dwSignature);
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
