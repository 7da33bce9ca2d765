#pragma once
// The new-device wizard's page for the KS230 temperature string.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizKS230Pg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizKS230Pg)
public:
    enum { IDD = 23107 };

    CNewDevWizKS230Pg();
};
