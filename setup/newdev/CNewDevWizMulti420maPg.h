#pragma once
// The new-device wizard's page for a multi-channel 4-20 mA device.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizMulti420maPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizMulti420maPg)
public:
    enum { IDD = 23096 };

    CNewDevWizMulti420maPg();
};
