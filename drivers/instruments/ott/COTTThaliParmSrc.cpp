#include "drivers/instruments/ott/COTTThaliParmSrc.h"

IMPLEMENT_SERIAL(COTTThaliParmSrc, COTTParmSrc, 1)
