#include "setup/CKiv2_SetupModbusSensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupModbusSensorSht, CKiv2_SetupParmSelSht)
IMPLEMENT_DYNAMIC(CKiv2_SetupModbusASCIISensorSht, CKiv2_SetupParmSelSht)
IMPLEMENT_DYNAMIC(CKiv2_SetupModbusWaveSensorSht, CKiv2_SetupParmSelSht)

SetupShtArgs WithDefaultCaption(const SetupShtArgs& args, UINT nIDCaption)
{
    SetupShtArgs named = args;
    if (named.nIDCaption == 0)
        named.nIDCaption = nIDCaption;
    return named;
}
