#include "setup/newdev/CNewDevWizSumaryPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizSumaryPg, CNewDevWizBasePg)

CNewDevWizSumaryPg::CNewDevWizSumaryPg() : CNewDevWizBasePg(IDD) {}
