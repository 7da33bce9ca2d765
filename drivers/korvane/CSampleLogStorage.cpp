#include "drivers/korvane/CSampleLogStorage.h"

LONG CSampleLogStorage::GetLastTime(int /*nParmIndex*/) const
{
    return kUnknownLastTime;
}

LONG CSampleLogStorage::GetMaxLastTime() const
{
    return kUnknownLastTime;
}
