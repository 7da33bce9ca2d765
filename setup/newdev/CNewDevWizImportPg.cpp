#include "setup/newdev/CNewDevWizImportPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizImportPg, CNewDevWizBasePg)

CNewDevWizImportPg::CNewDevWizImportPg() : CNewDevWizBasePg(IDD) {}
