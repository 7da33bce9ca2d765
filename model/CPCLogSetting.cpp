#include "model/CPCLogSetting.h"

IMPLEMENT_DYNAMIC(CPCLogSetting, CObject)
