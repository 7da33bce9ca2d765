#include "datasrc/CNTWCGaugeDataSrc.h"

IMPLEMENT_SERIAL(CNTWCGaugeDataSrc, CBaseDataSrc, 1)
