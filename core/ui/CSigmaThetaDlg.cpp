#include "core/ui/CSigmaThetaDlg.h"

#include "core/ui/ControlHelpers.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"

namespace {

constexpr int IDC_PARAMETERS = 1680;

} // namespace

BEGIN_MESSAGE_MAP(CSigmaThetaDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

CSigmaThetaDlg::CSigmaThetaDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    // Enter and Escape leave the dialog open; the close box is Cancel.
    SetCloseBoxButton(1000);
}

BOOL CSigmaThetaDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETERS));
    combo->ResetContent();
    if (m_names.GetSize() != m_values.GetSize()) {
        AfxMessageBox("Mismatch array size.", MB_OK | MB_ICONEXCLAMATION);
        return result;
    }
    for (int i = 0; i < m_names.GetSize(); ++i) {
        const int nItem = combo->AddString(m_names.GetAt(i));
        if (nItem < 0)
            break;
        combo->SetItemData(nItem, m_values.GetAt(i));
    }
    if (m_nSelected < m_names.GetSize())
        SetComboSelByItemData(*combo, static_cast<DWORD_PTR>(static_cast<DWORD>(m_nSelected)));
    return result;
}

void CSigmaThetaDlg::OnGuardedOK()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETERS));
    const int nItem = combo->GetCurSel();
    if (nItem < 0)
        return;
    m_nSelected = static_cast<int>(static_cast<DWORD>(combo->GetItemData(nItem)));
    if (m_nSelected != -1)
        EndDialog(IDOK);
}

void CSigmaThetaDlg::OnGuardedCancel()
{
    EndDialog(IDCANCEL);
}
