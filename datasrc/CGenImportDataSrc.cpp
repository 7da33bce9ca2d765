#include "datasrc/CGenImportDataSrc.h"

IMPLEMENT_SERIAL(CGenImportDataSrc, CBaseDataSrc, 1)
