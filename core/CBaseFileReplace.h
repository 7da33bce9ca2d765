#pragma once
// Saving a file the user keeps through a CBaseFile (or a file class built on
// it) without ever writing it in place: the file is opened on a new file
// beside its target, and Commit makes that the target's content in one
// rename (CAtomicReplace). A save that fails, or is killed, leaves the old
// file as it was.
//
//     CBaseFile file(path);
//     CBaseFileReplace save(file);
//     if (!save.Open()) ... save.GetErrorText()
//     ... file.WriteLine(...) ...
//     if (!save.Commit()) ... save.GetErrorText()
//
// A save that gives up between Open and Commit calls Discard, or lets the
// destructor do it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

class CAtomicReplace;
class CBaseFile;

class CBaseFileReplace {
public:
    // OwnerOnly: a file made new is readable and writable by its owner
    // alone, because it holds a password. A file that exists keeps its
    // mode either way.
    enum class Access { AsAnyNewFile, OwnerOnly };

    // The file replaced is the one file names now (its placed path).
    explicit CBaseFileReplace(CBaseFile& file, Access access = Access::AsAnyNewFile);
    ~CBaseFileReplace();
    CBaseFileReplace(const CBaseFileReplace&) = delete;
    CBaseFileReplace& operator=(const CBaseFileReplace&) = delete;

    // Opens the file for writing on an empty new file beside the target.
    // FALSE, with the reason in GetErrorText, when none can be made.
    BOOL Open();
    // Flushes and closes the file, then makes its content the target's.
    // FALSE with the reason when that fails; the old file is kept. The
    // file names the target again afterwards.
    BOOL Commit();
    // Closes the file and drops what was written; the target is untouched.
    void Discard();

    // "Cannot save '<target>': <reason>; the old file is kept".
    const CString& GetErrorText() const { return m_strError; }

private:
    void Fail(const CString& reason);
    void CloseOnTarget();

    CBaseFile& m_file;
    const Access m_access;
    const CString m_strTarget;
    std::unique_ptr<CAtomicReplace> m_pReplace;
    CString m_strError;
};
