#pragma once
// CFileFind: lists the entries of one folder that match a wildcard pattern.
//
//     CFileFind finder;
//     BOOL bWorking = finder.FindFile("/data/site1/*.qdt");
//     while (bWorking) {
//         bWorking = finder.FindNextFile();
//         ... finder.GetFilePath() ...
//     }
//
// The pattern is matched against the last path component only, with '*' (any
// run of characters, dots included) and '?' (one character), ignoring ASCII
// case as the original platform does; "*.*" matches every name. Like there,
// the "." and ".." entries are listed when the pattern matches them (see
// IsDots). Entries come in name order, ignoring case, so listings are stable.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CFileFind : public CObject
{
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override = default;

    // pstrName: a folder path followed by the pattern; null means "*.*" in
    // the current folder. TRUE when at least one entry matches.
    virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Steps to the next match; FALSE when that match is the last one (it can
    // still be read). Must be called before reading the first match.
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;   // "data.qdt"
    CString GetFilePath() const;   // the folder's absolute path, '/', the name
    CString GetFileTitle() const;  // "data"
    CString GetRoot() const;       // the folder's absolute path
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL GetLastAccessTime(CTime& refTime) const;
    BOOL GetCreationTime(CTime& refTime) const;  // the status-change time here

    BOOL IsDots() const;
    BOOL IsDirectory() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    BOOL IsArchived() const { return FALSE; }
    BOOL IsNormal() const;

    // The wildcard match that FindFile applies to a name.
    static bool MatchesPattern(const CString& name, const CString& pattern);

private:
    struct Entry {
        CString name;
        ULONGLONG size = 0;
        __time64_t mtime = 0;
        __time64_t atime = 0;
        __time64_t ctime = 0;
        BYTE attribute = 0;
    };
    const Entry* Current() const;

    CString m_strRoot;
    std::vector<Entry> m_entries;
    size_t m_nNext = 0;      // index of the entry FindNextFile moves to
    bool m_bStarted = false; // FindNextFile has been called
};
