#include "setup/CSelAddParmDlg.h"

#include "core/ui/CoreUiStrings.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CListCtrl.h"

IMPLEMENT_DYNAMIC(CSelAddParmDlg, CBaseDlg)

BEGIN_MESSAGE_MAP(CSelAddParmDlg, CBaseDlg)
    ON_BN_CLICKED(CSelAddParmDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CSelAddParmDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CSelAddParmDlg::CSelAddParmDlg(std::span<CParmObj* const> parms, CWnd* pParent)
    : CBaseDlg(IDD, pParent), m_parms(parms)
{
}

CListCtrl& CSelAddParmDlg::ParmList() const
{
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_PARMS));
}

int CSelAddParmDlg::SortedRow(const CString& nameUnit) const
{
    const CListCtrl& list = ParmList();
    int nRow = 0;
    while (nRow < list.GetItemCount() && list.GetItemText(nRow, 0).Compare(nameUnit) <= 0)
        ++nRow;
    return nRow;
}

BOOL CSelAddParmDlg::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    CListCtrl& list = ParmList();
    CRect client;
    list.GetClientRect(&client);
    // The name takes three fifths of the width, the device the rest.
    list.InsertColumn(0, "Parameter", LVCFMT_LEFT, client.Width() * 3 / 5);
    list.InsertColumn(1, "Device", LVCFMT_LEFT, client.Width() * 2 / 5);
    for (size_t i = 0; i < m_parms.size(); ++i) {
        const CString nameUnit = m_parms[i]->GetNameUnit();
        const int nItem = list.InsertItem(SortedRow(nameUnit), nameUnit);
        if (nItem < 0)
            break;
        list.SetItemText(nItem, 1, m_parms[i]->GetDataSrcNameWithID());
        list.SetItemData(nItem, i);
    }
    return TRUE;
}

void CSelAddParmDlg::OnOKButton()
{
    const CListCtrl& list = ParmList();
    const int nRow = list.GetNextItem(-1, LVNI_SELECTED);
    if (nRow < 0) {
        AfxMessageBox(IDS_INVALID_LIST_SELECTION, MB_OK);
        return;
    }
    m_nSelIndex = static_cast<int>(list.GetItemData(nRow));
    EndOK();
}

void CSelAddParmDlg::OnCancelButton()
{
    EndCancel();
}
