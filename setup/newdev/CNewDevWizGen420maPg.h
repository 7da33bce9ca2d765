#pragma once
// The new-device wizard's page for a generic 4-20 mA device.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizGen420maPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizGen420maPg)
public:
    enum { IDD = 184 };

    CNewDevWizGen420maPg();
};
