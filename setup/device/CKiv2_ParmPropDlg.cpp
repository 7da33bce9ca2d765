#include "setup/device/CKiv2_ParmPropDlg.h"

#include "comm/CCommConnection.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CKiv2_ParmPropDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_ParmPropDlg, CDialog)
    ON_BN_CLICKED(CKiv2_ParmPropDlg::IDC_CUSTOM, OnCustomNames)
    ON_BN_CLICKED(CKiv2_ParmPropDlg::IDC_CHANGE_UID, OnChangeUniqueID)
END_MESSAGE_MAP()

CKiv2_ParmPropDlg::CKiv2_ParmPropDlg(CQuorixDoc* pDoc, const CKiv2_SiteTreeAddr& addr, CWnd* pParent)
    : CDialog(IDD, pParent), m_pDoc(pDoc), m_Addr(addr)
{
}

CParmObj* CKiv2_ParmPropDlg::LocateParm(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr)
{
    const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    const CKiv_DevNode* pDevice = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    if (pDevice == nullptr)
        return nullptr;
    const CKiv_DevNode* pNode = pDevice->GetChild(addr.m_nSensorIdx);
    if (pNode == nullptr)
        pNode = pDevice;
    const CKiv_ParmAddr* pParmAddr = pNode->GetParmAddr(addr.m_nParmIdx);
    if (pParmAddr == nullptr)
        return nullptr;
    const CBaseDataSrc* pDataSrc = doc.GetDataSrc(pParmAddr->m_nDataSrcIdx);
    if (pDataSrc == nullptr || pParmAddr->m_nParmIdx < 0 || pParmAddr->m_nParmIdx >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(pParmAddr->m_nParmIdx);
}

void CKiv2_ParmPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT, m_UnitCombo);
    DDX_Text(pDX, IDC_FULL_NAME, m_strFullName);
    DDX_Text(pDX, IDC_FULL_UNIT, m_strFullUnit);
    DDX_Text(pDX, IDC_ABBR_NAME, m_strAbbrName);
    DDX_Text(pDX, IDC_ABBR_UNIT, m_strAbbrUnit);
    DDX_Check(pDX, IDC_CUSTOM, m_bCustomNames);
    DDX_Check(pDX, IDC_ENABLED, m_bEnabled);
    DDX_Text(pDX, IDC_OFFSET, m_dOffset);
    DDX_Text(pDX, IDC_SCALE, m_dScale);
    DDX_Check(pDX, IDC_CALIBRATE, m_bAllowCalibrate);
    DDX_CBIndex(pDX, IDC_PRECISION, m_nPrecisionIndex);
    DDX_Check(pDX, IDC_CHANGE_UID, m_bChangeUniqueID);
    DDX_Text(pDX, IDC_UID, m_nUniqueID);
}

BOOL CKiv2_ParmPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateData(TRUE);
    if (CParmObj* pParm = m_pDoc != nullptr ? LocateParm(*m_pDoc, m_Addr) : nullptr) {
        m_bEnabled = pParm->IsEnabled() ? 1 : 0;
        m_bCustomNames = pParm->IsCustomText() ? 1 : 0;
        m_strFullName = pParm->GetLongName();
        m_strFullUnit = pParm->GetLongUnit();
        m_strAbbrName = pParm->GetShortName();
        m_strAbbrUnit = pParm->GetShortUnit();
        m_nUniqueID = static_cast<UINT>(pParm->GetUniqueID());
        pParm->GetCoefficients(m_dOffset, m_dScale);
        m_bAllowCalibrate = pParm->CanCalibrate() ? 1 : 0;
        m_nPrecisionIndex = pParm->GetPrecision() + 1;
        CStringArray units;
        pParm->GetDisplayUnitList(units);
        for (int i = 0; i < units.GetSize(); ++i)
            m_UnitCombo.AddString(units.GetAt(i));
        m_UnitCombo.SetCurSel(GetNIDItemIndex(pParm->GetParmNID()));
    }
    UpdateData(FALSE);
    EnableNameEdits();
    if (CWnd* pChange = GetDlgItem(IDC_CHANGE_UID))
        pChange->EnableWindow(IsAdvanceInterfaceOn() ? TRUE : FALSE);
    return TRUE;
}

void CKiv2_ParmPropDlg::EnableNameEdits()
{
    for (int nID : {IDC_FULL_NAME, IDC_FULL_UNIT, IDC_ABBR_NAME, IDC_ABBR_UNIT})
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(m_bCustomNames != 0 ? TRUE : FALSE);
}

void CKiv2_ParmPropDlg::OnCustomNames()
{
    UpdateData(TRUE);
    EnableNameEdits();
}

void CKiv2_ParmPropDlg::OnChangeUniqueID()
{
    UpdateData(TRUE);
    if (CWnd* pEdit = GetDlgItem(IDC_UID))
        pEdit->EnableWindow(m_bChangeUniqueID != 0 ? TRUE : FALSE);
}

BOOL CKiv2_ParmPropDlg::CheckUniqueID(const CParmObj& parm) const
{
    if (m_nUniqueID == 0) {
        AfxMessageBox(kUniqueIdZero, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CBaseDataSrc* pDataSrc = parm.GetOwner();
    if (pDataSrc == nullptr)
        return TRUE;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pOther = pDataSrc->GetParmObj(i);
        if (pOther != nullptr && pOther != &parm && static_cast<UINT>(pOther->GetUniqueID()) == m_nUniqueID) {
            CString text;
            text.Format(kUniqueIdTaken, m_nUniqueID);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    return TRUE;
}

void CKiv2_ParmPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CParmObj* pParm = m_pDoc != nullptr ? LocateParm(*m_pDoc, m_Addr) : nullptr;
    const int nUnit = m_UnitCombo.GetCurSel();
    if (pParm == nullptr || nUnit < 0)
        return;
    const bool bNewUniqueID = m_bChangeUniqueID != 0 && static_cast<UINT>(pParm->GetUniqueID()) != m_nUniqueID;
    if (bNewUniqueID && !CheckUniqueID(*pParm))
        return;
    pParm->SetLongName(m_strFullName);
    pParm->SetLongUnit(m_strFullUnit);
    pParm->SetShortName(m_strAbbrName);
    pParm->SetShortUnit(m_strAbbrUnit);
    pParm->SetCustomText(m_bCustomNames);
    if (bNewUniqueID)
        pParm->SetUniqueID(static_cast<int>(m_nUniqueID));
    pParm->SetEnabled(m_bEnabled);
    pParm->SetCoefficients(m_dOffset, m_dScale);
    pParm->SetCanCalibrate(m_bAllowCalibrate);
    pParm->SetPrecision(m_nPrecisionIndex <= 0 ? GetParmDB().GetPrecision(pParm->GetDevParmNID())
                                               : m_nPrecisionIndex - 1);
    const DWORD dwDisplayNID = pParm->GetParmNID();
    if (nUnit != GetNIDItemIndex(dwDisplayNID)) {
        const DWORD dwNewNID = MakeParmNID(GetNIDGroupIndex(dwDisplayNID), nUnit);
        pParm->SetParmNID(dwNewNID);
        if (m_bCustomNames != 0) {
            pParm->SetLongUnit(GetParmDB().GetNIDItemName(dwNewNID));
            pParm->SetShortUnit(GetParmDB().GetShortUnitName(dwNewNID));
        }
    }
    EndDialog(IDOK);
}
