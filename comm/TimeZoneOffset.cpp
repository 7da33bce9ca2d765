#include "comm/TimeZoneOffset.h"

#include <ctime>

long StandardTimeOffsetSec()
{
    // The zone may have changed since the last call (TZ set by the user or
    // a test), so the rules are read again each time.
    tzset();
    return static_cast<long>(timezone);
}
