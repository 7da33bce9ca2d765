#include "alarms/expression/CAlarmDataProvider.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "project/CQuorixDoc.h"
#include "reports/model/CReptParm.h"

int CAlarmDataProvider::GetDataSrcCount() const
{
    return m_pDoc != nullptr ? m_pDoc->GetDataSrcCount() : -1;
}

int CAlarmDataProvider::GetParmCount(int i) const
{
    if (m_pDoc == nullptr)
        return -1;
    if (i >= m_pDoc->GetDataSrcCount())
        return -2;
    const CBaseDataSrc* pDataSrc = DataSrcAt(i);
    return pDataSrc != nullptr ? pDataSrc->GetParmObjCount() : -1;
}

CBaseDataSrc* CAlarmDataProvider::DataSrcAt(int i) const
{
    if (m_pDoc == nullptr || i < 0 || i >= m_pDoc->GetDataSrcCount())
        return nullptr;
    return m_pDoc->GetDataSrc(i);
}

CParmObj* CAlarmDataProvider::ParmAt(int i, int j) const
{
    const CBaseDataSrc* pDataSrc = DataSrcAt(i);
    if (pDataSrc == nullptr || j < 0 || j >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(j);
}

BOOL CAlarmDataProvider::IsDataSrcEnabled(int i) const
{
    const CBaseDataSrc* pDataSrc = DataSrcAt(i);
    return pDataSrc != nullptr && pDataSrc->IsEnabled() ? TRUE : FALSE;
}

BOOL CAlarmDataProvider::IsDataSrcDeleted(int i) const
{
    const CBaseDataSrc* pDataSrc = DataSrcAt(i);
    return pDataSrc != nullptr && pDataSrc->IsDeleted() ? TRUE : FALSE;
}

CString CAlarmDataProvider::GetParmName(int i, int j) const
{
    const CParmObj* pParm = ParmAt(i, j);
    return pParm != nullptr ? pParm->GetLongName() : CString();
}

CString CAlarmDataProvider::GetParmUnit(int i, int j) const
{
    const CParmObj* pParm = ParmAt(i, j);
    return pParm != nullptr ? pParm->GetLongUnit() : CString();
}

int CAlarmDataProvider::GetRecentSamples(int i, int j, CTime start, CTime end, CTimeStampDataArray& samples)
{
    CParmObj* pParm = ParmAt(i, j);
    if (pParm == nullptr)
        return -1;
    CReptParm item;
    item.SetParmAddr(static_cast<DWORD>(i) << 16 | static_cast<DWORD>(j));
    item.SetParm(pParm);
    item.SetSampleUnitId(pParm->GetParmNID());
    item.SetStatMode(CReptParm::kStatStandard);
    CReptProperty& period = item.GetProperty();
    period.SetTimeLimitType(CReptProperty::kTimeLimitCustom);
    period.SetTimeLimitMode(CReptProperty::kModeFixed);
    period.SetFilterType(CReptProperty::kFilterAll);
    period.SetFrom(start);
    period.SetTo(end);
    item.BuildFileList(m_pDoc->GetPathName());
    if (!item.Allocate() || !item.LoadData(1) || !item.IsLoadComplete())
        return -1;
    const CReptDataBuf& records = item.GetDataBuf();
    const int count = records.GetCount();
    for (int k = 0; k < count; ++k) {
        auto pSample = std::make_unique<CTimeStampData>();
        records.GetRecord(k, *pSample);
        samples.Add(pSample.release());
    }
    return count;
}
