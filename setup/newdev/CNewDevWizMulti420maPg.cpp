#include "setup/newdev/CNewDevWizMulti420maPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizMulti420maPg, CNewDevWizBasePg)

CNewDevWizMulti420maPg::CNewDevWizMulti420maPg() : CNewDevWizBasePg(IDD) {}
