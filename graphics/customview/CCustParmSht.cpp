#include "graphics/customview/CCustParmSht.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"

// ---------------------------------------------------------------------------
// The tree both pages share

IMPLEMENT_DYNAMIC(CCustParmTreePg, CPropertyPage)

BEGIN_MESSAGE_MAP(CCustParmTreePg, CPropertyPage)
    ON_NOTIFY(NM_CLICK, CCustParmTreePg::IDC_PARM_TREE, OnClickParmTree)
END_MESSAGE_MAP()

CCustParmTreePg::CCustParmTreePg(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

BOOL CCustParmTreePg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_ParmTree.m_bCheckBox = FALSE;
    m_ParmTree.Create(IDC_PARM_TREE, this);
    if (m_pDoc != nullptr)
        m_ParmTree.LoadDataSrcs(m_pDoc->m_DataSrcArray);
    if (HTREEITEM hFirst = m_ParmTree.GetRootItem()) {
        m_ParmTree.Expand(hFirst, TVE_EXPAND);
        if (HTREEITEM hFirstParm = m_ParmTree.GetChildItem(hFirst))
            m_ParmTree.SelectItem(hFirstParm);
    }
    UpdateData(FALSE);
    TakeTreeClick();
    return TRUE;
}

void CCustParmTreePg::OnOK()
{
    TakeTreeClick();
    CPropertyPage::OnOK();
}

void CCustParmTreePg::OnClickParmTree(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    TakeTreeClick();
    *pResult = 0;
}

BOOL CCustParmTreePg::IsParmData(DWORD dwData)
{
    return dwData < kFirstNoDataSrc && (dwData & 0xFFFF) != 0xFFFF ? TRUE : FALSE;
}

CParmObj* CCustParmTreePg::FindParm(DWORD dwData) const
{
    CBaseDataSrc* pDataSrc = m_pDoc != nullptr ? m_pDoc->GetDataSrc(static_cast<int>(dwData >> 16)) : nullptr;
    if (pDataSrc == nullptr)
        return nullptr;
    const int nParm = static_cast<int>(dwData & 0xFFFF);
    return nParm < pDataSrc->GetParmObjCount() ? pDataSrc->GetParmObj(nParm) : nullptr;
}

BOOL CCustParmTreePg::GetSelectedData(DWORD& dwData) const
{
    const HTREEITEM hItem = m_ParmTree.GetSelectedItem();
    if (hItem == nullptr)
        return FALSE;
    dwData = static_cast<DWORD>(m_ParmTree.GetItemData(hItem));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Label page

IMPLEMENT_DYNCREATE(CCustParmLabelPg, CCustParmTreePg)

BEGIN_MESSAGE_MAP(CCustParmLabelPg, CCustParmTreePg)
    ON_BN_CLICKED(CCustParmLabelPg::IDC_CUSTOM_TEXT, OnCustomText)
END_MESSAGE_MAP()

CCustParmLabelPg::CCustParmLabelPg() : CCustParmTreePg(IDD) {}

void CCustParmLabelPg::DoDataExchange(CDataExchange* pDX)
{
    CCustParmTreePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LONG_NAME, m_strLongName);
    DDX_Text(pDX, IDC_LONG_UNIT, m_strLongUnit);
    DDX_Text(pDX, IDC_SHORT_NAME, m_strShortName);
    DDX_Text(pDX, IDC_SHORT_UNIT, m_strShortUnit);
    DDX_Check(pDX, IDC_CUSTOM_TEXT, m_bCustomText);
    DDX_Check(pDX, IDC_ENABLED, m_bEnabled);
}

void CCustParmLabelPg::TakeTreeClick()
{
    if (!UpdateData(TRUE))
        return;
    DWORD dwData = 0;
    if (!GetSelectedData(dwData))
        return;
    if (!IsParmData(dwData)) {
        StoreParm();
        m_pParm = nullptr;
        m_bCustomText = 0;
        m_bEnabled = 0;
        UpdateData(FALSE);
        EnableFlags(FALSE);
        ApplyCustomTextRule();
        return;
    }
    CParmObj* pClicked = FindParm(dwData);
    if (pClicked == nullptr)
        return;
    StoreParm();
    m_pParm = pClicked;
    m_bEnabled = pClicked->IsEnabled() ? 1 : 0;
    m_bCustomText = pClicked->IsCustomText() ? 1 : 0;
    m_strLongName = pClicked->GetLongName();
    m_strLongUnit = pClicked->GetLongUnit();
    m_strShortName = pClicked->GetShortName();
    m_strShortUnit = pClicked->GetShortUnit();
    EnableFlags(TRUE);
    UpdateData(FALSE);
    ApplyCustomTextRule();
}

