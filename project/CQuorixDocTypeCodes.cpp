// The data-source type codes of the project file.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

int CQuorixDoc::GetDataSrcTypeCode(const CBaseDataSrc&)
{
    return 0;
}

CBaseDataSrc* CQuorixDoc::NewDataSrcOfTypeCode(int, DWORD*)
{
    return nullptr;
}

BOOL CQuorixDoc::IsPelkDataSrc(const CBaseDataSrc&)
{
    return FALSE;
}
