#pragma once
// The new-device wizard's page for what the new device reported.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizDetSumaryPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizDetSumaryPg)
public:
    enum { IDD = 181 };

    CNewDevWizDetSumaryPg();
};
