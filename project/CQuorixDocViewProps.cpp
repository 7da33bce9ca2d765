// The parameter lists of the project's chart views: a new device's
// parameters join the first list, a parameter that goes leaves them, and
// the alarms of the parameters shown are raised to the main frame.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmAlarmList.h"
#include "drivers/base/sampledb/CParmData.h"
#include "project/CProjectServices.h"

#include <memory>

namespace {

// A shown parameter counts while it and its device are in use.
BOOL IsLiveParm(const CParmObj* pParm)
{
    if (pParm == nullptr || !pParm->IsEnabled())
        return FALSE;
    const CBaseDataSrc* pOwner = pParm->GetOwner();
    return pOwner != nullptr && pOwner->IsEnabled() && !pOwner->IsDeleted();
}

} // namespace

int CQuorixDoc::AddViewProp(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return 0;
    if (m_ViewPropArray.GetSize() == 0)
        m_ViewPropArray.Add(std::make_unique<CQPRViewProp>().release());
    CQPRViewProp* pProp = m_ViewPropArray.GetAt(0);
    const int nCount = pDataSrc->GetParmObjCount();
    for (int i = 0; i < nCount; ++i)
        pProp->AddParm(pDataSrc->GetParmObj(i));
    return nCount;
}

BOOL CQuorixDoc::RemoveParmFromViews(const CParmObj* pParm)
{
    for (int i = 0; i < m_ViewPropArray.GetSize(); ++i) {
        CQPRViewProp* pProp = m_ViewPropArray.GetAt(i);
        if (pProp->FindParm(pParm) >= 0) {
            pProp->RemoveParm(pParm);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CQuorixDoc::RemoveParm(CParmObj* pParm)
{
    if (pParm == nullptr || pParm->GetOwner() == nullptr)
        return FALSE;
    // The parameter is deleted next: a list that still named it (a project
    // file may list it in several views, or twice in one) would point at
    // freed memory.
    while (RemoveParmFromViews(pParm)) {
    }
    return pParm->GetOwner()->RemoveParmObj(pParm);
}

void CQuorixDoc::RaiseViewAlarms()
{
    if (!m_bDoneInit)
        return;
    CProjectServices& services = GetProjectServices();
    for (int i = 0; i < m_ViewPropArray.GetSize(); ++i) {
        const CQPRViewProp* pProp = m_ViewPropArray.GetAt(i);
        for (int p = 0; p < pProp->GetParmCount(); ++p) {
            const CParmObj* pParm = pProp->GetParm(p);
            CParmData* pData = IsLiveParm(pParm) ? pParm->GetParmData() : nullptr;
            CParmAlarmList* pAlarms = pData != nullptr ? pData->GetAlarmList() : nullptr;
            for (int a = 0; pAlarms != nullptr && a < pAlarms->GetSize(); ++a) {
                if (CParmAlarm* pAlarm = pAlarms->GetAlarmAt(a))
                    services.OnAlarmStateChange(*pAlarm, *this);
            }
        }
    }
}
