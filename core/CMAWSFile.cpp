#include "core/CMAWSFile.h"

#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CErrHandler.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cstring>

namespace {

// Entry status: bit 0 is the valid mark; any other bit means no data.
constexpr WORD kStatusValid = 1;
constexpr WORD kStatusInvalid = 2;
constexpr WORD kStatusNoDataMask = 0xFFFE;
constexpr BYTE kDescriptorByte = 2;

} // namespace

CMAWSFile::CMAWSFile() = default;

CMAWSFile::CMAWSFile(LPCTSTR lpszFileName) : CBaseFile(lpszFileName) {}

UINT CMAWSFile::Read(void* lpBuf, UINT nCount)
{
    auto* dest = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    try {
        while (nDone < nCount) {
            const UINT nRead = CFile::Read(dest + nDone, nCount - nDone);
            if (nRead == 0)
                break;
            nDone += nRead;
        }
    } catch (CFileException* e) {
        e->Delete();
    }
    if (nDone != nCount)
        throw CErrHandler(CErrHandler::FileHeaderError);
    return nDone;
}

// ---------------------------------------------------------------------------
// Primitives

int CMAWSFile::ReadBigEndianLong()
{
    BYTE b[4];
    Read(b, 4);
    return GetSignedBE32(b);
}

WORD CMAWSFile::ReadBigEndianShort()
{
    BYTE b[2];
    Read(b, 2);
    return GetBE16(b);
}

float CMAWSFile::ReadBigEndianFloat()
{
    BYTE b[4];
    Read(b, 4);
    return GetFloatBE(b);
}

BYTE CMAWSFile::ReadOneByte()
{
    BYTE b = 0;
    Read(&b, 1);
    return b;
}

void CMAWSFile::SkipBytes(ULONGLONG nCount)
{
    // A length that runs past the end of the file is a short read.
    ULONGLONG nLeft = 0;
    try {
        const ULONGLONG nPos = GetPosition();
        const ULONGLONG nLength = GetLength();
        nLeft = nLength > nPos ? nLength - nPos : 0;
    } catch (CFileException* e) {
        e->Delete();
        throw CErrHandler(CErrHandler::FileHeaderError);
    }
    if (nCount > nLeft)
        throw CErrHandler(CErrHandler::FileHeaderError);
    try {
        Seek(static_cast<LONGLONG>(nCount), current);
    } catch (CFileException* e) {
        e->Delete();
        throw CErrHandler(CErrHandler::FileHeaderError);
    }
}

CString CMAWSFile::ReadText(int nMaxLen)
{
    const int nLength = ReadBigEndianLong();
    if (nLength < 0)
        throw CErrHandler(CErrHandler::FileHeaderError);
    const int nKeep = std::min(nLength, std::max(nMaxLen, 0));
    std::string text(static_cast<size_t>(nKeep), '\0');
    if (nKeep > 0)
        Read(text.data(), static_cast<UINT>(nKeep));
    SkipBytes(static_cast<ULONGLONG>(nLength - nKeep));
    return CString(text.c_str());
}

void CMAWSFile::WriteBigEndianLong(int nValue)
{
    BYTE b[4];
    PutBE32(b, static_cast<std::uint32_t>(nValue));
    Write(b, 4);
}

void CMAWSFile::WriteBigEndianShort(WORD wValue)
{
    BYTE b[2];
    PutBE16(b, wValue);
    Write(b, 2);
}

void CMAWSFile::WriteBigEndianFloat(float fValue)
{
    BYTE b[4];
    PutFloatBE(b, fValue);
    Write(b, 4);
}

void CMAWSFile::WriteOneByte(BYTE byValue)
{
    Write(&byValue, 1);
}

void CMAWSFile::WriteText(const CString& text)
{
    WriteBigEndianLong(text.GetLength());
    if (text.GetLength() > 0)
        Write(text.GetString(), static_cast<UINT>(text.GetLength()));
}

// ---------------------------------------------------------------------------
// Reading

void CMAWSFile::ClearRecordHead()
{
    m_nRecordWord1 = 0;
    m_nRecordWord2 = 0;
    m_recordTime = CTime(0);
    m_nRecordCount = 0;
}

int CMAWSFile::ReadHeader()
{
    int nResult = 1;
    try {
        SeekToBegin();
        const int nCount = ReadBigEndianLong();
        if (nCount < 0)
            throw CErrHandler(CErrHandler::FileHeaderError);
        m_nParmCount = nCount;
        for (Descriptor& parm : m_parms)
            parm = Descriptor();
        for (int i = 0; i < nCount; ++i) {
            CString name = ReadText(kMaxTextLen);
            CString text = ReadText(kMaxTextLen);
            ReadOneByte();
            if (i < kMaxParms)
                m_parms[static_cast<size_t>(i)] = {name, text};
        }
        if (nCount > kMaxParms)
            GetDebugObj().DiagPrintf("MAWS file '%s': %d parameters; only the first %d are kept.\r\n",
                                     m_strPath.GetString(), nCount, kMaxParms);
    } catch (CErrHandler&) {
        m_nParmCount = 0;
        nResult = 0;
    } catch (CFileException* e) {
        e->Delete();
        m_nParmCount = 0;
        nResult = 0;
    }
    ClearRecordHead();
    return nResult;
}

