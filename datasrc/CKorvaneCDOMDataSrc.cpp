#include "datasrc/CKorvaneCDOMDataSrc.h"

IMPLEMENT_SERIAL(CKorvaneCDOMDataSrc, CBaseDataSrc, 1)
