#include "setup/CSel1ParmDlg.h"

#include "model/CParmNID.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CSel1ParmDlg, CSelParmPickerDlg)

BEGIN_MESSAGE_MAP(CSel1ParmDlg, CSelParmPickerDlg)
    ON_BN_CLICKED(CSelParmPickerDlg::IDC_OK, OnOKButton)
END_MESSAGE_MAP()

CSel1ParmDlg::CSel1ParmDlg(int nGroupMode, CWnd* pParent)
    : CSelParmPickerDlg(IDD, nGroupMode, /*bGroup0Stays=*/true, pParent)
{
}

void CSel1ParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CSelParmPickerDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE, m_strDevice);
}

BOOL CSel1ParmDlg::OnInitDialog()
{
    CSelParmPickerDlg::OnInitDialog();
    LoadGroupList();
    FillAvailableList();
    CListBox& list = AvailableList();
    if (list.GetCount() > 0)
        list.SetCurSel(0);
    ShowSelectedGroupUnits();
    SelectCallerNID();
    MakeBoldLabels({{IDC_PARMS_LABEL, "Parameters"}, {IDC_UNITS_LABEL, "Units"}, {IDC_DEVICE_LABEL, "Device"}});
    UpdateData(FALSE);
    list.SetFocus();
    return FALSE; // the focus is on the list
}

void CSel1ParmDlg::SelectCallerNID()
{
    CListBox& list = AvailableList();
    const WORD wGroup = GetNIDGroupIndex(m_dwNID);
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetItemData(i) != wGroup)
            continue;
        list.SetCurSel(i);
        ShowGroupUnits(wGroup);
        m_nUnit = GetNIDItemIndex(m_dwNID);
        return;
    }
}

void CSel1ParmDlg::OnOKButton()
{
    if (!UpdateData(TRUE))
        return;
    const int nGroup = SelectedGroup();
    if (nGroup < 0)
        return;
    m_dwNID = MakeParmNID(static_cast<WORD>(nGroup), std::max(m_nUnit, 0));
    EndDialog(IDOK);
}
