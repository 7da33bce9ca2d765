#include "platform/afx/CArchive.h"

#include "platform/afx/Utf16Text.h"

#include "platform/afx/CFile.h"
#include "platform/afx/CTime.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Tags of the object stream.
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD dwBigClassTag = 0x80000000;
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;

constexpr size_t kMinBufferSize = 128;
// A stored length is consumed in steps of this size, so memory grows only
// with bytes the stream really holds.
constexpr size_t kReadChunk = 64 * 1024;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile), m_nMode(nMode),
      m_buffer(std::max(static_cast<size_t>(std::max(nBufSize, 0)), kMinBufferSize))
{
    ASSERT(pFile != nullptr);
    if (m_pFile != nullptr)
        m_strFileName = m_pFile->GetFilePath();
    if (IsLoading())
        m_loadArray.push_back({LoadEntry::Kind::Null, nullptr});
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr)
        return;
    if ((m_nMode & bNoFlushOnDelete) != 0) {
        Abort();
        return;
    }
    try {
        Close();
    } catch (CException* e) {
        TRACE("CArchive: closing %s in the destructor failed; the file may be incomplete\n",
              m_strFileName.GetString());
        e->Delete();
        m_pFile = nullptr;
    }
}

// ---------------------------------------------------------------------------
// State checks

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::CheckOpen() const
{
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
}

void CArchive::CheckLoading() const
{
    CheckOpen();
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    CheckOpen();
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
}

DWORD CArchive::NextMapIndex()
{
    if (m_nMapCount >= nMaxMapCount)
        Throw(CArchiveException::badIndex);
    return m_nMapCount++;
}

UINT CArchive::GetObjectSchema()
{
    const UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

// ---------------------------------------------------------------------------
// Buffering

void CArchive::FillBuffer(size_t nBytesNeeded)
{
    if (!TryFillBuffer(nBytesNeeded))
        Throw(CArchiveException::endOfFile);
}

bool CArchive::TryFillBuffer(size_t nBytesNeeded)
{
    const size_t nHave = m_nBufMax - m_nBufCur;
    if (nHave >= nBytesNeeded)
        return true;
    if (m_buffer.size() < nBytesNeeded)
        m_buffer.resize(nBytesNeeded);
    if (m_nBufCur > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_nBufCur, nHave);
        m_nBufCur = 0;
        m_nBufMax = nHave;
    }
    while (m_nBufMax < nBytesNeeded) {
        const UINT nRead = m_pFile->Read(m_buffer.data() + m_nBufMax, static_cast<UINT>(m_buffer.size() - m_nBufMax));
        if (nRead == 0)
            return false;
        m_nBufMax += nRead;
    }
    return true;
}

BOOL CArchive::SkipIfNext(const void* lpBytes, UINT nBytes)
{
    CheckLoading();
    if (!TryFillBuffer(nBytes) || std::memcmp(m_buffer.data() + m_nBufCur, lpBytes, nBytes) != 0)
        return FALSE;
    m_nBufCur += nBytes;
    return TRUE;
}

void CArchive::ReadExact(void* lpBuf, size_t nBytes)
{
    if (Read(lpBuf, static_cast<UINT>(nBytes)) != nBytes)
        Throw(CArchiveException::endOfFile);
}

bool CArchive::ReadByteOrEnd(char& ch)
{
    if (m_nBufCur == m_nBufMax) {
        m_nBufCur = m_nBufMax = 0;
        const UINT nRead = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        if (nRead == 0)
            return false;
        m_nBufMax = nRead;
    }
    ch = static_cast<char>(m_buffer[m_nBufCur++]);
    return true;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    auto* pOut = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax) {
        if (m_nBufCur == m_nBufMax) {
            m_nBufCur = m_nBufMax = 0;
            const UINT nLeft = nMax - nDone;
            if (nLeft >= m_buffer.size()) {
                // Large blocks go straight to the caller.
                const UINT nRead = m_pFile->Read(pOut + nDone, nLeft);
                nDone += nRead;
                if (nRead == 0)
                    break;
                continue;
            }
            const UINT nRead = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            if (nRead == 0)
                break;
            m_nBufMax = nRead;
        }
        const size_t n = std::min(static_cast<size_t>(nMax - nDone), m_nBufMax - m_nBufCur);
        std::memcpy(pOut + nDone, m_buffer.data() + m_nBufCur, n);
        m_nBufCur += n;
        nDone += static_cast<UINT>(n);
    }
    return nDone;
}

void CArchive::WriteBuffer(const void* lpBuf, size_t nBytes)
{
    const auto* pIn = static_cast<const BYTE*>(lpBuf);
    if (m_nBufCur + nBytes <= m_buffer.size()) {
        std::memcpy(m_buffer.data() + m_nBufCur, pIn, nBytes);
        m_nBufCur += nBytes;
        return;
    }
    Flush();
    if (nBytes >= m_buffer.size()) {
        m_pFile->Write(pIn, static_cast<UINT>(nBytes));
        return;
    }
    std::memcpy(m_buffer.data(), pIn, nBytes);
    m_nBufCur = nBytes;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    WriteBuffer(lpBuf, nMax);
}

