#include "setup/newdev/CNewDevWizManParmPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizManParmPg, CNewDevWizBasePg)

CNewDevWizManParmPg::CNewDevWizManParmPg() : CNewDevWizBasePg(IDD) {}
