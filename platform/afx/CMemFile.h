#pragma once
// CMemFile: a file held in memory, for archives built or read without disk
// I/O. It owns a growing buffer, or works on a caller's buffer (Attach).

#include "platform/afx/CFile.h"

class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Works on the caller's buffer, which holds nBufferSize bytes of
    // content. With nGrowBytes 0 the file cannot grow past the buffer, and a
    // write beyond it raises CMemoryException.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the content to the caller (free it with free()) and leaves the
    // file empty. GetLength beforehand tells how many bytes are valid.
    BYTE* Detach();
    // The content in place, GetLength bytes, until the next write. With
    // SetLength(0) a file is filled again in the memory it already holds.
    const BYTE* GetContent() const { return m_lpBuffer; }

    // A memory file has no name to open: raises CNotSupportedException.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void GrowTo(size_t nNewSize);
    void Release();

    BYTE* m_lpBuffer = nullptr;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes;
    bool m_bAutoDelete = true;  // the buffer is ours to free
};
