#include "setup/device/ConfigWriteReport.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "platform/afx/CPtrArray.h"

CString DescribeUndoneConfigWrite(const CKorvaneConfig& written, const CKorvaneConfig* pDevice,
                                  const CConfigRequestTicks& ticks)
{
    CStringArray items;
    if (pDevice == nullptr || written.m_dwLogInterval != pDevice->m_dwLogInterval)
        items.Add(" set log interval");
    if (ticks.bErase && written.IsEraseMemory())
        items.Add(" erase log memory");
    if (ticks.bSetClock && written.IsSyncClock())
        items.Add(" synchronize clock");
    if (ticks.bResetRain && written.IsResetRain())
        items.Add(" reset rain");
    CString message = items.GetSize() <= 1 ? "The following operation was not successfull:"
                                           : "The following operations were not successfull:";
    for (int i = 0; i < items.GetSize(); ++i) {
        if (i > 0)
            message += ",";
        message += items.GetAt(i);
    }
    message += ".";
    return message;
}

void UntickDoneRequests(const CKorvaneConfig& written, CConfigRequestTicks& ticks)
{
    if (ticks.bErase && !written.IsEraseMemory())
        ticks.bErase = FALSE;
    if (ticks.bSetClock && !written.IsSyncClock())
        ticks.bSetClock = FALSE;
    if (ticks.bResetRain && !written.IsResetRain())
        ticks.bResetRain = FALSE;
}
