#include "drivers/base/calculator/CCalcParmPtrArray.h"

#include "drivers/base/calculator/CCalcParm.h"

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
