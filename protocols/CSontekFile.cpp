#include "protocols/CSontekFile.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

IMPLEMENT_DYNAMIC(CSontekFile, CObject)

CSontekFile::~CSontekFile()
{
    Close();
}

WORD CSontekFile::DFOpen(LPCTSTR lpszPath, int nFileType, int /*nIgnored*/)
{
    Close();
    m_nStatus = SONTEK_OK;
    m_nFileType = nFileType;
    m_nNumLogged = 0;
    // A new file starts from a new sample, in the zone of now.
    m_sample = CSontekSample();
    // Other programs may go on writing or reading the file meanwhile.
    if (!m_file.Open(lpszPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
        m_nStatus = SONTEK_CANNOT_OPEN;
    m_nHeaderSize = 0;
    switch (nFileType) {
    case kTypeMD:
        m_nRecordSize = CSontekSample::kShortRecordSize;
        break;
    case kTypeADV:
        m_nRecordSize = CSontekSample::kLongRecordSize;
        break;
    default:
        m_nRecordSize = 0;
        GetDebugObj().DiagLine("CSontekFile::DFOpen(): Unknown file type.");
        m_nStatus = SONTEK_UNKNOWN_TYPE;
        break;
    }
    if (m_nStatus == SONTEK_OK && !CalcNumLogged()) {
        if (m_nNumLogged > 0)
            GetLogFile().Log("Sontek file: bad file size.");
        else
            m_nStatus = SONTEK_NO_RECORD;
    }
    return m_nStatus;
}

BOOL CSontekFile::CalcNumLogged()
{
    const ULONGLONG nLength = m_file.GetLength();
    const ULONGLONG nDataSize = nLength > ULONGLONG(m_nHeaderSize) ? nLength - m_nHeaderSize : 0;
    const ULONGLONG nRecords = nDataSize / ULONGLONG(m_nRecordSize);
    // Beyond what an int counts the caller could not ask for the records.
    m_nNumLogged = nRecords > ULONGLONG(INT_MAX) ? INT_MAX : static_cast<int>(nRecords);
    if (nDataSize == 0)
        return FALSE;
    if (nDataSize % ULONGLONG(m_nRecordSize) != 0) {
        GetDebugObj().DiagPrintf("%%(SontekFile::CalcNumLogged)Bad data file size %d\r\n",
                                 static_cast<long long>(nDataSize));
        return FALSE;
    }
    return TRUE;
}

CSontekSample* CSontekFile::ReadRecord(int /*nIgnored*/)
{
    if (m_nFileType != kTypeMD && m_nFileType != kTypeADV) {
        GetDebugObj().DiagLine("Unknown file type: neither MD or ADV");
        return nullptr;
    }
    if (!m_file.IsOpen())
        return nullptr;
    try {
        UINT nRead = 0;
        while (nRead < UINT(m_nRecordSize)) {
            const UINT nCount = m_file.Read(m_record + nRead, UINT(m_nRecordSize) - nRead);
            if (nCount == 0)
                return nullptr;
            nRead += nCount;
        }
    } catch (CFileException* e) {
        e->Delete();
        GetDebugObj().DiagLine("File exception.");
        return nullptr;
    }
    if (!m_sample.DecodeLongRecord(m_record, m_nRecordSize))
        return nullptr;
    return &m_sample;
}

void CSontekFile::Close()
{
    if (m_file.IsOpen())
        m_file.Abort();
}
