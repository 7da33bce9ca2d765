#pragma once
// The new-device wizard's page for the Orra smart sensor.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizOrraPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizOrraPg)
public:
    enum { IDD = 23100 };

    CNewDevWizOrraPg();
};
