// The ODBC table import of the generic import. Not part of the program
// yet: the import refuses with a failure the caller sees.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/korvane/base/ParmSrcErrors.h"

#include "core/CDebugObj.h"

namespace {

int RefuseODBC(CGenImportParmSrc& source, LPCTSTR operation)
{
    source.SetLastError(PARMSRC_DRIVER_UNAVAILABLE);
    CString line;
    line.Format("CGenImportParmSrc::%s() - ODBC table import is not available yet.", operation);
    GetDebugObj().DiagLine(line);
    return 0;
}

} // namespace

int CGenImportParmSrc::importODBCData(CImportDevContext* /*pContext*/)
{
    return RefuseODBC(*this, "importODBCData");
}

int CGenImportParmSrc::importODBCTable(CImportDevContext* /*pContext*/)
{
    return RefuseODBC(*this, "importODBCTable");
}

int CGenImportParmSrc::readODBCRecord(CImportDevContext* /*pContext*/, CRecordset* /*pRecordset*/)
{
    return 0;
}

int CGenImportParmSrc::interrogateODBC(CInterogateDevContext* /*pContext*/)
{
    return RefuseODBC(*this, "interrogateODBC");
}
