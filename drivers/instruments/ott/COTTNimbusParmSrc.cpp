#include "drivers/instruments/ott/COTTNimbusParmSrc.h"

IMPLEMENT_SERIAL(COTTNimbusParmSrc, COTTParmSrc, 1)
