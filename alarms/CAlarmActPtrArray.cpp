#include "alarms/CAlarmActPtrArray.h"

#include <memory>

IMPLEMENT_SERIAL(CAlarmActPtrArray, CPtrArray, 1)

void CAlarmActPtrArray::Serialize(CArchive& ar)
{
    SerializeAllOrNothing(ar, kVersion, "CAlarmActPtrArray", "action");
}

void CAlarmActPtrArray::Copy(const CAlarmActPtrArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        auto pAction = std::make_unique<CAlarmAct>();
        if (const CAlarmAct* pSource = other.GetAt(i))
            pAction->Copy(*pSource);
        Add(pAction.release());
    }
}
