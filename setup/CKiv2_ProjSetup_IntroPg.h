#pragma once
// The welcome page of the project setup wizard: how the steps work and
// where to ask for help. It changes nothing.

#include "platform/ui/CPropertySheet.h"

class CKiv2_ProjSetup_IntroPg : public CPropertyPageEx {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_IntroPg)
public:
    enum { IDD = 23200 };
    static constexpr int IDC_STEP_PICTURE = 2544;
    static constexpr UINT IDB_STEP_PICTURE = 793;

    CKiv2_ProjSetup_IntroPg();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
