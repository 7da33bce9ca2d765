#pragma once
// CStdioFile: a buffered file for line-oriented text.
//
// Text mode does not translate bytes on this platform: WriteString writes the
// text exactly as given, and reading accepts both line ends, so files written
// with CR LF (by the original platform or by instruments) read the same as
// files written with LF.

#include "platform/afx/CFile.h"

#include <cstdio>

class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Adopts an open stream: Close and Abort close it, the destructor leaves
    // it open.
    explicit CStdioFile(FILE* pOpenStream);
    // Opens at once and raises CFileException when that fails.
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Reads the next line without its "\n" or "\r\n". FALSE at the end of the
    // file when nothing was read.
    virtual BOOL ReadString(CString& rString);
    // Reads at most nMax - 1 characters of the next line, keeping its end as
    // "\n", and NUL-terminates them. Null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    virtual void WriteString(LPCTSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    // Hands buffered data to the system (no disk sync, as the stream's own flush).
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream = nullptr;

private:
    void CheckStream() const;
    [[noreturn]] void ThrowStreamError(int nErrno) const;
};
