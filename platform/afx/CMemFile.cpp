#include "platform/afx/CMemFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes == 0 ? 1024 : nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(0)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Release();
}

void CMemFile::Release()
{
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = true;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Release();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = nBufferSize;
    m_nGrowBytes = nGrowBytes;
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_bAutoDelete = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_bAutoDelete = true;
    Release();
    return lpBuffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException*)
{
    AfxThrowNotSupportedException();
}

void CMemFile::GrowTo(size_t nNewSize)
{
    if (nNewSize <= m_nBufferSize)
        return;
    // Past the largest length (SetLength's limit too) the doubling below
    // would wrap to zero and never end.
    if (m_nGrowBytes == 0 || nNewSize > std::numeric_limits<UINT>::max())
        AfxThrowMemoryException();
    size_t nCapacity = std::max(m_nBufferSize, static_cast<size_t>(m_nGrowBytes));
    while (nCapacity < nNewSize)
        nCapacity *= 2;
    BYTE* pNew = nullptr;
    if (m_bAutoDelete) {
        pNew = static_cast<BYTE*>(std::realloc(m_lpBuffer, nCapacity));
    } else {
        // A caller's buffer that may grow is copied into one of our own.
        pNew = static_cast<BYTE*>(std::malloc(nCapacity));
        if (pNew != nullptr && m_nFileSize > 0)
            std::memcpy(pNew, m_lpBuffer, m_nFileSize);
    }
    if (pNew == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = pNew;
    m_nBufferSize = nCapacity;
    m_bAutoDelete = true;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const size_t n = std::min(static_cast<size_t>(nCount), m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    const size_t nEnd = m_nPosition + nCount;
    GrowTo(nEnd);
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    m_nFileSize = std::max(m_nFileSize, nEnd);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = 0;
    if (nFrom == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    const LONGLONG pos = base + lOff;
    if (pos < 0 || (lOff > 0 && pos < base))
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<size_t>(pos);
    return static_cast<ULONGLONG>(pos);
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > std::numeric_limits<UINT>::max())
        AfxThrowMemoryException();
    const size_t nNewLen = static_cast<size_t>(dwNewLen);
    GrowTo(nNewLen);
    if (nNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, nNewLen - m_nFileSize);
    m_nFileSize = nNewLen;
    m_nPosition = std::min(m_nPosition, m_nFileSize);
}

void CMemFile::Close()
{
    Release();
}
