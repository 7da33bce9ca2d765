#include "setup/newdev/CNewDevWizCommPortPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizCommPortPg, CNewDevWizBasePg)

CNewDevWizCommPortPg::CNewDevWizCommPortPg() : CNewDevWizBasePg(IDD) {}
