#include "drivers/instruments/sondes/CPC6File.h"

#include "core/ByteOrder.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CPC6File, CObject)

namespace {

constexpr char kHPMagic[] = "HPHP48";
constexpr UINT kHPMagicSize = sizeof kHPMagic - 1;
constexpr int kChannelRecordSize = 1 + CPC6File::kChannelSize;
// Indexes are longs; a count beyond this could not be addressed.
constexpr ULONGLONG kMaxLoggedCount = 0x7FFFFFFF;

bool IsLoggedId(BYTE id)
{
    return id == CPC6File::kDataId || id == CPC6File::kCalibrationId;
}

} // namespace

CPC6File::CPC6File() = default;

CPC6File::~CPC6File()
{
    Close();
}

void CPC6File::ResetState()
{
    m_nStartOfs = 0;
    m_nChannelOfs = 0;
    m_nLoggedOfs = 0;
    m_nNextLogged = 0;
    m_nNumChannels = 0;
    m_nLoggedSize = 0;
    m_nNumLogged = 0;
    m_pWindow.reset();
    m_pSpareWindow.reset();
    m_nWindowCapacity = kMaxWindowRecords;
    m_nWindowFirst = -1;
    m_nWindowLast = -2;
    m_nWindowBytes = 0;
}

void CPC6File::Close()
{
    // Nothing was written, so closing has nothing to report.
    m_file.Abort();
    ResetState();
}

int CPC6File::Fail(int nError)
{
    m_nLastError = static_cast<WORD>(nError);
    return nError;
}

UINT CPC6File::ReadUpTo(void* pBuffer, UINT nCount)
{
    BYTE* pOut = static_cast<BYTE*>(pBuffer);
    UINT nDone = 0;
    try {
        while (nDone < nCount) {
            const UINT nRead = m_file.Read(pOut + nDone, nCount - nDone);
            if (nRead == 0)
                break;
            nDone += nRead;
        }
    } catch (CFileException* e) {
        e->Delete();
    }
    return nDone;
}

