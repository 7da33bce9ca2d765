#include "datasrc/CRaymarineDataSrc.h"

IMPLEMENT_SERIAL(CRaymarineDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CRayL760DataSrc, CRaymarineDataSrc, 1)
