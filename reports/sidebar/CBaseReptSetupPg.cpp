#include "reports/sidebar/CBaseReptSetupPg.h"

IMPLEMENT_DYNCREATE(CBaseReptSetupPg, CPropertyPage)
