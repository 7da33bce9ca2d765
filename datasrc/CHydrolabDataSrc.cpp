#include "datasrc/CHydrolabDataSrc.h"

IMPLEMENT_SERIAL(CHydrolabDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CDataSondeDataSrc, CHydrolabDataSrc, 1)
IMPLEMENT_SERIAL(CH2ODataSrc, CHydrolabDataSrc, 1)
