#include "model/CBaseDevConfig.h"

IMPLEMENT_DYNCREATE(CBaseDevConfig, CObject)
