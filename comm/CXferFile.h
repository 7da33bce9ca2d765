#pragma once
// The file a transfer sends or receives.
//
// A received file is written to a scratch file beside its final name and
// takes that name only at Commit, once the protocol says the file is whole
// (through CAtomicReplace: flushed to the disk, the old file's permissions
// kept).
// A transfer that fails or is cancelled half-way therefore never leaves a
// partial file under the final name, and an existing file of that name
// stays as it was until the new one is complete. Destroying an uncommitted
// receive removes the scratch file.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CString.h"

#include <cstdio>
#include <ctime>
#include <memory>

class CXferFile {
public:
    ~CXferFile();
    CXferFile(const CXferFile&) = delete;
    CXferFile& operator=(const CXferFile&) = delete;

    // An existing file to send; null with the reason when it cannot be read.
    static std::unique_ptr<CXferFile> OpenToSend(const CString& path, CString& reason);
    // A file to receive under path; null with the reason when its scratch
    // file cannot be created (for example the folder does not exist).
    static std::unique_ptr<CXferFile> CreateToReceive(const CString& path, CString& reason);

    // The final name.
    const CString& GetPath() const { return m_path; }
    BOOL IsReceiving() const { return m_bReceive; }

    // Sending: the size and last-write time of the file.
    long long GetSize() const { return m_nSize; }
    std::time_t GetModTime() const { return m_modTime; }
    // Reads up to nCount bytes from the current position: the count (0 at
    // the end), or -1 on a read error.
    int Read(BYTE* buffer, int nCount);
    BOOL Seek(long long nPos);

    // Receiving: appends bytes; FALSE on a write error.
    BOOL Write(const BYTE* bytes, int nCount);
    long long GetWritten() const { return m_nWritten; }
    // The last-write time to give the file at Commit (0: leave it).
    void SetModTime(std::time_t modTime) { m_modTime = modTime; }
    // Flushes and closes the scratch file and gives it the final name,
    // replacing a file of that name. FALSE (the scratch file removed) when
    // any step fails.
    BOOL Commit();
    // Drops a receive: the scratch file is removed, the final name untouched.
    void Discard();

private:
    CXferFile() = default;

    CString m_path;
    std::unique_ptr<CAtomicReplace> m_pReplace;
    std::FILE* m_file = nullptr;
    BOOL m_bReceive = FALSE;
    BOOL m_bWriteFailed = FALSE;
    long long m_nSize = 0;
    long long m_nWritten = 0;
    std::time_t m_modTime = 0;
};
