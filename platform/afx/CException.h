#pragma once
// The exception family of the class library. Exceptions are created on the
// heap and thrown as pointers, and the handler that deals with one frees it:
//
//     try { ... } catch (CException* e) { report(e); e->Delete(); }
//
// AfxThrow... helpers build and throw one in a single call.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;

    // Frees a heap exception; an exception built on the stack with
    // bAutoDelete FALSE is left alone.
    void Delete();

    // Copies a readable description into the buffer (always NUL-terminated
    // when nMaxError > 0). FALSE when the exception has no description.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

    BOOL m_bAutoDelete;

protected:
    static BOOL CopyMessage(const CString& message, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext);
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CException::CException;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    using CException::CException;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

// Raised to end an operation after the user has already been told why.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
public:
    using CException::CException;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        genericException = 1,
        generic = genericException,
        readOnly = 2,   // a write to an archive that is loading
        endOfFile = 3,  // the stream ended inside a value
        writeOnly = 4,  // a read from an archive that is storing
        badIndex = 5,   // an object or class reference that the stream never defined
        badClass = 6,   // an unknown class, or an object of the wrong class
        badSchema = 7   // a stored schema that the class cannot read
    };

    // Files that check their own headers raise causes of their own (10 bad
    // magic number, 20 bad version, 30 bad data source) with a text in place
    // of the archive name; GetErrorMessage shows that text.
    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none = 0,
        genericException = 1,
        generic = genericException,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };

    // m_lOsError holds the errno value of the failing call (-1 when none).
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    void Clear();
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    static int ErrnoToException(int nErrno);
    static int OsErrorToException(LONG lOsError) { return ErrnoToException(static_cast<int>(lOsError)); }
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);
    // Fills *pError, when there is one, with the cause of a failed call.
    static void ReportErrno(CFileException* pError, int nErrno, const CString& fileName);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
