#include "drivers/base/sampledb/CSampleLogStorage.h"

LONG CSampleLogStorage::GetLastTime(int /*nParmIndex*/) const
{
    return kUnknownLastTime;
}

LONG CSampleLogStorage::GetMaxLastTime() const
{
    return kUnknownLastTime;
}

BOOL CSampleLogStorage::MakeParmRawWaveFolder(LPCTSTR /*projectPath*/, CBaseDataSrc* /*pDataSrc*/, CTime /*time*/,
                                              int /*nParmIndex*/, CString& folder)
{
    folder.Empty();
    return FALSE;
}
