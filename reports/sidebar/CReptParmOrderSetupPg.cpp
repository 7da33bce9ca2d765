#include "reports/sidebar/CReptParmOrderSetupPg.h"

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptParm.h"

IMPLEMENT_DYNCREATE(CReptParmOrderSetupPg, CBaseReptSetupPg)

BEGIN_MESSAGE_MAP(CReptParmOrderSetupPg, CBaseReptSetupPg)
    ON_LBN_SELCHANGE(IDC_ITEMS, OnSelChangeItems)
    ON_BN_CLICKED(IDC_UP, OnUp)
    ON_BN_CLICKED(IDC_DOWN, OnDown)
END_MESSAGE_MAP()

CReptParmOrderSetupPg::CReptParmOrderSetupPg() : CBaseReptSetupPg(IDD) {}

CString CReptParmOrderSetupPg::ItemLine(const CMirelReportDoc& doc, int nItem)
{
    const CReptParm* pItem = doc.GetItem(nItem);
    if (pItem == nullptr || pItem->GetParm() == nullptr)
        return CString();
    CString line;
    const int nSource = pItem->GetSourceIndex();
    if (nSource < doc.GetDataSrcCount()) {
        if (const CBaseDataSrc* pSource = doc.GetDataSrc(nSource))
            line = pSource->GetNameWithID();
    }
    return line + "." + pItem->GetParm()->GetNameUnit();
}

void CReptParmOrderSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CBaseReptSetupPg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEMS, m_ItemList);
}

BOOL CReptParmOrderSetupPg::OnInitDialog()
{
    CBaseReptSetupPg::OnInitDialog();
    if (m_pDoc != nullptr) {
        for (int i = 0; i < m_pDoc->GetItemCount(); ++i) {
            if (m_ItemList.AddString(ItemLine(*m_pDoc, i)) < 0)
                break;
        }
    }
    UpdateButtons();
    return TRUE;
}

BOOL CReptParmOrderSetupPg::OnApply()
{
    UpdateData(TRUE);
    return CBaseReptSetupPg::OnApply();
}

void CReptParmOrderSetupPg::OnSelChangeItems()
{
    UpdateData(TRUE);
    if (m_ItemList.GetCurSel() >= 0)
        UpdateButtons();
}

void CReptParmOrderSetupPg::OnUp()
{
    const int nLine = m_ItemList.GetCurSel();
    if (m_pDoc == nullptr || nLine <= 0 || nLine >= m_pDoc->GetItemCount())
        return;
    MoveItem(nLine, nLine - 1);
}

void CReptParmOrderSetupPg::OnDown()
{
    const int nLine = m_ItemList.GetCurSel();
    if (m_pDoc == nullptr || nLine < 0 || nLine >= m_ItemList.GetCount() - 1 || nLine >= m_pDoc->GetItemCount() - 1)
        return;
    MoveItem(nLine, nLine + 1);
}

void CReptParmOrderSetupPg::MoveItem(int nFrom, int nTo)
{
    CString line;
    m_ItemList.GetText(nFrom, line);
    if (m_ItemList.DeleteString(static_cast<UINT>(nFrom)) < 0)
        return;
    if (m_ItemList.InsertString(nTo, line) < 0) {
        m_ItemList.InsertString(nFrom, line);
        return;
    }
    COwnedPtrArray<CReptParm>& items = m_pDoc->GetItems();
    CReptParm* pMoved = items.GetAt(nFrom);
    items.SetAt(nFrom, items.GetAt(nTo));
    items.SetAt(nTo, pMoved);
    CDWordArray& order = m_pDoc->GetItemOrder();
    if (nFrom < order.GetSize() && nTo < order.GetSize()) {
        const DWORD dwMoved = order.GetAt(nFrom);
        order.SetAt(nFrom, order.GetAt(nTo));
        order.SetAt(nTo, dwMoved);
    }
    m_ItemList.SetCurSel(nTo);
    UpdateData(FALSE);
    UpdateButtons();
    WriteOrderToDiag();
}

void CReptParmOrderSetupPg::UpdateButtons()
{
    const int nLine = m_ItemList.GetSafeHwnd() != nullptr ? m_ItemList.GetCurSel() : -1;
    if (CWnd* pUp = GetDlgItem(IDC_UP))
        pUp->EnableWindow(nLine > 0);
    if (CWnd* pDown = GetDlgItem(IDC_DOWN))
        pDown->EnableWindow(nLine >= 0 && nLine < m_ItemList.GetCount() - 1);
}

void CReptParmOrderSetupPg::WriteOrderToDiag()
{
    CDebugObj& diag = GetDebugObj();
    diag.DiagLine("---- Report Parameter Order ---------");
    for (int i = 0; i < m_ItemList.GetCount(); ++i) {
        CString line;
        m_ItemList.GetText(i, line);
        diag.DiagLine(line);
    }
    diag.DiagLine("-------------------------------------");
}
