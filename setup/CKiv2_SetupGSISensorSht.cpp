#include "setup/CKiv2_SetupGSISensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupGSISensorSht, CKiv2_SetupParmSelSht)
