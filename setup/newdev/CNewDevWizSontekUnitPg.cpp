#include "setup/newdev/CNewDevWizSontekUnitPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizSontekUnitPg, CNewDevWizBasePg)

CNewDevWizSontekUnitPg::CNewDevWizSontekUnitPg() : CNewDevWizBasePg(IDD) {}
