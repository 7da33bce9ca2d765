// The document's passes over the threshold alarms of its parameters: kept
// through an upload, raised to the main frame afterwards, cleared by "Clear
// active alarm" and withdrawn with a device.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmAlarmList.h"
#include "drivers/base/sampledb/CParmData.h"
#include "project/CProjectServices.h"
#include "platform/ui/CCmdTarget.h"

namespace {

CParmAlarmList* AlarmsOf(const CParmObj* pParm)
{
    CParmData* pData = pParm != nullptr ? pParm->GetParmData() : nullptr;
    return pData != nullptr ? pData->GetAlarmList() : nullptr;
}

// Calls fn with the alarm list of every parameter of the data source that
// has one.
template <class Fn>
void ForEachAlarmList(const CBaseDataSrc* pDataSrc, Fn fn)
{
    if (pDataSrc == nullptr)
        return;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        if (CParmAlarmList* pAlarms = AlarmsOf(pDataSrc->GetParmObj(i)))
            fn(*pAlarms);
    }
}

} // namespace

// The samples checked during the upload must not change the previous
// states: only the comparison after it decides what is new.
void CQuorixDoc::SaveAlarmStates(int nIndex)
{
    ForEachAlarmList(GetDataSrc(nIndex), [](CParmAlarmList& alarms) { alarms.SaveWasActive(); });
}

void CQuorixDoc::RestoreAlarmStates(int nIndex)
{
    ForEachAlarmList(GetDataSrc(nIndex), [](CParmAlarmList& alarms) { alarms.RestoreWasActive(); });
}

void CQuorixDoc::RaiseAlarmChanges(int nIndex)
{
    if (!m_bDoneInit)
        return;
    CProjectServices& services = GetProjectServices();
    ForEachAlarmList(GetDataSrc(nIndex), [this, &services](CParmAlarmList& alarms) {
        for (int i = 0; i < alarms.GetSize(); ++i) {
            CParmAlarm* pAlarm = alarms.GetAlarmAt(i);
            if (pAlarm == nullptr)
                continue;
            services.OnAlarmStateChange(*pAlarm, *this);
            pAlarm->SetWasActive(pAlarm->IsActive());
        }
    });
}

void CQuorixDoc::ClearAlarms()
{
    if (!BeginSetup())
        return;
    GetProjectServices().ResetAlarmExecutors();
    for (int n = 0; n < GetDataSrcCount(); ++n) {
        ForEachAlarmList(GetDataSrc(n), [](CParmAlarmList& alarms) {
            alarms.SetActiveAll(FALSE);
            alarms.SetWasActiveAll(FALSE);
        });
    }
    EndSetup();
    // The run views show values in alarm in the alarm colours; each
    // device's values are shown again, so that none stays in them until
    // its next reading.
    for (int n = 0; n < GetDataSrcCount(); ++n)
        UpdateAllViews(nullptr, kHintValueColorsOrSkin, GetDataSrc(n));
}

void CQuorixDoc::DeactivateParmAlarms(CParmObj* pParm)
{
    CParmAlarmList* pAlarms = AlarmsOf(pParm);
    if (pAlarms == nullptr)
        return;
    CProjectServices& services = GetProjectServices();
    for (int i = 0; i < pAlarms->GetSize(); ++i) {
        if (CParmAlarm* pAlarm = pAlarms->GetAlarmAt(i))
            services.DeactivateAlarm(*pAlarm);
    }
}

void CQuorixDoc::OnClearAlarm()
{
    ClearAlarms();
}

void CQuorixDoc::OnUpdateClearAlarm(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetProjectServices().IsAnyAlarmActive());
}
