#include "setup/newdev/CNewDevWizPelkPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizPelkPg, CNewDevWizBasePg)

CNewDevWizPelkPg::CNewDevWizPelkPg() : CNewDevWizBasePg(IDD) {}
