#include "datasrc/CBaseDataSrcLogView.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CFilter.h"

#include "core/CTimeStampData.h"
#include "platform/afx/CTime.h"

void CBaseDataSrcLogView::Register()
{
    static CBaseDataSrcLogView view;
    if (GetDataSrcLogView() == nullptr)
        SetDataSrcLogView(&view);
}

const CParmObj* CBaseDataSrcLogView::FindParm(CBaseDataSrc* pDataSrc, int nParm)
{
    if (pDataSrc == nullptr || nParm < 0 || nParm >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(nParm);
}

CString CBaseDataSrcLogView::GetName(CBaseDataSrc* pDataSrc) const
{
    return pDataSrc != nullptr ? pDataSrc->GetName() : CString();
}

int CBaseDataSrcLogView::GetUniqueID(CBaseDataSrc* pDataSrc) const
{
    return pDataSrc != nullptr ? pDataSrc->GetDevUniqueID() : 0;
}

BOOL CBaseDataSrcLogView::IsParmEnabled(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr && pParm->IsEnabled() ? TRUE : FALSE;
}

int CBaseDataSrcLogView::GetParmPrecision(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->GetPrecision() : 0;
}

CString CBaseDataSrcLogView::GetParmLongName(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->GetLongName() : CString();
}

CString CBaseDataSrcLogView::GetParmLongUnit(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->GetLongUnit() : CString();
}

CString CBaseDataSrcLogView::GetParmNameUnit(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->GetNameUnit() : CString();
}

DWORD CBaseDataSrcLogView::GetParmDataNID(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->GetDevParmNID() : 0;
}

DWORD CBaseDataSrcLogView::GetParmDispNID(CBaseDataSrc* pDataSrc, int nParm) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->GetParmNID() : 0;
}

BOOL CBaseDataSrcLogView::IsOutsideLoggingWindow(CBaseDataSrc* pDataSrc, const CTime& time) const
{
    const CInterrogateSchedule* pSchedule = pDataSrc != nullptr ? pDataSrc->GetInterrogateSch() : nullptr;
    return pSchedule != nullptr && pSchedule->IsOutsideDailyWindow(time) ? TRUE : FALSE;
}

BOOL CBaseDataSrcLogView::IsOutsideFilterWindow(CBaseDataSrc* pDataSrc, const CTime& time) const
{
    const CFilter* pFilter = pDataSrc != nullptr ? pDataSrc->GetFilter() : nullptr;
    return pFilter != nullptr && pFilter->IsOutsideWindow(time) ? TRUE : FALSE;
}

double CBaseDataSrcLogView::TranslateParmValue(CBaseDataSrc* pDataSrc, int nParm, double x) const
{
    const CParmObj* pParm = FindParm(pDataSrc, nParm);
    return pParm != nullptr ? pParm->TranslateValue(x) : x;
}

void CBaseDataSrcLogView::ApplyParmDataFlags(CBaseDataSrc* pDataSrc, int nParm, CTimeStampData& sample) const
{
    if (const CParmObj* pParm = FindParm(pDataSrc, nParm))
        pParm->ApplyDataFlags(sample);
}
