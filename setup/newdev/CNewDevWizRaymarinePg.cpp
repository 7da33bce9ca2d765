#include "setup/newdev/CNewDevWizRaymarinePg.h"

IMPLEMENT_DYNAMIC(CNewDevWizRaymarinePg, CNewDevWizBasePg)

CNewDevWizRaymarinePg::CNewDevWizRaymarinePg() : CNewDevWizBasePg(IDD) {}
