#pragma once
// The new-device wizard's page for the Vaisala WXT510.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizWXT510Pg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizWXT510Pg)
public:
    enum { IDD = 23146 };

    CNewDevWizWXT510Pg();
};
