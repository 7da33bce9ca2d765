#include "drivers/instruments/ott/COTTOrphiParmSrc.h"

IMPLEMENT_SERIAL(COTTOrphiParmSrc, COTTParmSrc, 1)
