#pragma once
// The new-device wizard's page for a file import source.

#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizImportPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizImportPg)
public:
    enum { IDD = 23173 };

    CNewDevWizImportPg();
};
