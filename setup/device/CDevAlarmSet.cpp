#include "setup/device/CDevAlarmSet.h"

#include "alarms/CAlarmObjArray.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"

namespace {

CAlarmObj* FirstAlarmOfType(const CAlarmObjArray* pAlarms, int nCondType)
{
    for (int i = 0; pAlarms != nullptr && i < pAlarms->GetSize(); ++i)
        if (pAlarms->GetAt(i) != nullptr && pAlarms->GetAt(i)->GetCondType() == nCondType)
            return pAlarms->GetAt(i);
    return nullptr;
}

CAlarmObj* WorkingCopy(const CAlarmObjArray* pAlarms, int nCondType)
{
    auto* pCopy = new CAlarmObj;
    if (const CAlarmObj* pStored = FirstAlarmOfType(pAlarms, nCondType))
        pCopy->Copy(*pStored);
    pCopy->SetCondType(nCondType);
    // The page edits two actions of every alarm.
    while (pCopy->GetActionCount() < CAlarmObj::kDefaultActionCount)
        pCopy->GetActions().Add(new CAlarmAct);
    return pCopy;
}

void StoreAlarm(CAlarmObjArray& alarms, const CAlarmObj& working)
{
    if (CAlarmObj* pStored = FirstAlarmOfType(&alarms, working.GetCondType())) {
        pStored->Copy(working);
        return;
    }
    if (!working.IsEnabled())
        return;
    auto* pAdded = new CAlarmObj;
    pAdded->Copy(working);
    alarms.Add(pAdded);
}

} // namespace

std::unique_ptr<CDevAlarmSet> CDevAlarmSet::FromDataSrc(const CBaseDataSrc& dataSrc)
{
    auto pSet = std::make_unique<CDevAlarmSet>();
    pSet->m_strName = dataSrc.GetName();
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
        const CParmObj* pParm = dataSrc.GetParmObj(i);
        pSet->m_Labels.Add(pParm != nullptr ? pParm->GetNameUnit() : CString());
        const CAlarmObjArray* pAlarms = GetThresholdAlarms(pParm);
        pSet->m_HighAlarms.Add(WorkingCopy(pAlarms, CAlarmObj::kHighThreshold));
        pSet->m_LowAlarms.Add(WorkingCopy(pAlarms, CAlarmObj::kLowThreshold));
    }
    return pSet;
}

void CDevAlarmSet::StoreInto(CBaseDataSrc& dataSrc) const
{
    for (int i = 0; i < dataSrc.GetParmObjCount() && InRange(i); ++i) {
        const CParmObj* pParm = dataSrc.GetParmObj(i);
        CAlarmObjArray* pAlarms = GetThresholdAlarms(pParm);
        if (pAlarms == nullptr)
            continue;
        StoreAlarm(*pAlarms, *m_HighAlarms[i]);
        StoreAlarm(*pAlarms, *m_LowAlarms[i]);
        pAlarms->SetNamesAll(pParm);
    }
}
