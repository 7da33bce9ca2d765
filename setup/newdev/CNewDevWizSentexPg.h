#pragma once
// The new-device wizard's page for the Sentex Scentograph.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizSentexPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSentexPg)
public:
    enum { IDD = 23108 };

    CNewDevWizSentexPg();
};
