#pragma once
// The records of one parameter read from its data files, in file order,
// each with its status bits and value as stored; the data-marking dialog
// changes their flags here and writes them back. Out of range, a record
// reads as a not-valid one and cannot be stored.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CReptDataBuf {
public:
    int GetCount() const { return static_cast<int>(m_records.size()); }
    CTimeStampData GetAt(int i) const;
    // FALSE when i is out of range.
    BOOL SetAt(int i, const CTimeStampData& rec);
    void Add(const CTimeStampData& rec) { m_records.push_back(rec); }
    void RemoveAll() { m_records.clear(); }
    const std::vector<CTimeStampData>& GetRecords() const { return m_records; }

    // Appends every whole record of each data file in turn. FALSE, with the
    // cause in GetLastError and the buffer as it was, when a file cannot be
    // opened or its headers do not check out.
    BOOL LoadDataFiles(const std::vector<CString>& paths);
    const CString& GetLastError() const { return m_strLastError; }

private:
    BOOL LoadDataFile(const CString& path, std::vector<CTimeStampData>& records);

    std::vector<CTimeStampData> m_records;
    CString m_strLastError;
};
