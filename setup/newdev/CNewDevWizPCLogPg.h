#pragma once
// The new-device wizard's page for a PC-logged device.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizPCLogPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizPCLogPg)
public:
    enum { IDD = 23095 };

    CNewDevWizPCLogPg();
};
