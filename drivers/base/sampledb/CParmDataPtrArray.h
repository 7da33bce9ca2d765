#pragma once
// The parameter caches of a parameter source, in parameter order; emptying
// or destroying the array deletes every cache.

#include "drivers/base/sampledb/CParmData.h"

#include "core/COwnedPtrArray.h"

class CParmDataPtrArray : public COwnedPtrArray<CParmData> {};
