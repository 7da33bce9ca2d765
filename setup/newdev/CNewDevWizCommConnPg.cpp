#include "setup/newdev/CNewDevWizCommConnPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizCommConnPg, CNewDevWizBasePg)

CNewDevWizCommConnPg::CNewDevWizCommConnPg() : CNewDevWizBasePg(IDD) {}
