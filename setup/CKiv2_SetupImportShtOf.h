#pragma once
// The sheets of the import sources: one page over the working copy of the
// source's library entry (which Finish rewrites) and the reference copy
// (read only), both owned by the caller, and no logger. The three
// constructor forms: the fixed caption "Pelk Data Logger Communication
// Properties" without bitmaps, or a caption id or text with the start page
// and bitmaps; each with the page's header title and subtitle ids.
// DoModal answers ID_WIZFINISH only after a page accepted; the caller then
// reads the page's import configuration.

#include "setup/CKiv2_SetupParmSelSht.h"

class CGenImportConfig;

// "Pelk Data Logger Communication Properties", the caption the import
// sheets share with the logger sheet.
inline constexpr UINT kImportSheetCaption = 63014;

template <class TPage>
class CKiv2_SetupImportShtOf : public CKiv2_SetupParmSelShtOf<TPage, kImportSheetCaption> {
    using Base = CKiv2_SetupParmSelShtOf<TPage, kImportSheetCaption>;

public:
    CKiv2_SetupImportShtOf(CKiv_DevLibNode* pWorkLibNode, const CKiv_DevLibNode* pRefLibNode, CWnd* pParentWnd,
                           UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
        : Base(nullptr, pWorkLibNode, pRefLibNode, pParentWnd, nIDHeaderTitle, nIDHeaderSubTitle)
    {
    }
    CKiv2_SetupImportShtOf(CKiv_DevLibNode* pWorkLibNode, const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption,
                           CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark,
                           HBITMAP hbmHeader, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
        : Base(nullptr, pWorkLibNode, pRefLibNode, nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark,
               hbmHeader, nIDHeaderTitle, nIDHeaderSubTitle)
    {
    }
    CKiv2_SetupImportShtOf(CKiv_DevLibNode* pWorkLibNode, const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption,
                           CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark,
                           HBITMAP hbmHeader, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
        : Base(nullptr, pWorkLibNode, pRefLibNode, pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark,
               hbmHeader, nIDHeaderTitle, nIDHeaderSubTitle)
    {
    }

    CGenImportConfig& GetImportConfig() { return this->GetSetupPage().GetImportConfig(); }
};
