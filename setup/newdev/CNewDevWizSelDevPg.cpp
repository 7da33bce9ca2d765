#include "setup/newdev/CNewDevWizSelDevPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizSelDevPg, CNewDevWizBasePg)

CNewDevWizSelDevPg::CNewDevWizSelDevPg() : CNewDevWizBasePg(IDD) {}
