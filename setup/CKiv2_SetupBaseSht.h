#pragma once
// Base of the one-page setup sheets of sensors, loggers and import
// sources: a wizard-97 sheet without Help whose single page closes it with
// one "OK" (Finish) button beside Cancel. It opens 260 right of and 170
// below its parent's top-left corner, kept inside the work area. A run
// ending with ID_WIZFINISH means the page accepted; any other end means
// nothing was accepted.

#include "platform/ui/CPropertySheet.h"

class CKiv2_SetupBaseSht : public CPropertySheetEx {
    DECLARE_DYNAMIC(CKiv2_SetupBaseSht)
public:
    static constexpr UINT IDS_SETUP_CAPTION = 63013;
    static constexpr int OffsetX = 260;
    static constexpr int OffsetY = 170;

    explicit CKiv2_SetupBaseSht(CWnd* pParentWnd);
    CKiv2_SetupBaseSht(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                       HPALETTE hpalWatermark, HBITMAP hbmHeader);
    CKiv2_SetupBaseSht(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                       HPALETTE hpalWatermark, HBITMAP hbmHeader);

    // Wizard-97 style on, Help off.
    void SetWizardStyle();

    BOOL OnInitDialog() override;

private:
    CWnd* m_pPlaceParent;
};
