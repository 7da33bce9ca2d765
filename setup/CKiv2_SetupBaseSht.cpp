#include "setup/CKiv2_SetupBaseSht.h"

#include "model/ui/PlaceWindowAtParentOffset.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupBaseSht, CPropertySheetEx)

CKiv2_SetupBaseSht::CKiv2_SetupBaseSht(CWnd* pParentWnd)
    : CPropertySheetEx(IDS_SETUP_CAPTION, pParentWnd), m_pPlaceParent(pParentWnd)
{
    SetWizardStyle();
}

CKiv2_SetupBaseSht::CKiv2_SetupBaseSht(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                       HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheetEx(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_pPlaceParent(pParentWnd)
{
    SetWizardStyle();
}

CKiv2_SetupBaseSht::CKiv2_SetupBaseSht(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage,
                                       HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheetEx(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_pPlaceParent(pParentWnd)
{
    SetWizardStyle();
}

void CKiv2_SetupBaseSht::SetWizardStyle()
{
    m_psh.dwFlags |= PSH_WIZARD97;
    m_psh.dwFlags &= ~PSH_HASHELP;
    SetWizardMode();
}

BOOL CKiv2_SetupBaseSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheetEx::OnInitDialog();
    PlaceWindowAtParentOffset(this, OffsetX, OffsetY, m_pPlaceParent);
    return bResult;
}
