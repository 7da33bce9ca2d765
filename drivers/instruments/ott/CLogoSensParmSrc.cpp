#include "drivers/instruments/ott/CLogoSensParmSrc.h"

IMPLEMENT_SERIAL(CLogoSensParmSrc, COTTParmSrc, 1)
