#include "datasrc/CPelkDataSrc.h"

IMPLEMENT_SERIAL(CPelkDataSrc, CKorvaneDataSrc, 1)
