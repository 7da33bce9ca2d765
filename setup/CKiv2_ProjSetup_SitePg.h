#pragma once
// Step 1 of the project setup wizard: the sites of the project. Each Add
// puts a uniquely named site into the project at once; the page does not
// let the user go on without at least one site.

#include "setup/CKiv2_ProjSetup_BasePg.h"

class CKiv2_ProjSetup_SitePg : public CKiv2_ProjSetup_BasePg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_SitePg)
public:
    static constexpr PageLook kLook{368, 63001, 63002, 781, kKindSite, 0};

    CKiv2_ProjSetup_SitePg();

    // Adds the site the name and description fields describe; 1 when one
    // was added, 0 after the message (nothing changed).
    int AddSite();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()

private:
    void SelectName();
};
