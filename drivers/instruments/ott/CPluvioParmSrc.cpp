#include "drivers/instruments/ott/CPluvioParmSrc.h"

IMPLEMENT_SERIAL(CPluvioParmSrc, COTTParmSrc, 1)
