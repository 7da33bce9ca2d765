#include "setup/newdev/CNewDevWizSontekUnitPg.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/BuiltinSensorTables.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/CNewDevWizSheet.h"


IMPLEMENT_DYNAMIC(CNewDevWizSontekUnitPg, CNewDevWizBasePg)

BEGIN_MESSAGE_MAP(CNewDevWizSontekUnitPg, CNewDevWizBasePg)
    ON_NOTIFY(NM_CLICK, CNewDevWizSontekUnitPg::IDC_PARM_TREE, OnClickParmTree)
END_MESSAGE_MAP()

CNewDevWizSontekUnitPg::CNewDevWizSontekUnitPg() : CNewDevWizBasePg(IDD) {}

void CNewDevWizSontekUnitPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_Radio(pDX, kUnitButtonIDs[0], m_nUnit);
}

BOOL CNewDevWizSontekUnitPg::OnInitDialog()
{
    CNewDevWizBasePg::OnInitDialog();
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return FALSE;
    const CParmPropPtrArray& props = pSheet->GetParmProps();
    m_NIDs.RemoveAll();
    m_Flags.RemoveAll();
    for (int i = 0; i < props.GetSize(); ++i) {
        m_NIDs.Add(props.GetAt(i)->m_dwNID);
        m_Flags.Add(static_cast<WORD>(props.GetAt(i)->m_bSelected));
    }
    m_ParmTree.m_bCheckBox = TRUE;
    m_ParmTree.Create(IDC_PARM_TREE, this);
    HideParmUnitButtons(*this);
    FillTree(pSheet->GetDevType());
    UpdateData(FALSE);
    OnTreeClick();
    return TRUE;
}

void CNewDevWizSontekUnitPg::FillTree(DWORD dwDevType)
{
    m_ParmTree.LoadNIDList(GetDevTypeText(static_cast<int>(dwDevType), DEVTYPE_TEXT_SHORTNAME), m_NIDs);
    HTREEITEM hRoot = m_ParmTree.GetRootItem();
    if (hRoot == nullptr)
        return;
    m_ParmTree.Expand(hRoot, TVE_EXPAND);
    int i = 0;
    for (HTREEITEM hChild = m_ParmTree.GetChildItem(hRoot); hChild != nullptr;
         hChild = m_ParmTree.GetNextSiblingItem(hChild), ++i)
        m_ParmTree.SetItemCheck(hChild, m_Flags.GetAt(i) != 0);
    if (HTREEITEM hFirst = m_ParmTree.GetChildItem(hRoot)) {
        m_ParmTree.SelectItem(hFirst);
        m_nUnit = GetNIDItemIndex(m_NIDs.GetAt(0));
    }
}

BOOL CNewDevWizSontekUnitPg::OnSetActive()
{
    if (GetWizSheet() == nullptr)
        return FALSE;
    return CNewDevWizBasePg::OnSetActive();
}

void CNewDevWizSontekUnitPg::OnClickParmTree(NMHDR*, LRESULT* pResult)
{
    OnTreeClick();
    *pResult = 0;
}

void CNewDevWizSontekUnitPg::OnTreeClick()
{
    UpdateData(TRUE);
    HTREEITEM hSelected = m_ParmTree.GetSelectedItem();
    if (hSelected == nullptr)
        return;
    // No unit chosen keeps the parameter's own: a unit of -1 would become
    // a unit number no group has.
    if (m_nShown >= 0 && m_nShown < m_NIDs.GetSize() && m_nUnit >= 0)
        m_NIDs.SetAt(m_nShown, MakeParmNID(GetNIDGroupIndex(m_NIDs.GetAt(m_nShown)), m_nUnit));
    const int nSelected = static_cast<int>(m_ParmTree.GetItemData(hSelected));
    if (nSelected == m_nShown)
        return;
    m_nShown = nSelected;
    if (nSelected >= 0 && nSelected < m_NIDs.GetSize()) {
        ShowUnitsOf(m_NIDs.GetAt(nSelected));
        m_nUnit = GetNIDItemIndex(m_NIDs.GetAt(nSelected));
    } else {
        // The device itself has no units to choose.
        m_nShown = -1;
        HideParmUnitButtons(*this);
        m_nUnit = -1;
    }
    UpdateData(FALSE);
}

void CNewDevWizSontekUnitPg::ShowUnitsOf(DWORD dwNID)
{
    const WORD wGroup = GetNIDGroupIndex(dwNID);
    ShowParmUnitButtons(*this, wGroup, GetParmDB().GetGroupItemCount(wGroup));
}

BOOL CNewDevWizSontekUnitPg::StoreParms()
{
    // The unit chosen last counts even without another click.
    OnTreeClick();
    int i = 0;
    for (HTREEITEM hRoot = m_ParmTree.GetRootItem(); hRoot != nullptr; hRoot = m_ParmTree.GetNextSiblingItem(hRoot)) {
        for (HTREEITEM hChild = m_ParmTree.GetChildItem(hRoot); hChild != nullptr && i < m_Flags.GetSize();
             hChild = m_ParmTree.GetNextSiblingItem(hChild), ++i)
            m_Flags.SetAt(i, m_ParmTree.IsItemChecked(hChild) ? 1 : 0);
    }
    CParmPropPtrArray& props = GetWizSheet()->GetParmProps();
    if (m_NIDs.GetSize() != props.GetSize()) {
        GetDebugObj().DiagLine("Bad parameter array size.");
        return FALSE;
    }
    for (int j = 0; j < props.GetSize(); ++j) {
        props.GetAt(j)->m_dwNID = m_NIDs.GetAt(j);
        props.GetAt(j)->m_bSelected = m_Flags.GetAt(j);
    }
    return TRUE;
}

LRESULT CNewDevWizSontekUnitPg::OnWizardNext()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr || !StoreParms())
        return -1;
    return pSheet->GetNextPage(IDD);
}

BOOL CNewDevWizSontekUnitPg::OnWizardFinish()
{
    if (GetWizSheet() == nullptr || !StoreParms())
        return FALSE;
    return CNewDevWizBasePg::OnWizardFinish();
}