void CCustParmLabelPg::StoreParm()
{
    if (m_pParm == nullptr)
        return;
    m_pParm->SetLongName(m_strLongName);
    m_pParm->SetLongUnit(m_strLongUnit);
    m_pParm->SetShortName(m_strShortName);
    m_pParm->SetShortUnit(m_strShortUnit);
    m_pParm->SetCustomText(m_bCustomText ? TRUE : FALSE);
    m_pParm->SetEnabled(m_bEnabled ? TRUE : FALSE);
}

void CCustParmLabelPg::OnCustomText()
{
    ApplyCustomTextRule();
}

void CCustParmLabelPg::ApplyCustomTextRule()
{
    const BOOL bCustom = IsDlgButtonChecked(IDC_CUSTOM_TEXT) ? TRUE : FALSE;
    for (int nID : {IDC_LONG_NAME, IDC_LONG_UNIT, IDC_SHORT_NAME, IDC_SHORT_UNIT}) {
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(bCustom);
    }
}

void CCustParmLabelPg::EnableFlags(BOOL bEnable)
{
    for (int nID : {IDC_CUSTOM_TEXT, IDC_ENABLED}) {
        if (CWnd* pCheck = GetDlgItem(nID))
            pCheck->EnableWindow(bEnable);
    }
}

// ---------------------------------------------------------------------------
// Data-translation page

IMPLEMENT_DYNCREATE(CCustParmCoeffPg, CCustParmTreePg)

CCustParmCoeffPg::CCustParmCoeffPg() : CCustParmTreePg(IDD) {}

void CCustParmCoeffPg::DoDataExchange(CDataExchange* pDX)
{
    CCustParmTreePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OFFSET, m_dOffset);
    DDX_Text(pDX, IDC_SCALE, m_dScale);
    DDX_Check(pDX, IDC_CALIBRATE, m_bCanCalibrate);
    DDX_CBIndex(pDX, IDC_PRECISION, m_nPrecision);
}

void CCustParmCoeffPg::TakeTreeClick()
{
    // A field that is not a number has been refused with its message; the
    // parameter keeps its values.
    if (!UpdateData(TRUE))
        return;
    DWORD dwData = 0;
    if (!GetSelectedData(dwData) || !IsParmData(dwData))
        return;
    CParmObj* pClicked = FindParm(dwData);
    if (pClicked == nullptr)
        return;
    StoreParm();
    m_pParm = pClicked;
    pClicked->GetCoefficients(m_dOffset, m_dScale);
    m_bCanCalibrate = pClicked->CanCalibrate() ? 1 : 0;
    m_nPrecision = pClicked->GetPrecision() + 1;
    UpdateData(FALSE);
}

void CCustParmCoeffPg::StoreParm()
{
    if (m_pParm == nullptr)
        return;
    m_pParm->SetCoefficients(m_dOffset, m_dScale);
    m_pParm->SetCanCalibrate(m_bCanCalibrate ? TRUE : FALSE);
    if (m_nPrecision == kDefaultPrecision)
        m_pParm->SetPrecision(GetParmDB().GetPrecision(m_pParm->GetParmNID()));
    else if (m_nPrecision > kDefaultPrecision)
        m_pParm->SetPrecision(m_nPrecision - 1);
}

// ---------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CCustParmSht, CPropertySheet)

CCustParmSht::CCustParmSht(CWnd* pParentWnd) : CPropertySheet(IDS_CAPTION, pParentWnd)
{
    AddPage(&m_LabelPage);
    AddPage(&m_CoeffPage);
}

void CCustParmSht::SetDocument(CQuorixDoc* pDoc)
{
    m_LabelPage.m_pDoc = pDoc;
    m_CoeffPage.m_pDoc = pDoc;
}

// "Close" is the only button: the values are already in the parameters.
BOOL CCustParmSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    for (int nID : {static_cast<int>(IDCANCEL), kHelpButton, static_cast<int>(ID_APPLY_NOW)}) {
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
    }
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->SetWindowText("Close");
    CenterWindow();
    return bResult;
}
