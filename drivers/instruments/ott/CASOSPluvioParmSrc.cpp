#include "drivers/instruments/ott/CASOSPluvioParmSrc.h"

IMPLEMENT_SERIAL(CASOSPluvioParmSrc, COTTParmSrc, 1)
