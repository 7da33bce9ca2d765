#pragma once
// CFile: a file on a POSIX descriptor with the class library's interface.
// Failures of Open and of the static operations that return BOOL are
// reported through the result (and the CFileException passed in);
// everything else raises CFileException.
//
// Reading a regular file opened by Open is read ahead: the line readers
// above take one byte per Read, and a system call per byte made loading the
// text libraries slow. The read-ahead is invisible to callers:
// - GetPosition, Seek (also from current), Write and SetLength work from the
//   position the caller has reached, not from where the descriptor stands;
//   Write, Seek and SetLength give the unread bytes back first, so the next
//   Read after them reads the disk again.
// - The end of the file is never remembered: a Read that finds no more bytes
//   asks the disk again next time, so bytes appended meanwhile (by another
//   descriptor or program) are read.
// - A Read of at least kReadAheadSize bytes goes straight to the caller.
// - Adopted descriptors (which may be pipes, or used by their owner after
//   us) and files that are not regular files are never read ahead.
// Only bytes rewritten in place by someone else after they were read ahead
// come back as they were when read; that is what every buffered reader
// does, and such writers were never ordered against our reads anyway.
// While bytes are read ahead the descriptor's own offset stands past the
// position: code that uses m_hFile directly calls Seek(0, current) first,
// which puts it back.
//
// Translation of the open flags:
// - typeText and typeBinary make no difference: bytes are read and written
//   as they are (line ends are handled by CStdioFile::ReadString).
// - Sharing is enforced between this program's own open files with advisory
//   locks: shareExclusive takes an exclusive lock, shareDenyWrite a shared
//   one, and an open that conflicts fails with sharingViolation. Other
//   programs are not held back, and shareDenyRead and shareDenyNone lock
//   nothing. A file system without locks opens the file unlocked.
// - Opening for writing with modeCreate empties the file only once the
//   share lock is held: an open refused by another holder leaves it whole.
// - Paths use '/'; a '\' in a path is read as '/' by every operation here.
//   GetFilePath gives the absolute path of the file.
// A save that must never leave a cut file uses CReplacingFile instead.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <memory>

struct CFileStatus;

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
    static constexpr int hFileNull = -1;

    CFile();
    // Adopts an open descriptor: Close and Abort close it, the destructor
    // leaves it open.
    explicit CFile(int hFile);
    // Opens at once and raises CFileException when that fails.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);

    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);

    // Writes the file's data through to the disk.
    virtual void Flush();
    // Closes the file; the destructor closes a file this object opened.
    virtual void Close();
    // Closes without reporting errors; a file that is not open is left alone.
    virtual void Abort();

    virtual CString GetFileName() const;    // "data.qdt"
    virtual CString GetFileTitle() const;   // "data"
    virtual CString GetFilePath() const;    // "/home/user/project/data.qdt"
    virtual void SetFilePath(LPCTSTR lpszNewName);

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // Sets the modification and access times (when not 0) and the read-only
    // attribute; raises CFileException when the file cannot be changed.
    static void SetStatus(LPCTSTR lpszFileName, const CFileStatus& status);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    BOOL IsOpen() const { return m_hFile != hFileNull; }

    int m_hFile = hFileNull;
    BOOL m_bCloseOnDelete = FALSE;
    CString m_strFileName;

    // Reads of fewer bytes than this are served from the read-ahead.
    static constexpr UINT kReadAheadSize = 4096;

protected:
    // The next byte of the read-ahead without a call: false when none is
    // left, and then Read reads more or meets the end. Only for a class
    // whose bytes are the ones this class's Read gives.
    bool TakeReadAheadByte(BYTE& byte)
    {
        if (m_nAheadNext == m_nAheadEnd)
            return false;
        byte = m_pAhead[m_nAheadNext++];
        return true;
    }
    // The read-ahead's bytes not taken yet, for a reader of the same kind
    // that scans them where they lie; DropReadAheadBytes takes those it
    // used.
    const BYTE* PeekReadAhead(UINT& nLeft) const
    {
        nLeft = m_nAheadEnd - m_nAheadNext;
        return nLeft > 0 ? m_pAhead.get() + m_nAheadNext : nullptr;
    }
    void DropReadAheadBytes(UINT nCount) { m_nAheadNext += nCount < ReadAheadLeft() ? nCount : ReadAheadLeft(); }

    // The flock() operation a share mode asks for; 0 when it asks for none.
    static int ShareLockOf(UINT nOpenFlags);
    [[noreturn]] void ThrowErrno(int nErrno) const;
    void CheckOpen() const;

private:
    UINT ReadAheadLeft() const { return m_nAheadEnd - m_nAheadNext; }
    UINT TakeReadAhead(BYTE* pOut, UINT nCount);
    UINT FillReadAhead();
    UINT ReadDescriptor(BYTE* pOut, UINT nCount);
    // Moves the descriptor back to the position and empties the read-ahead.
    void GiveBackReadAhead();
    void ForgetReadAhead() { m_nAheadNext = m_nAheadEnd = 0; }

    bool m_bReadAhead = false;
    std::unique_ptr<BYTE[]> m_pAhead;
    UINT m_nAheadNext = 0;
    UINT m_nAheadEnd = 0;
};

// The absolute form of a path, with "." and ".." resolved by name.
CString AfxFullPath(LPCTSTR lpszFileName);
// The part after the last '/'; the part before its last '.'.
CString AfxFileNameOf(const CString& path);
CString AfxFileTitleOf(const CString& fileName);
