#include "platform/afx/CException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

CString QuotedNameOr(const CString& name, const char* fallback)
{
    if (name.IsEmpty())
        return CString(fallback);
    return "'" + name + "'";
}

const char* ArchiveCauseText(int cause)
{
    switch (cause) {
    case CArchiveException::none: return "No error occurred";
    case CArchiveException::genericException: return "An unexpected error occurred while reading or writing";
    case CArchiveException::readOnly: return "Tried to write to an archive opened for loading";
    case CArchiveException::endOfFile: return "Unexpected end of file while reading";
    case CArchiveException::writeOnly: return "Tried to read from an archive opened for storing";
    case CArchiveException::badIndex: return "The file holds an invalid object or class reference";
    case CArchiveException::badClass: return "The file holds an unknown or unexpected class";
    case CArchiveException::badSchema: return "The file holds an object of an unsupported version";
    default: return nullptr;
    }
}

const char* FileCauseText(int cause, LONG lOsError)
{
    // A write past the process's file size limit is not a full disk.
    if (cause == CFileException::diskFull && lOsError == EFBIG)
        return "The file has reached the largest size allowed";
    switch (cause) {
    case CFileException::none: return "No error occurred";
    case CFileException::genericException: return "An unexpected error occurred";
    case CFileException::fileNotFound: return "The file was not found";
    case CFileException::badPath: return "The path is invalid";
    case CFileException::tooManyOpenFiles: return "Too many files are open";
    case CFileException::accessDenied: return "Access to the file was denied";
    case CFileException::invalidFile: return "The file is not open or its handle is invalid";
    case CFileException::removeCurrentDir: return "The current folder cannot be removed";
    case CFileException::directoryFull: return "The folder is full";
    case CFileException::badSeek: return "The file position could not be set";
    case CFileException::hardIO: return "A hardware error occurred";
    case CFileException::sharingViolation: return "The file is in use";
    case CFileException::lockViolation: return "The file region is locked";
    case CFileException::diskFull: return "The disk is full";
    case CFileException::endOfFile: return "The end of the file was reached";
    default: return "An unexpected file error occurred";
    }
}

} // namespace

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    CopyMessage(CString(), lpszError, nMaxError, pnHelpContext);
    return FALSE;
}

BOOL CException::CopyMessage(const CString& message, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return TRUE;
    const size_t n = std::min(static_cast<size_t>(message.GetLength()), static_cast<size_t>(nMaxError) - 1);
    std::memcpy(lpszError, message.GetString(), n);
    lpszError[n] = '\0';
    return TRUE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyMessage("The operation is not supported.", lpszError, nMaxError, pnHelpContext);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    const char* causeText = ArchiveCauseText(m_cause);
    CString message;
    if (causeText == nullptr) {
        // A file's own check: its text says what went wrong.
        message.Format("%s (code %d).", m_strFileName.IsEmpty() ? "The file could not be read" : m_strFileName.GetString(),
                       m_cause);
    } else if (m_strFileName.IsEmpty()) {
        message.Format("%s.", causeText);
    } else {
        message.Format("%s: %s.", causeText, QuotedNameOr(m_strFileName, "").GetString());
    }
    return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

void CFileException::Clear()
{
    m_cause = none;
    m_lOsError = -1;
    m_strFileName.Empty();
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    CString message;
    message.Format("%s: %s", FileCauseText(m_cause, m_lOsError), QuotedNameOr(m_strFileName, "(no file name)").GetString());
    if (m_lOsError > 0)
        message.AppendFormat(" (%s)", std::strerror(static_cast<int>(m_lOsError)));
    message += ".";
    return CopyMessage(message, lpszError, nMaxError, pnHelpContext);
}

void CFileException::ReportErrno(CFileException* pError, int nErrno, const CString& fileName)
{
    if (pError == nullptr)
        return;
    pError->m_cause = ErrnoToException(nErrno);
    pError->m_lOsError = nErrno;
    pError->m_strFileName = fileName;
}

int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return sharingViolation;
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    default: return genericException;
    }
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    throw new CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    ThrowErrno(static_cast<int>(lOsError), lpszFileName);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
