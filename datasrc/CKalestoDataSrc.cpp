#include "datasrc/CKalestoDataSrc.h"

IMPLEMENT_SERIAL(CKalestoDataSrc, CBaseDataSrc, 1)
