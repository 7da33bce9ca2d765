#pragma once
// The new-device wizard's page for the units of the parameters.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizSontekUnitPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSontekUnitPg)
public:
    enum { IDD = 23098 };

    CNewDevWizSontekUnitPg();
};
