#include "setup/CKiv2_SetupCalcParmSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupCalcParmSht, CKiv2_SetupParmSelSht)
