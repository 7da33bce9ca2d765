#include "setup/CKiv2_SetupDumbSensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupDumbSensorSht, CKiv2_SetupParmSelSht)
