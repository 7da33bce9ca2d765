#include "setup/newdev/CNewDevWizGen420maPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizGen420maPg, CNewDevWizBasePg)

CNewDevWizGen420maPg::CNewDevWizGen420maPg() : CNewDevWizBasePg(IDD) {}
