#pragma once
// The new-device wizard's page for a SonTek current meter.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizSontekPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSontekPg)
public:
    enum { IDD = 23097 };

    CNewDevWizSontekPg();
};
