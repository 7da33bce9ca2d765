#include "datasrc/CHandarDataSrc.h"

IMPLEMENT_SERIAL(CHandar3PDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CHandar555DataSrc, CBaseDataSrc, 1)
