#include "setup/CKiv2_SetupNMEA183SensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupNMEA183SensorSht, CKiv2_SetupParmSelSht)
