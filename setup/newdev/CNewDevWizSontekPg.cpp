#include "setup/newdev/CNewDevWizSontekPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizSontekPg, CNewDevWizBasePg)

CNewDevWizSontekPg::CNewDevWizSontekPg() : CNewDevWizBasePg(IDD) {}