BOOL CPC6File::SeekTo(ULONGLONG nOffset)
{
    try {
        return m_file.Seek(static_cast<LONGLONG>(nOffset), CFile::begin) == nOffset ? TRUE : FALSE;
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
}

LONGLONG CPC6File::FileLength()
{
    try {
        return static_cast<LONGLONG>(m_file.GetLength());
    } catch (CFileException* e) {
        e->Delete();
        return -1;
    }
}

int CPC6File::OpenFile(LPCTSTR lpszPath)
{
    Close();
    m_nLastError = PC6_OK;
    if (!m_file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return Fail(PC6_BAD_FILE);
    if (ReadDFheader() != PC6_OK || ReadDFchanel() != PC6_OK)
        return Fail(PC6_BAD_FILE);
    m_nLoggedSize = static_cast<WORD>(kLoggedValuesOffset + 4 * m_nNumChannels);
    if (const int nCount = CalcNumLogged(); nCount != PC6_OK)
        return Fail(nCount);
    if (ReadDFlogged(0) != PC6_OK)
        return Fail(PC6_NO_FIRST_LOGGED);

    m_nWindowCapacity = WindowCapacityFor(m_nNumLogged);
    m_nWindowBytes = DWORD(m_nWindowCapacity) * m_nLoggedSize;
    m_pWindow.reset(new (std::nothrow) BYTE[m_nWindowBytes]);
    m_pSpareWindow.reset(new (std::nothrow) BYTE[m_nWindowBytes]);
    if (!m_pWindow || !m_pSpareWindow)
        return Fail(PC6_NO_MEMORY);
    // Record 0 was just read whole, so this fails only when the file changes
    // under us; the caller learns it now rather than at the first record.
    LoadWindow(0);
    return m_nLastError;
}

WORD CPC6File::WindowCapacityFor(DWORD nNumLogged) const
{
    DWORD nCapacity = std::min<DWORD>(kMaxWindowRecords, nNumLogged);
    const DWORD nBytes = nCapacity * m_nLoggedSize;
    if (nBytes >= kWindowByteLimit)
        nCapacity -= (nBytes - kWindowByteLimit) / m_nLoggedSize + 1;
    return static_cast<WORD>(nCapacity);
}

int CPC6File::SkipHPheader()
{
    char magic[kHPMagicSize];
    if (ReadUpTo(magic, kHPMagicSize) < kHPMagicSize)
        return PC6_BAD_FILE;
    m_nStartOfs = std::memcmp(magic, kHPMagic, kHPMagicSize) == 0 ? kHPHeaderSize : 0;
    return SeekTo(m_nStartOfs) ? PC6_OK : PC6_BAD_FILE;
}

int CPC6File::ReadDFheader()
{
    if (SkipHPheader() != PC6_OK)
        return PC6_BAD_FILE;
    BYTE id = 0;
    if (ReadUpTo(&id, 1) < 1 || id != kHeaderId)
        return PC6_BAD_FILE;
    if (ReadUpTo(m_Header, kHeaderSize) < UINT(kHeaderSize))
        return PC6_BAD_FILE;
    if (GetLE32(m_Header + kSignatureOffset) != kHeaderSignature) {
        GetLogFile().Log("PC6000 file: bad HEADER signature.");
        return PC6_BAD_FILE;
    }
    m_nChannelOfs = m_nStartOfs + 1 + kHeaderSize;
    return PC6_OK;
}

int CPC6File::ReadDFchanel()
{
    const LONGLONG nLength = FileLength();
    int nChannels = 0;
    while (nChannels < kMaxChannels) {
        const ULONGLONG nRecordOfs = m_nChannelOfs + ULONGLONG(nChannels) * kChannelRecordSize;
        BYTE id = 0;
        if (ReadUpTo(&id, 1) < 1) {
            // Only a clean end of the file ends the list; a read error does not.
            if (nLength < 0 || ULONGLONG(nLength) != nRecordOfs)
                return PC6_BAD_FILE;
            break;
        }
        if (id != kChannelId) {
            if (!SeekTo(nRecordOfs))
                return PC6_BAD_FILE;
            break;
        }
        if (ReadUpTo(m_Channels[nChannels], kChannelSize) < UINT(kChannelSize))
            return PC6_BAD_FILE;
        ++nChannels;
    }
    if (nChannels == 0)
        return PC6_BAD_FILE;
    m_nNumChannels = static_cast<WORD>(nChannels);
    m_nLoggedOfs = m_nChannelOfs + ULONGLONG(nChannels) * kChannelRecordSize;
    m_nNextLogged = 0;
    return PC6_OK;
}

int CPC6File::CalcNumLogged()
{
    const LONGLONG nLength = FileLength();
    const ULONGLONG nBytes = nLength > LONGLONG(m_nLoggedOfs) ? ULONGLONG(nLength) - m_nLoggedOfs : 0;
    m_nNumLogged = static_cast<DWORD>(std::min(nBytes / m_nLoggedSize, kMaxLoggedCount));
    if (m_nNumLogged == 0)
        return PC6_NO_LOGGED;
    if (nBytes % m_nLoggedSize != 0)
        GetLogFile().Log("PC6000 file: bad file size.");
    return PC6_OK;
}

int CPC6File::AbsSeekDFlogged(long nIndex)
{
    if (nIndex < 0 || DWORD(nIndex) >= m_nNumLogged)
        return PC6_BAD_INDEX;
    if (!SeekTo(m_nLoggedOfs + ULONGLONG(nIndex) * m_nLoggedSize)) {
        m_nNextLogged = -1;
        return PC6_SEEK_FAILED;
    }
    m_nNextLogged = nIndex;
    return PC6_OK;
}

int CPC6File::ReadDFlogged(long nIndex)
{
    if (nIndex != m_nNextLogged) {
        if (const int nError = AbsSeekDFlogged(nIndex); nError != PC6_OK)
            return nError;
    }
    // Whatever happens below, the file position is no longer known.
    m_nNextLogged = -1;
    BYTE id = 0;
    if (ReadUpTo(&id, 1) < 1)
        return PC6_NO_LOGGED_ID;
    if (!IsLoggedId(id))
        return PC6_BAD_LOGGED_ID;
    const UINT nBody = m_nLoggedSize - 1U;
    if (ReadUpTo(m_LoggedBody, nBody) < nBody)
        return PC6_SHORT_LOGGED;
    m_nNextLogged = nIndex + 1;
    return PC6_OK;
}

long CPC6File::LoadWindow(long nIndex)
{
    if (nIndex + long(m_nWindowCapacity) > long(m_nNumLogged))
        nIndex = long(m_nNumLogged) - m_nWindowCapacity;
    if (const int nError = AbsSeekDFlogged(nIndex); nError != PC6_OK) {
        Fail(nError);
        return -1;
    }
    m_nNextLogged = -1;
    if (ReadUpTo(m_pSpareWindow.get(), m_nWindowBytes) < m_nWindowBytes) {
        Fail(PC6_SHORT_LOGGED);
        return -1;
    }
    m_pWindow.swap(m_pSpareWindow);
    m_nWindowFirst = nIndex;
    m_nWindowLast = nIndex + m_nWindowCapacity - 1;
    m_nNextLogged = m_nWindowLast + 1;
    return m_nWindowFirst;
}

const BYTE* CPC6File::GetLoggedRec(long nIndex)
{
    if (nIndex < 0 || DWORD(nIndex) >= m_nNumLogged || !m_pWindow) {
        Fail(PC6_BAD_INDEX);
        return nullptr;
    }
    if ((nIndex < m_nWindowFirst || nIndex > m_nWindowLast) && LoadWindow(nIndex) < 0)
        return nullptr;
    const BYTE* pRecord = m_pWindow.get() + (nIndex - m_nWindowFirst) * m_nLoggedSize;
    // The file is checked at the first record only; a record whose id is
    // wrong further on means the records have slipped, and its bytes are
    // no time and values.
    if (!IsLoggedId(pRecord[0])) {
        Fail(PC6_BAD_LOGGED_ID);
        return nullptr;
    }
    m_nLastError = PC6_OK;
    return pRecord;
}

const BYTE* CPC6File::GetChannelRec(int i) const
{
    return i >= 0 && i < m_nNumChannels ? m_Channels[i] : nullptr;
}

WORD CPC6File::GetChannelParmCode(int i) const
{
    const BYTE* pChannel = GetChannelRec(i);
    if (pChannel == nullptr)
        return 0;
    return static_cast<WORD>(pChannel[kParmCodeOffset] | (pChannel[kParmCodeOffset + 1] << 8));
}

DWORD CPC6File::GetLoggedTime(const BYTE* pRecord)
{
    return GetLE32(pRecord + kLoggedTimeOffset);
}

float CPC6File::GetLoggedValue(const BYTE* pRecord, int nChannel)
{
    const DWORD nBits = GetLE32(pRecord + kLoggedValuesOffset + 4 * nChannel);
    float value = 0;
    static_assert(sizeof value == sizeof nBits);
    std::memcpy(&value, &nBits, sizeof value);
    return value;
}
