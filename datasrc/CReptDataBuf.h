#pragma once
// The record buffer of one report item: the samples read from a
// parameter's data files, in file order, addressed by index.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"

#include <vector>

class CReptDataBuf {
public:
    // Nothing larger is kept: a month of one-second samples and more.
    static constexpr int kMaxRecords = 1 << 24;

    int GetCount() const { return static_cast<int>(m_records.size()); }
    // Record i; outside the buffer a not-valid record (status 1).
    CTimeStampData GetAt(int i) const;
    // Stores the record at i, growing the buffer with not-valid records up
    // to it; FALSE for a negative index or one beyond kMaxRecords.
    BOOL SetAt(int i, const CTimeStampData& record);
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<CTimeStampData> m_records;
};
