#include "datasrc/CHoistrelDataSrc.h"

IMPLEMENT_SERIAL(CHoistrelDataSrc, CBaseDataSrc, 1)
