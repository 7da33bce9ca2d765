#pragma once
// Rewrites a data file in place, keeping the previous file as a numbered
// backup beside it ("<path>.000" to "<path>.099"): the old file gets the
// backup name as well, a new file with the old file's two headers copied
// byte for byte and the records is built beside the path and renamed over
// it. On any failure the old file stays at the path and no backup is left;
// a process killed part way leaves the old file at the path.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CDataFile;

class CDBFile : public CObject {
public:
    static constexpr int kMaxBackupNumber = 99;

    // What one compaction did.
    struct Counts {
        long read = 0;
        long good = 0;
        long duplicate = 0;
        long future = 0;
    };

    // Asks for a file (filter, initial name, default extension) and compacts
    // it. The window layer supplies the open-file dialog; an empty answer is
    // a cancel. FALSE when cancelled or when the compaction failed.
    using FileChooser = std::function<CString(LPCTSTR filter, LPCTSTR initialName, LPCTSTR defaultExt)>;
    BOOL CompactFile(const FileChooser& chooseFile);

    // Compaction: keeps each record later than the one kept before it,
    // earlier than now and not earlier than cutOff. A torn last record (a
    // tail shorter than a record) is dropped with it.
    BOOL RewriteFile(LPCTSTR path, CTime cutOff);
    // Writes records as the file's new records.
    BOOL SaveDataset(LPCTSTR path, const std::vector<CTimeStampData>& records);
    // Puts backup back in place of path.
    BOOL RestoreBackup(LPCTSTR path, LPCTSTR backup);

    const Counts& GetCounts() const { return m_counts; }
    // The backup name of the last rewrite that got as far as moving the old
    // file aside.
    const CString& GetBackupPath() const { return m_strBackup; }

private:
    BOOL MoveToBackup(LPCTSTR path, const CString& backup);
    // Opens the backup and creates path with its headers; on failure both
    // are closed, the backup restored and FALSE returned.
    BOOL OpenPair(LPCTSTR path, CDataFile& from, CDataFile& to);
    void Abandon(LPCTSTR building);
    BOOL Commit(LPCTSTR path, LPCTSTR building);
    BOOL FailRecord(CDataFile& from, CDataFile& to, const CTimeStampData& rec);

    Counts m_counts;
    CString m_strBackup;
};