void CArchive::Flush()
{
    CheckOpen();
    if (IsLoading()) {
        const size_t nUnread = m_nBufMax - m_nBufCur;
        m_nBufCur = m_nBufMax = 0;
        if (nUnread == 0)
            return;
        try {
            m_pFile->Seek(-static_cast<LONGLONG>(nUnread), CFile::current);
        } catch (CFileException* e) {
            // A stream that cannot seek keeps its position after the read-
            // ahead; everything the caller asked for was delivered, so the
            // load itself has not failed.
            e->Delete();
        }
        return;
    }
    if (m_nBufCur > 0) {
        const size_t nPending = m_nBufCur;
        m_nBufCur = 0;
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(nPending));
    }
}

void CArchive::Close()
{
    if (m_pFile == nullptr)
        return;
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nBufCur = m_nBufMax = 0;
}

// ---------------------------------------------------------------------------
// Scalars

void CArchive::WriteOutsideBuffer(const void* lpBuf, size_t nBytes)
{
    CheckStoring();
    WriteBuffer(lpBuf, nBytes);
}

void CArchive::PrepareRead(size_t nBytes)
{
    CheckLoading();
    FillBuffer(nBytes);
}

CArchive& CArchive::operator<<(const char* psz)
{
    return *this << CString(psz);
}

// ---------------------------------------------------------------------------
// Counts and strings

void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF) << dwCount;
}

DWORD CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    return dwCount;
}

void CArchive::WriteStringLength(size_t nLength)
{
    if (nLength > std::numeric_limits<DWORD>::max() - 1)
        Throw(CArchiveException::genericException);
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
    }
}

unsigned long long CArchive::ReadStringLength(bool& bUnicode)
{
    bUnicode = false;
    BYTE bLen = 0;
    *this >> bLen;
    if (bLen < 0xFF)
        return bLen;
    WORD wLen = 0;
    *this >> wLen;
    if (wLen == 0xFFFE) {
        // A string from a Unicode build: the marker, then the length again.
        bUnicode = true;
        *this >> bLen;
        if (bLen < 0xFF)
            return bLen;
        *this >> wLen;
    }
    if (wLen < 0xFFFF)
        return wLen;
    DWORD dwLen = 0;
    *this >> dwLen;
    if (dwLen < 0xFFFFFFFF)
        return dwLen;
    unsigned long long qwLen = 0;
    *this >> qwLen;
    return qwLen;
}

void CArchive::ReadBounded(std::string& out, unsigned long long nBytes)
{
    out.clear();
    while (nBytes > 0) {
        const size_t nChunk = static_cast<size_t>(std::min<unsigned long long>(nBytes, kReadChunk));
        const size_t nOld = out.size();
        out.resize(nOld + nChunk);
        ReadExact(out.data() + nOld, nChunk);
        nBytes -= nChunk;
    }
}

CArchive& operator<<(CArchive& ar, const CString& str)
{
    ar.CheckStoring();
    const size_t nLength = static_cast<size_t>(str.GetLength());
    ar.WriteStringLength(nLength);
    ar.WriteBuffer(str.GetString(), nLength);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    ar.CheckLoading();
    bool bUnicode = false;
    const unsigned long long nLength = ar.ReadStringLength(bUnicode);
    std::string bytes;
    if (!bUnicode) {
        ar.ReadBounded(bytes, nLength);
        str = std::move(bytes);
        return ar;
    }
    if (nLength > std::numeric_limits<unsigned long long>::max() / 2)
        ar.Throw(CArchiveException::endOfFile);
    ar.ReadBounded(bytes, nLength * 2);
    str = Utf16LeToUtf8(bytes.data(), bytes.size());
    return ar;
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    CheckStoring();
    if (lpsz != nullptr)
        WriteBuffer(lpsz, std::strlen(lpsz));
}

BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    char ch = 0;
    bool bAny = false;
    while (ReadByteOrEnd(ch)) {
        bAny = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (ch == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = std::move(line);
    return bAny ? TRUE : FALSE;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckLoading();
    if (lpsz == nullptr)
        return nullptr;
    UINT n = 0;
    char ch = 0;
    bool bAny = false;
    while (n < nMax && ReadByteOrEnd(ch)) {
        bAny = true;
        if (ch == '\n') {
            if (n > 0 && lpsz[n - 1] == '\r')
                --n;
            lpsz[n++] = '\n';
            break;
        }
        lpsz[n++] = ch;
    }
    lpsz[n] = '\0';
    return bAny ? lpsz : nullptr;
}

// ---------------------------------------------------------------------------
// Classes and objects

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    ASSERT(pClassRef != nullptr);
    if (!pClassRef->IsSerializable())
        AfxThrowNotSupportedException();

    const auto known = m_storeMap.find(pClassRef);
    if (known != m_storeMap.end()) {
        const DWORD nClassIndex = known->second;
        if (nClassIndex < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        else
            *this << wBigObjectTag << (dwBigClassTag | nClassIndex);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    m_storeMap[pClassRef] = NextMapIndex();
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    const auto known = m_storeMap.find(pOb);
    if (known != m_storeMap.end()) {
        const DWORD nObIndex = known->second;
        if (nObIndex < wBigObjectTag)
            *this << static_cast<WORD>(nObIndex);
        else
            *this << wBigObjectTag << nObIndex;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    m_storeMap[pOb] = NextMapIndex();
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::MapObject(const CObject* pOb)
{
    CheckOpen();
    if (IsStoring()) {
        if (pOb != nullptr && m_storeMap.find(pOb) == m_storeMap.end())
            m_storeMap[pOb] = NextMapIndex();
        return;
    }
    NextMapIndex();
    m_loadArray.push_back({LoadEntry::Kind::Object, const_cast<CObject*>(pOb)});
}

CRuntimeClass* CArchive::LoadedClass(DWORD nIndex) const
{
    if (nIndex == 0 || nIndex >= m_loadArray.size())
        Throw(CArchiveException::badIndex);
    const LoadEntry& entry = m_loadArray[nIndex];
    if (entry.kind != LoadEntry::Kind::Class)
        Throw(CArchiveException::badIndex);
    return static_cast<CRuntimeClass*>(entry.p);
}

CObject* CArchive::LoadedObject(DWORD nIndex, const CRuntimeClass* pClassRefRequested) const
{
    if (nIndex >= m_loadArray.size())
        Throw(CArchiveException::badIndex);
    const LoadEntry& entry = m_loadArray[nIndex];
    if (entry.kind == LoadEntry::Kind::Class)
        Throw(CArchiveException::badIndex);
    auto* pOb = static_cast<CObject*>(entry.p);
    if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
        Throw(CArchiveException::badClass);
    return pOb;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    if (pClassRefRequested != nullptr && !pClassRefRequested->IsSerializable())
        AfxThrowNotSupportedException();

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if ((obTag & dwBigClassTag) == 0) {
        // An object reference where the caller can take one.
        if (pObTag == nullptr)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            Throw(CArchiveException::badClass);
        const UINT nCurrentSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (nCurrentSchema != nSchema) {
            if ((pClassRef->m_wSchema & VERSIONABLE_SCHEMA) == 0)
                Throw(CArchiveException::badSchema);
            m_loadedSchemas[pClassRef] = nSchema;
        }
        NextMapIndex();
        m_loadArray.push_back({LoadEntry::Kind::Class, pClassRef});
    } else {
        pClassRef = LoadedClass(obTag & ~dwBigClassTag);
        const auto stored = m_loadedSchemas.find(pClassRef);
        nSchema = stored != m_loadedSchemas.end() ? stored->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != nullptr)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, nullptr, nullptr);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClassRef == nullptr)
        return LoadedObject(obTag, pClassRefRequested);

    std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
    if (pOb == nullptr)
        AfxThrowMemoryException();
    const DWORD nIndex = NextMapIndex();
    ASSERT(nIndex == m_loadArray.size());
    (void)nIndex;
    m_loadArray.push_back({LoadEntry::Kind::Object, pOb.get()});
    const size_t nEntry = m_loadArray.size() - 1;

    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The half-read object is freed; a later reference must not reach it.
        m_loadArray[nEntry] = {LoadEntry::Kind::Null, nullptr};
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    return pOb.release();
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

// ---------------------------------------------------------------------------
// Times

CArchive& operator<<(CArchive& ar, const CTime& time)
{
    const __time64_t t = time.GetTime();
    if (t < -1 || t >= 0xFFFFFFFF)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return ar << static_cast<DWORD>(t);
}

CArchive& operator>>(CArchive& ar, CTime& time)
{
    DWORD dw = 0;
    ar >> dw;
    time = CTime(dw == 0xFFFFFFFF ? static_cast<__time64_t>(-1) : static_cast<__time64_t>(dw));
    return ar;
}

CArchive& operator<<(CArchive& ar, const CTimeSpan& span)
{
    const __time64_t s = span.GetTimeSpan();
    if (s < std::numeric_limits<LONG>::min() || s > std::numeric_limits<LONG>::max())
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return ar << static_cast<LONG>(s);
}

CArchive& operator>>(CArchive& ar, CTimeSpan& span)
{
    LONG s = 0;
    ar >> s;
    span = CTimeSpan(static_cast<__time64_t>(s));
    return ar;
}
