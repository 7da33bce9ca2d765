#include "setup/newdev/CNewDevWizISCOPropPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizISCOPropPg, CNewDevWizBasePg)

CNewDevWizISCOPropPg::CNewDevWizISCOPropPg() : CNewDevWizBasePg(IDD) {}
