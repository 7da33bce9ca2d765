#include "datasrc/CPanaDF868DataSrc.h"

IMPLEMENT_SERIAL(CPanaDF868DataSrc, CBaseDataSrc, 1)
