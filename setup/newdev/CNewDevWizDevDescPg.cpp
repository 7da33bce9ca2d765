#include "setup/newdev/CNewDevWizDevDescPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizDevDescPg, CNewDevWizBasePg)

CNewDevWizDevDescPg::CNewDevWizDevDescPg() : CNewDevWizBasePg(IDD) {}
