#include "setup/newdev/CNewDevWizWXT510Pg.h"

IMPLEMENT_DYNAMIC(CNewDevWizWXT510Pg, CNewDevWizBasePg)

CNewDevWizWXT510Pg::CNewDevWizWXT510Pg() : CNewDevWizBasePg(IDD) {}
