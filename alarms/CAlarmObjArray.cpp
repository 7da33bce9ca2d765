#include "alarms/CAlarmObjArray.h"

#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"

#include <stdexcept>

IMPLEMENT_SERIAL(CAlarmObjArray, CPtrArray, 1)

void CAlarmObjArray::Serialize(CArchive& ar)
{
    SerializeAllOrNothing(ar, kVersion, "CAlarmObjArray", "alarm");
}

void CAlarmObjArray::Add(std::unique_ptr<CParmAlarm> alarm)
{
    auto* pAlarm = dynamic_cast<CAlarmObj*>(alarm.get());
    if (pAlarm == nullptr)
        throw std::invalid_argument("CAlarmObjArray: the alarm was not made by the threshold alarm factory");
    alarm.release();
    COwnedPtrArray<CAlarmObj>::Add(pAlarm);
}

BOOL CAlarmObjArray::CheckAll(const CTimeStampData& sample, const CParmObj* pParm)
{
    BOOL bAnyActive = FALSE;
    for (int i = 0; i < GetSize(); ++i) {
        if (CAlarmObj* pAlarm = GetAt(i); pAlarm != nullptr && pAlarm->Check(sample, pParm))
            bAnyActive = TRUE;
    }
    return bAnyActive;
}

CParmAlarm* CAlarmObjArray::GetAlarmAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetSize() ? GetAt(nIndex) : nullptr;
}

int CAlarmObjArray::SaveWasActive()
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SaveWasActive();
    return GetSize();
}

int CAlarmObjArray::RestoreWasActive()
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->RestoreWasActive();
    return GetSize();
}

void CAlarmObjArray::SetActiveAll(BOOL bActive)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SetActive(bActive);
}

void CAlarmObjArray::SetWasActiveAll(int bWasActive)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SetWasActive(bWasActive);
}

void CAlarmObjArray::SetNamesAll(const CParmObj* pParm)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SetNames(pParm);
}

void CAlarmObjArray::Copy(const CAlarmObjArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        auto* pAlarm = new CAlarmObj;
        pAlarm->Copy(*other.GetAt(i));
        Add(pAlarm);
    }
}

CAlarmObjArray* GetThresholdAlarms(const CParmObj* pParm)
{
    CParmData* pData = pParm != nullptr ? pParm->GetParmData() : nullptr;
    return pData != nullptr ? dynamic_cast<CAlarmObjArray*>(pData->GetAlarmList()) : nullptr;
}
