// The data-source type codes of the project file, with the program's
// simulation mode deciding which kinds a file may hold.

#include "project/CQuorixDoc.h"

#include "datasrc/CPelkDataSrc.h"
#include "datasrc/DataSrcTypeCodes.h"

int CQuorixDoc::GetDataSrcTypeCode(const CBaseDataSrc& dataSrc)
{
    return ::GetDataSrcTypeCode(dataSrc);
}

CBaseDataSrc* CQuorixDoc::NewDataSrcOfTypeCode(int nCode, DWORD* pDefaultDevType)
{
    return ::NewDataSrcOfTypeCode(nCode, pDefaultDevType, GetProjectServices().IsSimulationMode());
}

BOOL CQuorixDoc::IsPelkDataSrc(const CBaseDataSrc& dataSrc)
{
    return dataSrc.IsKindOf(RUNTIME_CLASS(CPelkDataSrc));
}
