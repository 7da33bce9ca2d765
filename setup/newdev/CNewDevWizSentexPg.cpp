#include "setup/newdev/CNewDevWizSentexPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizSentexPg, CNewDevWizBasePg)

CNewDevWizSentexPg::CNewDevWizSentexPg() : CNewDevWizBasePg(IDD) {}
