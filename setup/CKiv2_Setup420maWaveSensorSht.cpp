#include "setup/CKiv2_Setup420maWaveSensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_Setup420maWaveSensorSht, CKiv2_SetupParmSelSht)
