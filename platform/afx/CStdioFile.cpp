#include "platform/afx/CStdioFile.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// The descriptor is already open (and truncated when asked), so the mode only
// has to match its access; fdopen never truncates.
const char* StreamMode(UINT nOpenFlags)
{
    switch (nOpenFlags & 0x3) {
    case CFile::modeWrite: return "w";
    case CFile::modeReadWrite: return "r+";
    default: return "r";
    }
}

} // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    if (pOpenStream != nullptr)
        m_hFile = ::fileno(pOpenStream);
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != nullptr && m_bCloseOnDelete)
        Abort();
}

// The descriptor is opened (and locked) as CFile opens it; the stream then
// takes it over, so both share one open file and one close.
BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(m_pStream == nullptr);
    if (!CFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    m_pStream = ::fdopen(m_hFile, StreamMode(nOpenFlags));
    if (m_pStream == nullptr) {
        const int nErrno = errno;
        CFile::Abort();
        if (pError != nullptr) {
            pError->m_cause = CFileException::ErrnoToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    return TRUE;
}

void CStdioFile::CheckStream() const
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

void CStdioFile::ThrowStreamError(int nErrno) const
{
    ::clearerr(m_pStream);
    CFileException::ThrowErrno(nErrno == 0 ? EIO : nErrno, m_strFileName);
}

BOOL CStdioFile::ReadString(CString& rString)
{
    CheckStream();
    std::string line;
    int ch = 0;
    bool bAny = false;
    errno = 0;
    while ((ch = ::getc(m_pStream)) != EOF) {
        bAny = true;
        if (ch == '\n')
            break;
        line += static_cast<char>(ch);
    }
    if (::ferror(m_pStream))
        ThrowStreamError(errno);
    if (ch == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = std::move(line);
    return bAny ? TRUE : FALSE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckStream();
    if (lpsz == nullptr || nMax == 0)
        return nullptr;
    UINT n = 0;
    int ch = 0;
    bool bAny = false;
    errno = 0;
    while (n + 1 < nMax && (ch = ::getc(m_pStream)) != EOF) {
        bAny = true;
        if (ch == '\n') {
            if (n > 0 && lpsz[n - 1] == '\r')
                --n;
            lpsz[n++] = '\n';
            break;
        }
        lpsz[n++] = static_cast<char>(ch);
    }
    if (::ferror(m_pStream))
        ThrowStreamError(errno);
    lpsz[n] = '\0';
    return bAny ? lpsz : nullptr;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    CheckStream();
    if (lpsz == nullptr)
        return;
    errno = 0;
    if (::fputs(lpsz, m_pStream) == EOF)
        ThrowStreamError(errno);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    CheckStream();
    if (nCount == 0)
        return 0;
    errno = 0;
    const size_t nRead = ::fread(lpBuf, 1, nCount, m_pStream);
    if (nRead < nCount && ::ferror(m_pStream))
        ThrowStreamError(errno);
    return static_cast<UINT>(nRead);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    CheckStream();
    if (nCount == 0)
        return;
    errno = 0;
    if (::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        ThrowStreamError(errno);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckStream();
    int whence = SEEK_SET;
    if (nFrom == current)
        whence = SEEK_CUR;
    else if (nFrom == end)
        whence = SEEK_END;
    if (::fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    CheckStream();
    const off_t pos = ::ftello(m_pStream);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::GetLength() const
{
    CheckStream();
    if (::fflush(m_pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    struct stat st {};
    if (::fstat(::fileno(m_pStream), &st) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    CheckStream();
    if (::fflush(m_pStream) != 0 || ::ftruncate(::fileno(m_pStream), static_cast<off_t>(dwNewLen)) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Flush()
{
    if (m_pStream != nullptr && ::fflush(m_pStream) != 0)
        ThrowStreamError(errno);
}

void CStdioFile::Close()
{
    if (m_pStream == nullptr) {
        CFile::Close();
        return;
    }
    // The stream owns the descriptor: closing it closes both.
    FILE* pStream = m_pStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (::fclose(pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Abort()
{
    if (m_pStream == nullptr) {
        CFile::Abort();
        return;
    }
    ::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}
