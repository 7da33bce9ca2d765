#include "setup/CKiv2_SetupZNodeSensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupZNodeSensorSht, CKiv2_SetupParmSelSht)
