#include "datasrc/CReptDataBuf.h"

namespace {

CTimeStampData NotValidRecord()
{
    CTimeStampData record;
    record.SetInvalid();
    return record;
}

} // namespace

CTimeStampData CReptDataBuf::GetAt(int i) const
{
    if (i < 0 || i >= GetCount())
        return NotValidRecord();
    return m_records[static_cast<size_t>(i)];
}

BOOL CReptDataBuf::SetAt(int i, const CTimeStampData& record)
{
    if (i < 0 || i >= kMaxRecords)
        return FALSE;
    if (i >= GetCount())
        m_records.resize(static_cast<size_t>(i) + 1, NotValidRecord());
    m_records[static_cast<size_t>(i)] = record;
    return TRUE;
}
