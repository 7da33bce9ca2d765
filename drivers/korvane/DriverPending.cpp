#include "drivers/korvane/DriverPending.h"

#include "drivers/korvane/ParmSrcErrors.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

BOOL RefuseWithoutDriver(CBaseParmSrc& source, LPCTSTR deviceKind, LPCTSTR operation)
{
    source.SetLastError(PARMSRC_DRIVER_UNAVAILABLE);
    CString line;
    line.Format("%s::%s() - %s: the driver for this device is not available yet.",
                source.GetRuntimeClass()->m_lpszClassName, operation, deviceKind);
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
    return FALSE;
}
