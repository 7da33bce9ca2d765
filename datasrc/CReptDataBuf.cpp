#include "datasrc/CReptDataBuf.h"

#include "datasrc/CDataFile.h"

CTimeStampData CReptDataBuf::GetAt(int i) const
{
    if (i < 0 || i >= GetCount())
        return CTimeStampData(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), -1.0);
    return m_records[static_cast<std::size_t>(i)];
}

BOOL CReptDataBuf::SetAt(int i, const CTimeStampData& rec)
{
    if (i < 0 || i >= GetCount())
        return FALSE;
    m_records[static_cast<std::size_t>(i)] = rec;
    return TRUE;
}

BOOL CReptDataBuf::LoadDataFiles(const std::vector<CString>& paths)
{
    std::vector<CTimeStampData> records;
    for (const CString& path : paths)
        if (!LoadDataFile(path, records))
            return FALSE;
    m_records.insert(m_records.end(), records.begin(), records.end());
    return TRUE;
}

BOOL CReptDataBuf::LoadDataFile(const CString& path, std::vector<CTimeStampData>& records)
{
    CDataFile file(path);
    if (!file.OpenFile(CCryptoBaseFile::OpenRead)) {
        m_strLastError.Format("Unable to open data file '%s'.", path.GetString());
        return FALSE;
    }
    const BOOL bHeaders = file.CheckFileHeader(nullptr) && file.CheckParmHeader(nullptr);
    if (bHeaders) {
        CTimeStampData rec;
        while (file.ReadRec(rec))
            records.push_back(rec);
    }
    file.Close();
    if (!bHeaders) {
        m_strLastError.Format("Bad headers in data file '%s'.", path.GetString());
        return FALSE;
    }
    return TRUE;
}
