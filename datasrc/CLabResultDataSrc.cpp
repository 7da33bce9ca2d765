#include "datasrc/CLabResultDataSrc.h"

IMPLEMENT_SERIAL(CInficonDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSentexDataSrc, CBaseDataSrc, 1)
