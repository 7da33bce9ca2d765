#include "drivers/korvane/base/DriverPending.h"

#include "drivers/korvane/base/ParmSrcErrors.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

BOOL RefuseWithoutDriver(CBaseParmSrc& source, LPCTSTR deviceKind, LPCTSTR operation)
{
    source.SetLastError(PARMSRC_DRIVER_UNAVAILABLE);
    CString line;
    line.Format("%s::%s() - %s", source.GetRuntimeClass()->m_lpszClassName, operation,
                static_cast<LPCTSTR>(DriverUnavailableText(deviceKind)));
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
    return FALSE;
}

CString DriverUnavailableText(LPCTSTR deviceKind)
{
    CString text;
    text.Format("%s driver is not available yet.", deviceKind);
    return text;
}

LPCTSTR FindPendingDriverKind(const CBaseParmSrc* pSource)
{
    const auto* pPending = dynamic_cast<const CPendingDriver*>(pSource);
    return pPending != nullptr && pPending->IsDriverPending() ? pPending->GetDeviceKind() : nullptr;
}
