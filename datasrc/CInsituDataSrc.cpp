#include "datasrc/CInsituDataSrc.h"

IMPLEMENT_SERIAL(CInsituDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CTroll9000DataSrc, CInsituDataSrc, 1)
