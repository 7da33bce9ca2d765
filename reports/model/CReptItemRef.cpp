#include "reports/model/CReptItemRef.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "reports/model/CReptParm.h"
#include "reports/model/CReptStatOpt.h"

CString CReptItemRef::GetStatName() const
{
    return CReptStatOpt::GetStatName(m_nStatKind);
}

CString CReptItemRef::GetParmName() const
{
    return m_pItem->GetParm()->GetLongName();
}

CString CReptItemRef::GetUnitName() const
{
    return m_pItem->GetParm()->GetLongUnit();
}

CString CReptItemRef::GetSourceName() const
{
    const CBaseDataSrc* src = m_pItem->GetParm()->GetOwner();
    return src != nullptr ? src->GetName() : CString();
}

CString CReptItemRef::GetShortName() const
{
    return m_pItem->GetParm()->GetShortName();
}

CString CReptItemRef::GetDateCaption() const
{
    return m_pItem->GetDateCaption();
}

CString CReptItemRef::GetTimeCaption() const
{
    return m_pItem->GetTimeCaption();
}

DWORD CReptItemRef::GetSampleUnitId() const
{
    return m_pItem->GetSampleUnitId();
}

int CReptItemRef::GetDecimals() const
{
    const int index = m_pItem->GetPrecision();
    return index != 0 ? index - 1 : m_pItem->GetParm()->GetPrecision();
}

int CReptItemRef::GetRowCount() const
{
    return m_pItem->GetDataBuf().GetCount();
}

int CReptItemRef::GetSample(CTimeStampData& sample, int row) const
{
    CReptParm& item = *m_pItem;
    const CReptDataBuf& buffer = item.GetDataBuf();
    if (item.GetStatMode() == CReptParm::kStatStandard) {
        buffer.GetRecord(row, sample);
        return 1;
    }
    if (item.GetStatMode() != CReptParm::kStatCondensed)
        return 1;
    if (row < 0 || row >= buffer.GetCount()) {
        item.ClearRowCache();
        item.SetCachedRow(row, CTime(static_cast<__time64_t>(0)), CTimeStampData::kNotValid);
    } else if (row != item.GetCachedRow()) {
        int status = 0;
        CTime time;
        buffer.GetPeriodStats(row, status, time, item.GetRowStats());
        item.SetCachedRow(row, time, status);
    }
    if (m_nStatKind < 0 || m_nStatKind >= CReptStatOpt::kNumStat)
        return 1;
    const double value = StatisticOfKind(item.GetRowStats(), m_nStatKind);
    sample = CTimeStampData(static_cast<DWORD>(item.GetRowStatus()), item.GetRowTime(), value);
    return 1;
}
