#pragma once
// Base of the device pages of the device property sheet. It keeps what the
// pages of the device setup sheet keep (the edited data source, whether the
// page has filled its controls, whether it holds a live connection) and
// finds the property sheet the page stands in.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

class CDevPropSheet;

class CDevSpecificBasePage : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNCREATE(CDevSpecificBasePage)
public:
    CDevSpecificBasePage() = default;
    // A caption id of 0 keeps the template's caption.
    CDevSpecificBasePage(CBaseDataSrc* pDataSrc, UINT nIDTemplate, UINT nIDCaption = 0);

    // The sheet holding the page when it is the device property sheet,
    // else null.
    CDevPropSheet* GetPropSheet() const;
};

// The device property sheet that holds a page, or null.
CDevPropSheet* DevPropSheetOf(const CPropertyPage& page);
