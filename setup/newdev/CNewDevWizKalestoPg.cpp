#include "setup/newdev/CNewDevWizKalestoPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizKalestoPg, CNewDevWizBasePg)

CNewDevWizKalestoPg::CNewDevWizKalestoPg() : CNewDevWizBasePg(IDD) {}
