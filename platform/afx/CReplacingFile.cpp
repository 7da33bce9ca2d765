#include "platform/afx/CReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CReplacingFile, CFile)

namespace {

bool IsSaveMode(UINT nOpenFlags)
{
    const UINT access = nOpenFlags & 0x3;
    return (nOpenFlags & CFile::modeCreate) != 0 && (nOpenFlags & CFile::modeNoTruncate) == 0 &&
           (access == CFile::modeWrite || access == CFile::modeReadWrite);
}

} // namespace

CReplacingFile::~CReplacingFile()
{
    Abort();
}

BOOL CReplacingFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(!IsOpen());
    if (pError != nullptr)
        pError->Clear();
    m_strFileName = AfxFullPath(lpszFileName);
    if (m_strFileName.IsEmpty() || !IsSaveMode(nOpenFlags)) {
        CFileException::ReportErrno(pError, m_strFileName.IsEmpty() ? ENOENT : EINVAL, CString(lpszFileName));
        return FALSE;
    }
    if (!LockExisting(nOpenFlags, pError))
        return FALSE;
    m_pReplace = std::make_unique<CAtomicReplace>(m_strFileName.GetStdString());
    if (!m_pReplace->Begin()) {
        CFileException::ReportErrno(pError, m_pReplace->GetError(), m_strFileName);
        m_pReplace.reset();
        Unlock();
        return FALSE;
    }
    m_hFile = m_pReplace->Descriptor();
    m_bCloseOnDelete = FALSE;
    return TRUE;
}

bool CReplacingFile::LockExisting(UINT nOpenFlags, CFileException* pError)
{
    const int lock = ShareLockOf(nOpenFlags);
    if (lock == 0)
        return true;
    const int fd = ::open(m_strFileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true; // nothing to lock yet: the save creates the file
    if (::flock(fd, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        CFileException::ReportErrno(pError, EWOULDBLOCK, m_strFileName);
        return false;
    }
    m_hLockedTarget = fd;
    return true;
}

void CReplacingFile::Detach()
{
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

void CReplacingFile::Unlock()
{
    if (m_hLockedTarget == hFileNull)
        return;
    ::close(m_hLockedTarget);
    m_hLockedTarget = hFileNull;
}

void CReplacingFile::Close()
{
    if (!IsOpen())
        return;
    Detach();
    const bool committed = m_pReplace->Commit();
    const int nErrno = m_pReplace->GetError();
    m_pReplace.reset();
    Unlock();
    if (!committed)
        ThrowErrno(nErrno);
}

void CReplacingFile::Abort()
{
    Detach();
    m_pReplace.reset();
    Unlock();
}

void CReplacingFile::WritePieces(const std::vector<std::string_view>& pieces)
{
    CheckOpen();
    if (!m_pReplace->WritePieces(pieces))
        ThrowErrno(m_pReplace->GetError());
}

void CReplacingFile::ReleaseReplacedCache()
{
    if (IsOpen())
        m_pReplace->ReleaseTargetCache();
}
