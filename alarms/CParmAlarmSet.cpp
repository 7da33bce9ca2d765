#include "alarms/CParmAlarmSet.h"

#include "datasrc/CBaseDataSrc.h"

std::unique_ptr<CParmAlarmSet> CParmAlarmSet::FromDataSrc(const CBaseDataSrc& dataSrc)
{
    auto pSet = std::make_unique<CParmAlarmSet>();
    pSet->m_strName = dataSrc.GetName();
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
        const CParmObj* pParm = dataSrc.GetParmObj(i);
        pSet->m_ParmNames.Add(pParm != nullptr ? pParm->GetNameUnit() : CString());
        auto* pCopy = new CAlarmObjArray;
        if (const CAlarmObjArray* pAlarms = GetThresholdAlarms(pParm))
            pCopy->Copy(*pAlarms);
        pSet->m_Alarms.Add(pCopy);
    }
    return pSet;
}

void CParmAlarmSet::StoreInto(CBaseDataSrc& dataSrc) const
{
    for (int i = 0; i < dataSrc.GetParmObjCount() && i < m_Alarms.GetSize(); ++i)
        if (CAlarmObjArray* pAlarms = GetThresholdAlarms(dataSrc.GetParmObj(i)))
            pAlarms->Copy(*m_Alarms[i]);
}
