#include "datasrc/ScheduleClock.h"

#include "datasrc/CAcquisitionServices.h"

CTime GetScheduleTime()
{
    if (const CAcquisitionServices* pServices = GetAcquisitionServices())
        return pServices->GetCurrentTime();
    return CTime::GetCurrentTime();
}
