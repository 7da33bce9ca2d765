#include "datasrc/CATIPartCounterDataSrc.h"

IMPLEMENT_SERIAL(CATIPartCounterDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSimATIPartCounterDataSrc, CATIPartCounterDataSrc, 1)
