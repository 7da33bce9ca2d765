#pragma once
// The new-device wizard's page for the OTT Kalesto.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizKalestoPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizKalestoPg)
public:
    enum { IDD = 23106 };

    CNewDevWizKalestoPg();
};
