#pragma once
// The new-device wizard's page for the summary; leaving it creates the device.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizSumaryPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSumaryPg)
public:
    enum { IDD = 150 };

    CNewDevWizSumaryPg();
};
