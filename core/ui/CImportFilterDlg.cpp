#include "core/ui/CImportFilterDlg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_COLUMNS = 1021;
constexpr int IDC_FILTER_GROUP = 2564;

// The check box of each filter bit and the edit of each limit.
constexpr int kFilterChecks[CImportColumn::FilterBitCount] = {2555, 2557, 2551, 2552, 2553};
constexpr int kLimitEdits[CImportColumn::LimitCount] = {2556, 2558, 2554, 1685, 1686, 1687};

} // namespace

BEGIN_MESSAGE_MAP(CImportFilterDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_COLUMNS, OnColumnChange)
END_MESSAGE_MAP()

CImportFilterDlg::CImportFilterDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CImportFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int bit = 0; bit < CImportColumn::FilterBitCount; ++bit)
        DDX_Check(pDX, kFilterChecks[bit], m_bFilter[bit]);
    for (int limit = 0; limit < CImportColumn::LimitCount; ++limit)
        DDX_Text(pDX, kLimitEdits[limit], m_dLimit[limit]);
}

BOOL CImportFilterDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_COLUMNS));
    for (int i = 0; i < m_columns.GetSize(); ++i) {
        const CImportColumn* column = m_columns.GetAt(i);
        CString label;
        if (m_parmLabel)
            label = m_parmLabel(column->GetNID());
        else
            label.Format("0x%X", static_cast<unsigned>(column->GetNID()));
        if (list->AddString(label) < 0)
            break;
    }
    if (list->GetCount() > 0) {
        list->SetCurSel(0);
        ShowColumn(0);
    }
    return result;
}

void CImportFilterDlg::StoreShownColumn()
{
    if (m_nShownColumn < 0 || m_nShownColumn >= m_columns.GetSize())
        return;
    CImportColumn& column = *m_columns.GetAt(m_nShownColumn);
    for (int bit = 0; bit < CImportColumn::FilterBitCount; ++bit)
        column.SetFilterBit(bit, m_bFilter[bit]);
    for (int limit = 0; limit < CImportColumn::LimitCount; ++limit)
        column.SetLimit(limit, m_dLimit[limit]);
}

void CImportFilterDlg::ShowColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_columns.GetSize())
        return;
    const CImportColumn& column = *m_columns.GetAt(nColumn);
    for (int bit = 0; bit < CImportColumn::FilterBitCount; ++bit)
        m_bFilter[bit] = column.GetFilterBit(bit) ? 1 : 0;
    for (int limit = 0; limit < CImportColumn::LimitCount; ++limit)
        m_dLimit[limit] = column.GetLimit(limit);
    UpdateData(FALSE);
    CString line;
    static_cast<CListBox*>(GetDlgItem(IDC_COLUMNS))->GetText(nColumn, line);
    CString caption;
    caption.Format("Remove whole data record when '%s'", line.GetString());
    SetDlgItemText(IDC_FILTER_GROUP, caption);
    m_nShownColumn = nColumn;
}

void CImportFilterDlg::OnColumnChange()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_COLUMNS));
    const int nChosen = list->GetCurSel();
    // A limit that does not read keeps the list on the column it belongs to.
    if (!UpdateData(TRUE)) {
        list->SetCurSel(m_nShownColumn);
        return;
    }
    StoreShownColumn();
    ShowColumn(nChosen);
}

void CImportFilterDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreShownColumn();
    EndDialog(IDOK);
}
