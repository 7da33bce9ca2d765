#pragma once
// The new-device wizard's page for the In-Situ Troll 9000.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizTroll9kPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizTroll9kPg)
public:
    enum { IDD = 23099 };

    CNewDevWizTroll9kPg();
};
