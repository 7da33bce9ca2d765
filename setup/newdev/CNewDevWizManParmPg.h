#pragma once
// The new-device wizard's page for the parameters chosen by hand.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizManParmPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizManParmPg)
public:
    enum { IDD = 23094 };

    CNewDevWizManParmPg();
};
