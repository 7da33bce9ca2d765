#include "graphics/customview/CRTDisplayDlg.h"

#include "datasrc/CParmObj.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "setup/CSelAddParmDlg.h"

#include <vector>

namespace {

CString RTDisplayString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CRTDisplayDlg, CBaseDlg)

BEGIN_MESSAGE_MAP(CRTDisplayDlg, CBaseDlg)
    ON_BN_CLICKED(CRTDisplayDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CRTDisplayDlg::IDC_CANCEL, OnCancelButton)
    ON_BN_CLICKED(CRTDisplayDlg::IDC_UP, OnUp)
    ON_BN_CLICKED(CRTDisplayDlg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CRTDisplayDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CRTDisplayDlg::IDC_DEL, OnDel)
END_MESSAGE_MAP()

CRTDisplayDlg::CRTDisplayDlg(CWnd* pParent) : CBaseDlg(IDD, pParent) {}

void CRTDisplayDlg::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INTERVAL, m_strInterval);
    DDX_Text(pDX, IDC_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

CListCtrl& CRTDisplayDlg::ParmList() const
{
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_PARMS));
}

BOOL CRTDisplayDlg::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    CListCtrl& list = ParmList();
    CRect window;
    list.GetWindowRect(&window);
    list.InsertColumn(0, RTDisplayString(IDS_PARAMETER), LVCFMT_LEFT, window.Width() * 3 / 5);
    list.InsertColumn(1, RTDisplayString(IDS_DEVICE), LVCFMT_LEFT, window.Width() * 2 / 5);
    for (int i = 0; i < m_ActiveParms.GetSize(); ++i)
        InsertRow(i);
    ShowTimes();
    return TRUE;
}

void CRTDisplayDlg::InsertRow(int nRow)
{
    const auto* pParm = static_cast<const CParmObj*>(m_ActiveParms.GetAt(nRow));
    InsertParmRow(ParmList(), nRow, pParm->GetNameUnit(), pParm->GetDataSrcNameWithID());
}

void CRTDisplayDlg::ShowTimes()
{
    m_strInterval.Format("%ld", static_cast<long>(m_nInterval));
    m_strDuration = FormatIntervalText(m_nDuration, IntervalHours);
    UpdateData(FALSE);
}

void CRTDisplayDlg::OnOKButton()
{
    UpdateData(TRUE);
    LONG lInterval = 0;
    LONG lDuration = 0;
    auto* pInterval = static_cast<CEdit*>(GetDlgItem(IDC_INTERVAL));
    auto* pDuration = static_cast<CEdit*>(GetDlgItem(IDC_DURATION));
    if (!ParseIntervalText(lInterval, m_strInterval, pInterval, IntervalSeconds, TRUE, TRUE, TRUE)
        || !ParseIntervalText(lDuration, m_strDuration, pDuration, IntervalHours, TRUE, TRUE, TRUE)) {
        ShowTimes();
        return;
    }
    m_nInterval = static_cast<int>(lInterval);
    m_nDuration = static_cast<int>(lDuration);
    EndOK();
}

void CRTDisplayDlg::OnCancelButton()
{
    EndCancel();
}

void CRTDisplayDlg::SwapRows(int nFirst, int nSecond)
{
    CListCtrl& list = ParmList();
    for (int nCol = 0; nCol < 2; ++nCol) {
        const CString first = list.GetItemText(nFirst, nCol);
        list.SetItemText(nFirst, nCol, list.GetItemText(nSecond, nCol));
        list.SetItemText(nSecond, nCol, first);
    }
    void* pFirst = m_ActiveParms.GetAt(nFirst);
    m_ActiveParms.SetAt(nFirst, m_ActiveParms.GetAt(nSecond));
    m_ActiveParms.SetAt(nSecond, pFirst);
    list.SetItemState(nSecond, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(nSecond);
}

void CRTDisplayDlg::OnUp()
{
    const int nMark = ParmList().GetSelectionMark();
    if (nMark > 0)
        SwapRows(nMark, nMark - 1);
}

void CRTDisplayDlg::OnDown()
{
    const int nMark = ParmList().GetSelectionMark();
    if (nMark >= 0 && nMark < ParmList().GetItemCount() - 1)
        SwapRows(nMark, nMark + 1);
}

void CRTDisplayDlg::OnAdd()
{
    std::vector<CParmObj*> candidates;
    for (int i = 0; i < m_CandidateParms.GetSize(); ++i)
        candidates.push_back(static_cast<CParmObj*>(m_CandidateParms.GetAt(i)));
    CSelAddParmDlg dialog(candidates, this);
    if (dialog.DoModal() != IDOK)
        return;
    const int nChosen = dialog.m_nSelIndex;
    if (nChosen < 0 || nChosen >= m_CandidateParms.GetSize())
        return;
    m_ActiveParms.Add(m_CandidateParms.GetAt(nChosen));
    m_CandidateParms.RemoveAt(nChosen);
    InsertRow(static_cast<int>(m_ActiveParms.GetSize()) - 1);
}

void CRTDisplayDlg::OnDel()
{
    CListCtrl& list = ParmList();
    const int nMark = list.GetSelectionMark();
    if (nMark < 0 || nMark >= m_ActiveParms.GetSize() || !list.DeleteItem(nMark))
        return;
    m_CandidateParms.Add(m_ActiveParms.GetAt(nMark));
    m_ActiveParms.RemoveAt(nMark);
    const int nCount = list.GetItemCount();
    if (nCount == 0)
        return;
    const int nNew = nMark < nCount ? nMark : nCount - 1;
    list.SetItemState(nNew, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(nNew);
}
