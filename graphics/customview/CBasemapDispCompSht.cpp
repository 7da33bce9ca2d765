#include "graphics/customview/CBasemapDispCompSht.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "graphics/drawing/CDrawingComp.h"
#include "model/CParmNID.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CCustViewInfo.h"
#include "project/CQuorixDoc.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CBasemapDispCompPg1, CPropertyPage)
IMPLEMENT_DYNAMIC(CBasemapDispCompSht, CPropertySheet)

BEGIN_MESSAGE_MAP(CBasemapDispCompPg1, CPropertyPage)
    ON_NOTIFY(NM_CLICK, CBasemapDispCompPg1::IDC_PARM_TREE, OnClickParmTree)
END_MESSAGE_MAP()

CBasemapDispCompPg1::CBasemapDispCompPg1() : CPropertyPage(IDD) {}

BOOL CBasemapDispCompPg1::IsSpeedUnit(DWORD dwNID)
{
    const int nGroup = GetNIDGroupIndex(dwNID);
    return nGroup == 47 || nGroup == 49 || nGroup == 195 ? TRUE : FALSE;
}

BOOL CBasemapDispCompPg1::IsDirectionUnit(DWORD dwNID)
{
    const int nGroup = GetNIDGroupIndex(dwNID);
    return nGroup == 48 || nGroup == 50 || nGroup == 196 ? TRUE : FALSE;
}

BOOL CBasemapDispCompPg1::KindHasRange(int nKind)
{
    return nKind != DC_WINDGAUGE && nKind != DC_DIGITALREADOUT && nKind != DC_READOUT ? TRUE : FALSE;
}

void CBasemapDispCompPg1::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAX, m_strMax);
    DDV_MaxChars(pDX, m_strMax, kMaxRangeChars);
    DDX_Text(pDX, IDC_MIN, m_strMin);
    DDV_MaxChars(pDX, m_strMin, kMaxRangeChars);
}

BOOL CBasemapDispCompPg1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_ParmTree.m_bCheckBox = FALSE;
    m_ParmTree.Create(IDC_PARM_TREE, this);
    if (m_pDoc != nullptr) {
        m_ParmTree.LoadGroups(m_pDoc, -1);
        PruneTree();
        SelectParmItem(0);
    }
    const int nShow = KindHasRange(m_nKind) ? SW_SHOW : SW_HIDE;
    for (int nID : {IDC_MAX, IDC_MIN, IDC_MAX_LABEL, IDC_MIN_LABEL})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->ShowWindow(nShow);
    UpdateData(FALSE);
    TakeRangeClick();
    return TRUE;
}

BOOL CBasemapDispCompPg1::IsParmItem(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return FALSE;
    const auto dwData = static_cast<DWORD>(m_ParmTree.GetItemData(hItem));
    return dwData != CParmTreeCtrl::kNoData && (dwData & 0xFFFF) != 0xFFFF ? TRUE : FALSE;
}

