#include "platform/afx/CFile.h"

#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CFileStatus.h"
#include "platform/afx/PathNames.h"
#include "platform/afx/WholeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int OpenAccessFlags(UINT nOpenFlags)
{
    switch (nOpenFlags & 0x3) {
    case CFile::modeWrite: return O_WRONLY;
    case CFile::modeReadWrite: return O_RDWR;
    default: return O_RDONLY;
    }
}

// Never O_TRUNC: a file is emptied only once its share lock is held (see
// TruncatesOnOpen), so an open refused by another holder's lock leaves the
// file as it was.
int OpenCreateFlags(UINT nOpenFlags)
{
    return (nOpenFlags & CFile::modeCreate) != 0 ? O_CREAT : 0;
}

bool TruncatesOnOpen(UINT nOpenFlags)
{
    return (nOpenFlags & CFile::modeCreate) != 0 && (nOpenFlags & CFile::modeNoTruncate) == 0;
}

// Tells a missing folder (a bad path) from a missing file in it.
bool FolderExists(const CString& filePath)
{
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(filePath.GetStdString()).parent_path(), ec);
}

BYTE AttributesOf(const struct stat& st, const std::filesystem::path& path)
{
    BYTE attribute = CFile::normal;
    if (S_ISDIR(st.st_mode))
        attribute |= CFile::directory;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attribute |= CFile::readOnly;
    const std::string name = path.filename().string();
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attribute |= CFile::hidden;
    return attribute;
}

} // namespace

CString AfxFullPath(LPCTSTR lpszFileName)
{
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return CString();
    const std::string path = AfxNormalizePath(lpszFileName);
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec)
        return CString(path);
    return CString(full.lexically_normal().string());
}

CString AfxFileNameOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString AfxFileTitleOf(const CString& fileName)
{
    const int dot = fileName.ReverseFind('.');
    return dot <= 0 ? fileName : fileName.Left(dot);
}

int CFile::ShareLockOf(UINT nOpenFlags)
{
    switch (nOpenFlags & 0x70) {
    case shareExclusive: return LOCK_EX;
    case shareDenyWrite: return LOCK_SH;
    default: return 0;
    }
}

CFile::CFile() = default;

CFile::CFile(int hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (!IsOpen())
        return;
    if (m_bCloseOnDelete) {
        Abort();
        return;
    }
    // The descriptor outlives us: it must stand where the reading stopped.
    if (ReadAheadLeft() > 0)
        ::lseek(m_hFile, -static_cast<off_t>(ReadAheadLeft()), SEEK_CUR);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(!IsOpen());
    if (pError != nullptr)
        pError->Clear();
    m_strFileName = AfxFullPath(lpszFileName);
    if (m_strFileName.IsEmpty()) {
        CFileException::ReportErrno(pError, ENOENT, CString(lpszFileName));
        return FALSE;
    }

    const int flags = OpenAccessFlags(nOpenFlags) | OpenCreateFlags(nOpenFlags) | O_CLOEXEC;
    int fd = ::open(m_strFileName, flags, 0666);
    if (fd < 0) {
        const int nErrno = errno;
        CFileException::ReportErrno(pError, nErrno, m_strFileName);
        if (pError != nullptr && nErrno == ENOENT && !FolderExists(m_strFileName))
            pError->m_cause = CFileException::badPath;
        return FALSE;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        CFileException::ReportErrno(pError, EISDIR, m_strFileName);
        return FALSE;
    }
    const int lock = ShareLockOf(nOpenFlags);
    if (lock != 0 && ::flock(fd, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        CFileException::ReportErrno(pError, EWOULDBLOCK, m_strFileName);
        return FALSE;
    }
    if (TruncatesOnOpen(nOpenFlags) && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int nErrno = errno;
        ::close(fd);
        CFileException::ReportErrno(pError, nErrno, m_strFileName);
        return FALSE;
    }
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    // A pipe or a device cannot give unread bytes back.
    m_bReadAhead = S_ISREG(st.st_mode);
    ForgetReadAhead();
    return TRUE;
}

void CFile::ThrowErrno(int nErrno) const
{
    CFileException::ThrowErrno(nErrno, m_strFileName);
}

void CFile::CheckOpen() const
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    auto* p = static_cast<BYTE*>(lpBuf);
    UINT nRead = TakeReadAhead(p, nCount);
    while (nRead < nCount) {
        const UINT nLeft = nCount - nRead;
        if (!m_bReadAhead || nLeft >= kReadAheadSize)
            return nRead + ReadDescriptor(p + nRead, nLeft);
        if (FillReadAhead() == 0)
            break;
        nRead += TakeReadAhead(p + nRead, nLeft);
    }
    return nRead;
}

