#include "setup/newdev/CNewDevWizPCLogPg.h"

IMPLEMENT_DYNAMIC(CNewDevWizPCLogPg, CNewDevWizBasePg)

CNewDevWizPCLogPg::CNewDevWizPCLogPg() : CNewDevWizBasePg(IDD) {}
