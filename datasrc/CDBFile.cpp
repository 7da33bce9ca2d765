#include "datasrc/CDBFile.h"

#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/CDataFile.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* kBuildingSuffix = ".new";

void Box(const CString& text, UINT type = MB_OK | MB_ICONEXCLAMATION)
{
    GetShellServices().MessageBox(text, type);
}

CString Formatted(const char* format, LPCTSTR a)
{
    CString text;
    text.Format(format, a);
    return text;
}

CString Formatted(const char* format, LPCTSTR a, LPCTSTR b)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

} // namespace

BOOL CDBFile::RestoreBackup(LPCTSTR path, LPCTSTR backup)
{
    if (::FileExists(path) && !::DeleteFile(path)) {
        Box(Formatted("Fail restoring backup file '%s'.  Unable to remove file '%s'.", backup, path));
        return FALSE;
    }
    if (std::rename(backup, path) != 0) {
        Box(Formatted("Fail restoring backup file '%s'.  Unable to rename file '%s'.", backup, path));
        return FALSE;
    }
    return TRUE;
}

// The backup is a second name of the old file, so the path keeps a whole
// file at every moment: the rewrite is built beside it and renamed over it.
BOOL CDBFile::MoveToBackup(LPCTSTR path, const CString& backup)
{
    m_strBackup = backup;
    if (::link(path, backup) != 0) {
        Box(Formatted("Fail creating backup file '%s'.", backup));
        m_strBackup.Empty();
        return FALSE;
    }
    return TRUE;
}

// The old file never left the path: dropping the rewrite and the backup's
// second name puts everything back as it was.
void CDBFile::Abandon(LPCTSTR building)
{
    ::DeleteFile(building);
    ::DeleteFile(m_strBackup);
    m_strBackup.Empty();
}

BOOL CDBFile::Commit(LPCTSTR path, LPCTSTR building)
{
    if (std::rename(building, path) == 0)
        return TRUE;
    Box(Formatted("Fail creating new data file '%s'.", path));
    Abandon(building);
    return FALSE;
}

BOOL CDBFile::OpenPair(LPCTSTR path, CDataFile& from, CDataFile& to)
{
    BOOL opened = FALSE;
    try {
        opened = from.OpenFile(CDataFile::OpenRead) && from.CheckFileHeader(nullptr) && from.CheckParmHeader(nullptr);
    } catch (CException* e) {
        e->Delete();
        opened = FALSE;
    }
    if (!opened) {
        from.Close();
        Abandon(to.GetPathName());
        return FALSE;
    }
    if (!to.OpenFile(CDataFile::OpenWrite)) {
        Box(Formatted("Fail creating new data file '%s'.", path));
        from.Close();
        Abandon(to.GetPathName());
        return FALSE;
    }
    const char* failure = nullptr;
    if (!to.WriteHeaderBlock(from.GetFileHeader()->data()))
        failure = "Fail writing file header to '%s'";
    else if (!to.WriteHeaderBlock(from.GetParmHeader()->data()))
        failure = "Fail writing parm header to '%s'";
    if (failure != nullptr) {
        Box(Formatted(failure, path));
        from.Close();
        to.Close();
        Abandon(to.GetPathName());
        return FALSE;
    }
    return TRUE;
}

BOOL CDBFile::FailRecord(CDataFile& from, CDataFile& to, const CTimeStampData& rec)
{
    GetDebugObj().DiagLine(Formatted("Fail writing data record at '%s'.", rec.GetTime().Format("%x %X")));
    from.Close();
    to.Close();
    Abandon(to.GetPathName());
    return FALSE;
}

BOOL CDBFile::CompactFile(const FileChooser& chooseFile)
{
    const CString path = chooseFile("Quorix Data Files (.qdt)|*.qdt|All Files (*.*)|*.*||", "*.qdt", "qdt");
    if (path.IsEmpty())
        return FALSE;
    return RewriteFile(path, CTime(static_cast<__time64_t>(0)));
}

BOOL CDBFile::RewriteFile(LPCTSTR path, CTime cutOff)
{
    m_counts = Counts{};
    const CTime now = CTime::GetCurrentTime();
    const CString backup = MakeNumberedFileName(path, kMaxBackupNumber);
    if (backup.IsEmpty()) {
        Box(Formatted("Too many backup copies of the file '%s'.  Please remove them before continuing.", path));
        return FALSE;
    }
    if (!MoveToBackup(path, backup))
        return FALSE;
    CDataFile from(backup);
    CDataFile to(CString(path) + kBuildingSuffix);
    if (!OpenPair(path, from, to))
        return FALSE;

    CTime lastKept(static_cast<__time64_t>(0));
    CTimeStampData rec;
    while (from.ReadRec(rec)) {
        ++m_counts.read;
        const CTime time = rec.GetTime();
        if (time.GetTime() <= lastKept.GetTime()) {
            ++m_counts.duplicate;
        } else if (time.GetTime() >= now.GetTime()) {
            if (m_counts.future % 10 == 0)
                GetDebugObj().DiagLine(Formatted("frec at %s", time.Format("%x %X")));
            ++m_counts.future;
        } else if (time.GetTime() >= cutOff.GetTime()) {
            ++m_counts.good;
            lastKept = time;
            if (!to.WriteRawRec(rec))
                return FailRecord(from, to, rec);
        }
    }
    from.Close();
    to.Close();
    if (!Commit(path, to.GetPathName()))
        return FALSE;
    CString summary;
    summary.Format("TotalRec=%ld; TotalGoodRec=%ld; TotalDupRec=%ld; Total ftime Rec=%ld", m_counts.read,
                   m_counts.good, m_counts.duplicate, m_counts.future);
    GetDebugObj().DiagLine(summary);
    return TRUE;
}

BOOL CDBFile::SaveDataset(LPCTSTR path, const std::vector<CTimeStampData>& records)
{
    CString backup = MakeNumberedFileName(path, kMaxBackupNumber);
    if (backup.IsEmpty()) {
        const CString question = Formatted("Too many backup copies of the data file '%s'.  Do you want to "
                                           "permanently delete all backup data file before continuing?",
                                           path);
        if (GetShellServices().MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        if (!DeleteNumberedFiles(path, kMaxBackupNumber)) {
            Box("Fail deleting all backup data files.");
            return FALSE;
        }
        backup = MakeNumberedFileName(path, kMaxBackupNumber);
        if (backup.IsEmpty()) {
            Box("Fail creating new backup file name.");
            return FALSE;
        }
    }
    if (!MoveToBackup(path, backup))
        return FALSE;
    CDataFile from(backup);
    CDataFile to(CString(path) + kBuildingSuffix);
    if (!OpenPair(path, from, to))
        return FALSE;
    long written = 0;
    for (const CTimeStampData& rec : records) {
        if (!to.WriteRawRec(rec))
            return FailRecord(from, to, rec);
        ++written;
    }
    from.Close();
    to.Close();
    if (!Commit(path, to.GetPathName()))
        return FALSE;
    CString summary;
    summary.Format("TotalRecWritten=%ld; ", written);
    GetDebugObj().DiagLine(summary);
    return TRUE;
}