bool CMAWSFile::StationTimeToLocal(int nStored, CTime& result)
{
    if (nStored <= 0)
        return false;
    struct tm fields {};
    if (CTime(static_cast<__time64_t>(nStored)).GetGmtTm(&fields) == nullptr)
        return false;
    const CTime local(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                      fields.tm_sec);
    if (local.GetTime() < 0)
        return false;
    result = local;
    return true;
}

int CMAWSFile::ReadRecords()
{
    try {
        for (;;) {
            const BYTE tag = ReadOneByte();
            if (tag == TagStationInfo1 || tag == TagStationInfo2) {
                const int nFirst = tag == TagStationInfo1 ? 0 : kStationInfoCount / 2;
                for (int i = 0; i < kStationInfoCount / 2; ++i)
                    m_stationInfo[static_cast<size_t>(nFirst + i)] = ReadBigEndianLong();
                continue;
            }
            if (tag != TagData)
                continue;
            CTime time;
            if (!StationTimeToLocal(ReadBigEndianLong(), time))
                continue; // the rest of this record is read as tags
            m_recordTime = time;
            m_nRecordWord1 = ReadBigEndianLong();
            m_nRecordWord2 = ReadBigEndianLong();
            m_nRecordCount = ReadOneByte();
            ReadDataEntries();
            return 1;
        }
    } catch (CErrHandler&) {
        return 0;
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
}

void CMAWSFile::ReadDataEntries()
{
    for (int i = 0; i < m_nParmCount; ++i) {
        const WORD wStatus = ReadBigEndianShort();
        const BYTE byIndex = ReadOneByte();
        const float fValue = ReadBigEndianFloat();
        if (byIndex >= kMaxParms) {
            GetDebugObj().DiagPrintf("MAWS file '%s': value of parameter %d dropped; only %d are kept.\r\n",
                                     m_strPath.GetString(), static_cast<int>(byIndex), kMaxParms);
            continue;
        }
        CTimeStampData& slot = m_values[byIndex];
        slot.SetStatus(0);
        slot.Set(m_recordTime, fValue);
        if (wStatus & kStatusNoDataMask)
            slot.SetNoData();
    }
}

// ---------------------------------------------------------------------------
// Writing

int CMAWSFile::WriteHeader(const CStringArray& texts)
{
    const int nPairs = (texts.GetSize() / 2) & 0xFF;
    int nWritten = 0;
    try {
        WriteBigEndianLong(nPairs);
        for (int i = 0; i < nPairs; ++i) {
            WriteText(texts.GetAt(2 * i));
            WriteText(texts.GetAt(2 * i + 1));
            WriteOneByte(kDescriptorByte);
            ++nWritten;
        }
    } catch (CFileException* e) {
        e->Delete();
    }
    return nWritten;
}

BOOL CMAWSFile::WriteRecord(const CMAWSRecord& record)
{
    const int nCount = std::clamp(record.nCount, 0, CMAWSRecord::kMaxValues);
    // The file holds the station's clock time counted as UTC: remove the
    // local time's offset from UTC at this moment.
    struct tm fields {};
    __time64_t bias = 0;
    if (record.time.GetGmtTm(&fields) != nullptr) {
        const CTime rebuilt(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                            fields.tm_min, fields.tm_sec);
        if (rebuilt.GetTime() >= 0)
            bias = rebuilt.GetTime() - record.time.GetTime();
    }
    try {
        WriteOneByte(TagData);
        WriteBigEndianLong(static_cast<int>(record.time.GetTime() - bias));
        WriteBigEndianLong(0);
        WriteBigEndianLong(0);
        WriteOneByte(static_cast<BYTE>(nCount));
        for (int i = 0; i < nCount; ++i) {
            WriteBigEndianShort(record.valid[i] ? kStatusValid : kStatusInvalid);
            WriteOneByte(static_cast<BYTE>(i));
            WriteBigEndianFloat(record.values[i]);
        }
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Getters

CString CMAWSFile::GetParmName(int nIndex) const
{
    return nIndex >= 0 && nIndex < kMaxParms ? m_parms[static_cast<size_t>(nIndex)].name : CString();
}

CString CMAWSFile::GetParmText(int nIndex) const
{
    return nIndex >= 0 && nIndex < kMaxParms ? m_parms[static_cast<size_t>(nIndex)].text : CString();
}

int CMAWSFile::GetStationInfo(int nIndex) const
{
    return nIndex >= 0 && nIndex < kStationInfoCount ? m_stationInfo[static_cast<size_t>(nIndex)] : 0;
}

const CTimeStampData* CMAWSFile::GetValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < kMaxParms ? &m_values[static_cast<size_t>(nIndex)] : nullptr;
}
