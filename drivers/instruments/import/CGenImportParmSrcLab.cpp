// The laboratory result files of the generic import. Not part of the
// program yet: the import refuses with a failure the caller sees.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/korvane/base/ParmSrcErrors.h"

#include "core/CDebugObj.h"

int CGenImportParmSrc::importLabFile(CImportDevContext* /*pContext*/, int /*nLabKind*/)
{
    SetLastError(PARMSRC_DRIVER_UNAVAILABLE);
    GetDebugObj().DiagLine("CGenImportParmSrc::importLabFile() - Laboratory file import is not available yet.");
    return 0;
}