UINT CFile::TakeReadAhead(BYTE* pOut, UINT nCount)
{
    const UINT n = std::min(nCount, ReadAheadLeft());
    if (n == 0)
        return 0;
    std::memcpy(pOut, m_pAhead.get() + m_nAheadNext, n);
    m_nAheadNext += n;
    return n;
}

// One read; a short count is no end of the file, and 0 is not remembered.
UINT CFile::FillReadAhead()
{
    if (!m_pAhead)
        m_pAhead = std::make_unique<BYTE[]>(kReadAheadSize);
    ForgetReadAhead();
    for (;;) {
        const ssize_t n = ::read(m_hFile, m_pAhead.get(), kReadAheadSize);
        if (n >= 0) {
            m_nAheadEnd = static_cast<UINT>(n);
            return m_nAheadEnd;
        }
        if (errno != EINTR)
            ThrowErrno(errno);
    }
}

// Reads until nCount bytes or the end of the file.
UINT CFile::ReadDescriptor(BYTE* pOut, UINT nCount)
{
    UINT nRead = 0;
    while (nRead < nCount) {
        const ssize_t n = ::read(m_hFile, pOut + nRead, nCount - nRead);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        nRead += static_cast<UINT>(n);
    }
    return nRead;
}

void CFile::GiveBackReadAhead()
{
    const UINT nUnread = ReadAheadLeft();
    if (nUnread == 0)
        return;
    if (::lseek(m_hFile, -static_cast<off_t>(nUnread), SEEK_CUR) < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    ForgetReadAhead();
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    GiveBackReadAhead();
    if (!WriteAllBytes(m_hFile, lpBuf, nCount))
        ThrowErrno(errno);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    int whence = SEEK_SET;
    if (nFrom == current)
        whence = SEEK_CUR;
    else if (nFrom == end)
        whence = SEEK_END;
    if (whence == SEEK_CUR)
        GiveBackReadAhead();
    const off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    // A failed seek leaves the position, and so the read-ahead, as it was.
    ForgetReadAhead();
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos) - ReadAheadLeft();
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    // Bytes read ahead may lie past the new end.
    GiveBackReadAhead();
    if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_bReadAhead = false;
    ForgetReadAhead();
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (!IsOpen())
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_bReadAhead = false;
    ForgetReadAhead();
}

CString CFile::GetFileName() const
{
    return AfxFileNameOf(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    return AfxFileTitleOf(GetFileName());
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = AfxFullPath(lpszNewName);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    if (m_strFileName.IsEmpty())
        return FALSE;
    return GetStatus(m_strFileName, rStatus);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    const CString full = AfxFullPath(lpszFileName);
    struct stat st {};
    if (full.IsEmpty() || ::stat(full, &st) != 0)
        return FALSE;
    if (static_cast<size_t>(full.GetLength()) >= CFileStatus::kMaxPath)
        return FALSE;
    std::memcpy(rStatus.m_szFullName, full.GetString(), static_cast<size_t>(full.GetLength()) + 1);
    rStatus.m_ctime = CTime(static_cast<__time64_t>(st.st_ctime));
    rStatus.m_mtime = CTime(static_cast<__time64_t>(st.st_mtime));
    rStatus.m_atime = CTime(static_cast<__time64_t>(st.st_atime));
    rStatus.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    rStatus.m_attribute = AttributesOf(st, std::filesystem::path(full.GetStdString()));
    return TRUE;
}

void CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status)
{
    const CString full = AfxFullPath(lpszFileName);
    struct stat st {};
    if (full.IsEmpty() || ::stat(full, &st) != 0)
        CFileException::ThrowErrno(full.IsEmpty() ? ENOENT : errno, lpszFileName);

    if (status.m_mtime.GetTime() != 0 || status.m_atime.GetTime() != 0) {
        struct timespec times[2];
        times[0].tv_sec = static_cast<time_t>(status.m_atime.GetTime());
        times[0].tv_nsec = status.m_atime.GetTime() != 0 ? 0 : UTIME_OMIT;
        times[1].tv_sec = static_cast<time_t>(status.m_mtime.GetTime());
        times[1].tv_nsec = status.m_mtime.GetTime() != 0 ? 0 : UTIME_OMIT;
        if (::utimensat(AT_FDCWD, full, times, 0) != 0)
            CFileException::ThrowErrno(errno, full);
    }

    mode_t mode = st.st_mode & 07777;
    if ((status.m_attribute & readOnly) != 0)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(full, mode) != 0)
        CFileException::ThrowErrno(errno, full);
}

// Like the original platform, a rename never replaces an existing file.
void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    const std::string oldName = AfxNormalizePath(lpszOldName);
    const std::string newName = AfxNormalizePath(lpszNewName);
    if (!RenameNoReplace(oldName, newName))
        CFileException::ThrowErrno(errno, oldName.c_str());
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    const std::string path = AfxNormalizePath(lpszFileName);
    if (::unlink(path.c_str()) != 0)
        CFileException::ThrowErrno(errno, path.c_str());
}
