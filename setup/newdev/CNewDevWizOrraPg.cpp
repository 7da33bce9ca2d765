#include "setup/newdev/CNewDevWizOrraPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizOrraPg, CNewDevWizBasePg)

CNewDevWizOrraPg::CNewDevWizOrraPg() : CNewDevWizBasePg(IDD) {}
