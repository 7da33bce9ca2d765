#include "alarms/ui/CCopyAlarmBaseDlg.h"

IMPLEMENT_DYNAMIC(CCopyAlarmBaseDlg, CDialog)

BEGIN_MESSAGE_MAP(CCopyAlarmBaseDlg, CDialog)
    ON_BN_CLICKED(CCopyAlarmBaseDlg::IDC_COPY, OnCopy)
    ON_BN_CLICKED(CCopyAlarmBaseDlg::IDC_CLOSE, OnClose)
END_MESSAGE_MAP()

CCopyAlarmBaseDlg::CCopyAlarmBaseDlg(UINT nIDTemplate, CBaseDataSrc* pDataSrc, CParmAlarmSet* pSet, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pDataSrc(pDataSrc), m_pSet(pSet)
{
}

void CCopyAlarmBaseDlg::OnClose()
{
    EndDialog(IDOK);
}

void CCopyAlarmBaseDlg::InitCheckList(CListCtrl& list, int nID, LPCTSTR lpszColumn)
{
    list.SubclassDlgItem(nID, this);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, lpszColumn, LVCFMT_LEFT, 240);
}

void CCopyAlarmBaseDlg::AddRow(CListCtrl& list, LPCTSTR lpszText, int nData)
{
    const int nRow = list.InsertItem(list.GetItemCount(), lpszText);
    list.SetItemData(nRow, static_cast<DWORD_PTR>(nData));
}

std::vector<int> CCopyAlarmBaseDlg::CheckedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetCheck(i))
            rows.push_back(static_cast<int>(list.GetItemData(i)));
    return rows;
}
