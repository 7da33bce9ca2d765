#include "setup/CKiv2_SetupQuorixCalcParmSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupQuorixCalcParmSht, CKiv2_SetupParmSelSht)
