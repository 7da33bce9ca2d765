#include "datasrc/CMAWSDataSrc.h"

IMPLEMENT_SERIAL(CMAWSDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSimMAWSDataSrc, CMAWSDataSrc, 1)
