#pragma once
// A text file written beside its final path and put in place by a rename
// once it is complete, so that the file at the final path never holds a
// half-written line and an existing file is replaced only by a whole one.
// Each line reaches the disk before the next block of work (Flush).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <cstdio>

class CStagedTextFile {
public:
    CStagedTextFile() = default;
    ~CStagedTextFile();
    CStagedTextFile(const CStagedTextFile&) = delete;
    CStagedTextFile& operator=(const CStagedTextFile&) = delete;

    // Creates the working file beside the path; FALSE when it cannot.
    BOOL Create(LPCTSTR path);
    // Writes the text and a line feed; FALSE once any write failed.
    BOOL WriteLine(const CString& text);
    BOOL Flush();
    // Syncs the working file and renames it to the final path; FALSE (and
    // the final path as it was) when a write, the sync or the rename failed.
    BOOL Commit();
    // Drops the working file; the final path stays as it was.
    void Discard();

private:
    CString m_strPath;
    CString m_strWorkPath;
    std::FILE* m_pFile = nullptr;
    BOOL m_bFailed = FALSE;
};
