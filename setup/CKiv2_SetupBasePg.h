#pragma once
// Base of the one page of a setup sheet: a wizard-97 page with a header
// title and subtitle from the string table, no Help, whose activation
// leaves its sheet one "&OK" (Finish) button beside Cancel.

#include "platform/ui/CPropertySheet.h"

class CKiv2_SetupBasePg : public CPropertyPageEx {
    DECLARE_DYNAMIC(CKiv2_SetupBasePg)
public:
    CKiv2_SetupBasePg();
    CKiv2_SetupBasePg(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);

    // Loads the header title and subtitle; a zero id keeps that text.
    void LoadHeaderText(UINT nIDTitle, UINT nIDSubTitle);

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
