#pragma once
// The Win32 profile-file functions, over CIniDocument and CIniFileCache.
//
// Behaviour callers rely on, as on Windows:
//   - names compare without regard to case; the first match wins;
//   - a value read loses surrounding blanks and one pair of matching double
//     or single quotes; a value written is stored verbatim;
//   - a missing file, section or key reads as the default (a null default
//     as ""; trailing blanks of the default are dropped);
//   - a read into a buffer of size N gives at most N-1 characters and
//     returns their count;
//   - with a null key (or section) the key (or section) names come back as
//     a list of NUL-terminated strings ended by one more NUL; a list that
//     does not fit is cut, ends with two NULs, and the call returns N-2;
//   - a null value deletes the key, a null key the section; the first write
//     creates the file, an existing key is replaced where it stands, a new
//     key goes to the end of its section and a new section to the end of the
//     file; other lines, comments and their order are kept.
// A file name without any '/' or '\' names a file in the program folder
// (Windows would look in its own folder). Files are written with CR LF line
// ends; LF-only files read as well.
//
// One difference: a section, key or value holding a line break is refused
// (FALSE, ERROR_INVALID_PARAMETER), because stored verbatim it would make
// new keys or sections out of whatever follows the break.

#include "platform/afx/AfxTypes.h"

#include <string>

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName);

// The decimal number, optionally signed, at the start of the value; 0 when
// the value does not start with one; defaultValue when the key is missing.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);

// The section's keys as a list of "key=value" strings (list rules above).
DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR buffer, DWORD size, LPCTSTR fileName);

// Replaces the whole section by the "key=value" strings of a NUL-separated
// list ended by two NULs; a null list deletes the section.
BOOL WritePrivateProfileSection(LPCTSTR section, LPCTSTR entries, LPCTSTR fileName);

DWORD GetPrivateProfileSectionNames(LPTSTR buffer, DWORD size, LPCTSTR fileName);

// Gathers this thread's writes to one profile file and saves them in one
// write at Commit: a settings object that saves dozens of keys writes its
// file once, and a save killed part way leaves all the old values or all the
// new ones. Meanwhile each write returns TRUE and this thread's reads see
// it; a failure to save shows at Commit. Batches on the same file nest.
class CProfileWriteBatch {
public:
    explicit CProfileWriteBatch(LPCTSTR fileName);
    // Commits a batch its owner did not commit: what was written is kept.
    ~CProfileWriteBatch();
    CProfileWriteBatch(const CProfileWriteBatch&) = delete;
    CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;

    // TRUE when the writes reached the file (or are left to an enclosing
    // batch); FALSE with the last error set when the file was not written.
    BOOL Commit();

private:
    std::string m_path;
    bool m_open = false;
};
