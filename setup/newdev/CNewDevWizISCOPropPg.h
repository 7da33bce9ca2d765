#pragma once
// The new-device wizard's page for the ISCO sampler.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizISCOPropPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizISCOPropPg)
public:
    enum { IDD = 23102 };

    CNewDevWizISCOPropPg();
};
