#include "setup/CKiv2_ProjSetupSht.h"

#include "model/ui/PlaceWindowAtParentOffset.h"

IMPLEMENT_DYNAMIC(CKiv2_ProjSetupSht, CPropertySheetEx)

CKiv2_ProjSetupSht::CKiv2_ProjSetupSht(CQuorixDoc* pDoc, CWnd* pParentWnd)
    : CPropertySheetEx(IDS_CAPTION, pParentWnd), m_pDoc(pDoc), m_pPlaceParent(pParentWnd)
{
    AddPages();
}

CKiv2_ProjSetupSht::CKiv2_ProjSetupSht(CQuorixDoc* pDoc, UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage,
                                       HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheetEx(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader), m_pDoc(pDoc),
      m_pPlaceParent(pParentWnd)
{
    AddPages();
}

CKiv2_ProjSetupSht::CKiv2_ProjSetupSht(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage,
                                       HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheetEx(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_pPlaceParent(pParentWnd)
{
    AddPages();
}

void CKiv2_ProjSetupSht::AddPages()
{
    for (CPropertyPage* pPage : std::initializer_list<CPropertyPage*>{
             &m_introPg, &m_sitePg, &m_loggerPg, &m_sensorPg, &m_outputPg, &m_logPg, &m_finishPg})
        AddPage(pPage);
    m_psh.dwFlags |= PSH_WIZARD97;
    m_psh.dwFlags &= ~PSH_HASHELP;
    SetWizardMode();
}

CKiv2_ProjSetupSht* CKiv2_ProjSetupSht::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CKiv2_ProjSetupSht)))
        return nullptr;
    return static_cast<CKiv2_ProjSetupSht*>(pSheet);
}

BOOL CKiv2_ProjSetupSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheetEx::OnInitDialog();
    // Everything the pages did is already in the project: nothing to cancel.
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->SetWindowText("&Close");
    PlaceWindowAtParentOffset(this, OffsetX, OffsetY, m_pPlaceParent);
    return bResult;
}
