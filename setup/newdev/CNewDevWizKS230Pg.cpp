#include "setup/newdev/CNewDevWizKS230Pg.h"

IMPLEMENT_DYNAMIC(CNewDevWizKS230Pg, CNewDevWizBasePg)

CNewDevWizKS230Pg::CNewDevWizKS230Pg() : CNewDevWizBasePg(IDD) {}
