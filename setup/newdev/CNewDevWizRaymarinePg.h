#pragma once
// The new-device wizard's page for the Raymarine L760.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizRaymarinePg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizRaymarinePg)
public:
    enum { IDD = 23093 };

    CNewDevWizRaymarinePg();
};
