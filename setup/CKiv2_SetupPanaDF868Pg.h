#pragma once
// The page of a sensor the program logs over a COM port of this computer
// when the sensor has nothing to set but the port: the DF868 flow meter,
// the CDOM sensor and the NTWC gauge.

#include "setup/CKiv2_SetupPCPortPg.h"

class CKiv2_SetupPanaDF868Pg : public CKiv2_SetupPCPortPg {
    DECLARE_DYNAMIC(CKiv2_SetupPanaDF868Pg)
public:
    enum { IDD = 23236 };
    static constexpr UINT IDS_TITLE = 63059;
    static constexpr UINT IDS_SUBTITLE = 63060;

    CKiv2_SetupPanaDF868Pg();

protected:
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;
};
