#include "setup/newdev/CNewDevWizDetSumaryPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizDetSumaryPg, CNewDevWizBasePg)

CNewDevWizDetSumaryPg::CNewDevWizDetSumaryPg() : CNewDevWizBasePg(IDD) {}
