#include "setup/newdev/CNewDevWizTroll9kPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizTroll9kPg, CNewDevWizBasePg)

CNewDevWizTroll9kPg::CNewDevWizTroll9kPg() : CNewDevWizBasePg(IDD) {}
