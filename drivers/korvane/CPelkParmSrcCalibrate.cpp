// Calibrating a sensor on the Pelk logger: stand-ins that refuse until the
// logger's own calibration takes their place.

#include "drivers/korvane/CPelkParmSrc.h"

BOOL CPelkParmSrc::Calibrate(CCalDevContext* /*pContext*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::calDevData(CCalDevContext* /*pContext*/)
{
    return FALSE;
}