CParmObj* CBasemapDispCompPg1::ParmOfItem(HTREEITEM hItem) const
{
    if (!IsParmItem(hItem) || m_pDoc == nullptr)
        return nullptr;
    const auto dwData = static_cast<DWORD>(m_ParmTree.GetItemData(hItem));
    const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(static_cast<int>(dwData >> 16));
    const int nParm = static_cast<int>(dwData & 0xFFFF);
    if (pDataSrc == nullptr || nParm >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(nParm);
}

BOOL CBasemapDispCompPg1::IsShownOnPage(const CParmObj* pParm) const
{
    return m_pViewInfo != nullptr && m_pViewInfo->m_ViewProp.FindParm(pParm) >= 0 ? TRUE : FALSE;
}

void CBasemapDispCompPg1::PruneTree()
{
    if (m_pViewInfo != nullptr)
        PruneBelow(TVI_ROOT);
}

void CBasemapDispCompPg1::PruneBelow(HTREEITEM hParent)
{
    HTREEITEM hItem = hParent == TVI_ROOT ? m_ParmTree.GetRootItem() : m_ParmTree.GetChildItem(hParent);
    while (hItem != nullptr) {
        const HTREEITEM hNext = m_ParmTree.GetNextSiblingItem(hItem);
        if (!IsParmItem(hItem)) {
            PruneBelow(hItem);
        } else if (const CParmObj* pParm = ParmOfItem(hItem)) {
            if (IsShownOnPage(pParm) || (m_nKind == DC_WINDGAUGE && !IsSpeedUnit(pParm->GetParmNID())))
                m_ParmTree.DeleteItem(hItem);
        }
        hItem = hNext;
    }
}

void CBasemapDispCompPg1::SelectParmItem(DWORD dwCode)
{
    HTREEITEM hFirstGroup = m_ParmTree.GetRootItem();
    HTREEITEM hFirstDevice = nullptr;
    for (HTREEITEM hGroup = hFirstGroup; hGroup != nullptr; hGroup = m_ParmTree.GetNextSiblingItem(hGroup)) {
        for (HTREEITEM hDevice = m_ParmTree.GetChildItem(hGroup); hDevice != nullptr;
             hDevice = m_ParmTree.GetNextSiblingItem(hDevice)) {
            HTREEITEM hParm = m_ParmTree.GetChildItem(hDevice);
            if (hParm != nullptr && hFirstDevice == nullptr)
                hFirstDevice = hDevice;
            for (; hParm != nullptr; hParm = m_ParmTree.GetNextSiblingItem(hParm)) {
                if (IsParmItem(hParm) && static_cast<DWORD>(m_ParmTree.GetItemData(hParm)) == dwCode) {
                    m_ParmTree.Expand(hGroup, TVE_EXPAND);
                    m_ParmTree.Expand(hDevice, TVE_EXPAND);
                    m_ParmTree.SelectItem(hParm);
                    return;
                }
            }
        }
    }
    if (hFirstGroup != nullptr)
        m_ParmTree.Expand(hFirstGroup, TVE_EXPAND);
    if (hFirstDevice != nullptr)
        m_ParmTree.Expand(hFirstDevice, TVE_EXPAND);
}

void CBasemapDispCompPg1::ReadRange()
{
    UpdateData(TRUE);
    m_dMin = std::atof(m_strMin);
    m_dMax = std::atof(m_strMax);
}

void CBasemapDispCompPg1::WriteRange()
{
    if (m_pParm == nullptr)
        return;
    const int nDecimals = m_pParm->GetPrecision();
    m_strMin.Format("%1.*f ", nDecimals, m_dMin);
    m_strMax.Format("%1.*f ", nDecimals, m_dMax);
    UpdateData(FALSE);
}

void CBasemapDispCompPg1::EnableRange(BOOL bEnable)
{
    for (int nID : {IDC_MAX, IDC_MIN})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
}

void CBasemapDispCompPg1::OnClickParmTree(NMHDR*, LRESULT* pResult)
{
    TakeRangeClick();
    *pResult = 0;
}

void CBasemapDispCompPg1::TakeRangeClick()
{
    UpdateData(TRUE);
    const HTREEITEM hSelected = m_ParmTree.GetSelectedItem();
    if (hSelected == nullptr)
        return;
    if (!IsParmItem(hSelected)) {
        EnableRange(FALSE);
        return;
    }
    EnableRange(TRUE);
    CParmObj* pSelected = ParmOfItem(hSelected);
    if (pSelected == nullptr)
        return;
    ReadRange();
    // The range typed for the parameter shown so far is kept for its unit;
    // a range that is not one is dropped.
    if (m_pParm != nullptr && m_dMin < m_dMax)
        GetPersistProfile().SetParmRange(m_pParm->GetParmNID(), m_dMin, m_dMax);
    if (pSelected != m_pParm) {
        GetPersistProfile().GetParmRange(pSelected->GetParmNID(), m_dMin, m_dMax);
        m_pParm = pSelected;
    }
    WriteRange();
}

CParmObj* CBasemapDispCompPg1::FindWindDirection(HTREEITEM hSpeedItem) const
{
    const auto dwData = static_cast<DWORD>(m_ParmTree.GetItemData(hSpeedItem));
    const CBaseDataSrc* pDataSrc = m_pDoc != nullptr ? m_pDoc->GetDataSrc(static_cast<int>(dwData >> 16)) : nullptr;
    if (pDataSrc == nullptr)
        return nullptr;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm != nullptr && IsDirectionUnit(pParm->GetParmNID()))
            return pParm;
    }
    return nullptr;
}

BOOL CBasemapDispCompPg1::Refuse(LPCTSTR lpszMessage)
{
    AfxMessageBox(lpszMessage, MB_OK);
    return FALSE;
}

BOOL CBasemapDispCompPg1::OnKillActive()
{
    const HTREEITEM hSelected = m_ParmTree.GetSelectedItem();
    if (hSelected == nullptr)
        return Refuse("No item is selected.");
    if (!IsParmItem(hSelected))
        return Refuse("Please select a parameter to associate with the basemap component.");
    ReadRange();
    if (!(m_dMin < m_dMax))
        return Refuse("Min value must be less than max value.");
    CParmObj* pParm = ParmOfItem(hSelected);
    if (pParm == nullptr)
        return Refuse("Unknown error: unable to obtain parameter object.");
    if (IsShownOnPage(pParm))
        return Refuse("Parameter has already been assigned.");
    m_pParm = pParm;
    GetPersistProfile().SetParmRange(pParm->GetParmNID(), m_dMin, m_dMax);
    if (m_nKind != DC_WINDGAUGE)
        return TRUE;
    CParmObj* pDirection = FindWindDirection(hSelected);
    if (pDirection == nullptr)
        return Refuse("Unable to select wind direction parameter.");
    if (IsShownOnPage(pDirection))
        return Refuse("Wind direction has already been assigned.");
    m_pWindDirParm = pDirection;
    return TRUE;
}

CBasemapDispCompSht::CBasemapDispCompSht(CQuorixDoc* pDoc, CCustViewInfo* pViewInfo, int nKind, CWnd* pParentWnd)
    : CPropertySheet(IDS_CAPTION, pParentWnd)
{
    m_Page1.m_pDoc = pDoc;
    m_Page1.m_pViewInfo = pViewInfo;
    m_Page1.m_nKind = nKind;
    AddPage(&m_Page1);
}
