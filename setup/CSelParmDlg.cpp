#include "setup/CSelParmDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CSelParmDlg, CSelParmPickerDlg)

BEGIN_MESSAGE_MAP(CSelParmDlg, CSelParmPickerDlg)
    ON_BN_CLICKED(CSelParmPickerDlg::IDC_OK, OnOKButton)
END_MESSAGE_MAP()

CSelParmDlg::CSelParmDlg(int nGroupMode, CWnd* pParent)
    : CSelParmPickerDlg(IDD, nGroupMode, /*bGroup0Stays=*/true, pParent)
{
}

void CSelParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CSelParmPickerDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE, m_strDevice);
}

BOOL CSelParmDlg::OnInitDialog()
{
    CSelParmPickerDlg::OnInitDialog();
    LoadGroupList();
    RemoveSelectedGroups();
    FillAvailableList();
    FillSelectedList();
    CListBox& available = AvailableList();
    if (available.GetCount() > 0)
        available.SetCurSel(0);
    ShowSelectedGroupUnits();
    available.SetFocus();
    UpdateData(FALSE);
    UpdateRemoveButton();
    UpdateAddButton();
    MakeBoldLabels({{IDC_AVAILABLE_LABEL, "Available Parameters"},
                    {IDC_SELECTED_LABEL, "Selected Parameters"},
                    {IDC_DEVICE_LABEL, "Device"}});
    if (m_bSDI12) {
        SetDlgItemText(IDC_DEVICE_LABEL, "SDI-12 Address");
        if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_DEVICE)))
            pEdit->SetReadOnly(FALSE);
    }
    return FALSE; // the focus is on the available list
}

void CSelParmDlg::OnOKButton()
{
    if (!UpdateData(TRUE))
        return;
    if (m_bSDI12) {
        m_strDevice.Trim();
        if (m_strDevice.GetLength() != 1) {
            AfxMessageBox(kInvalidAddressMessage, MB_OK);
            return;
        }
        if (m_SelNIDs.GetSize() == 0) {
            AfxMessageBox(kEmptyListMessage, MB_OK);
            return;
        }
    }
    EndDialog(IDOK);
}
