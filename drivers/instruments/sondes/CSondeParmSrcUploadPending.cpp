// Stands in for the upload of the unattended file until it is written:
// the mode-0 log read refuses as a source without its driver does.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

BOOL CSondeParmSrc::rdUnattendedLogData(CTime* /*pLast*/, int /*nContinue*/)
{
    return RefuseWithoutDriver(*this, "YSI 6-series sonde upload", "rdDeviceParmLogData");
}
