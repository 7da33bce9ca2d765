#include "drivers/korvane/calculator/CCalcParmPtrArray.h"

#include "drivers/korvane/calculator/CCalcParm.h"

CCalcParmPtrArray::~CCalcParmPtrArray()
{
    DeleteAll();
}

void CCalcParmPtrArray::DeleteAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete GetAt(i);
    RemoveAll();
}
