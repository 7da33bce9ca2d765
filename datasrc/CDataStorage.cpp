#include "datasrc/CDataStorage.h"

#include "core/CCipherFile.h"
#include "core/CDebugObj.h"
#include "core/CFileHeadBatch.h"
#include "core/CLogFile.h"
#include "core/MonthlyDataFolder.h"
#include "core/ProgramPaths.h"
#include "datasrc/CDBFile.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/ScheduleClock.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CDataStorage, CObject, 1)

namespace {

constexpr int kFirstYear = 1970;

BOOL g_bFixMaws = FALSE;

// The local month that holds time, as [first second, first second of the
// next month).
CDataStorage::MonthSpan MonthOf(LONG time)
{
    const CTime t(static_cast<__time64_t>(time));
    const int nextMonth = t.GetMonth() == 12 ? 1 : t.GetMonth() + 1;
    const int nextYear = t.GetMonth() == 12 ? t.GetYear() + 1 : t.GetYear();
    return {static_cast<LONG>(CTime(t.GetYear(), t.GetMonth(), 1, 0, 0, 0).GetTime()),
            static_cast<LONG>(CTime(nextYear, nextMonth, 1, 0, 0, 0).GetTime())};
}

LONG TimeOf(const CTimeStampData& rec)
{
    return static_cast<LONG>(rec.GetTime().GetTime());
}

CTimeStampData NotValidRecord()
{
    return CTimeStampData(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), -1.0);
}

// The lowest nDigits hex digits of value, lower case, zero-filled.
void AppendHexDigits(std::string& out, DWORD value, int nDigits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    char digits[8];
    for (int i = nDigits - 1; i >= 0; --i) {
        digits[i] = kDigits[value & 0xFu];
        value >>= 4;
    }
    out.append(digits, static_cast<std::size_t>(nDigits));
}

void ReportFolderFailure(const char* format, LPCTSTR path, BOOL bShowBox)
{
    CString text;
    text.Format(format, path);
    ShowOrDiagMessage(text, bShowBox, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CDataStorage::CDataStorage() = default;

CDataStorage::~CDataStorage() = default;

void CDataStorage::SetFixMaws(BOOL on)
{
    g_bFixMaws = on;
}

BOOL CDataStorage::IsFixMaws()
{
    return g_bFixMaws;
}

void CDataStorage::Fail(const CString& message)
{
    m_strLastError = message;
    GetDebugObj().DiagLine(message);
}

void CDataStorage::DeleteFiles()
{
    m_files.RemoveAll();
}

// "%s%04x-%08x-%08x-%02hx.%s" with the fourth number 0, built directly: a
// project's open makes the name of every parameter's file, and a format
// costs two passes and two allocations each.
CString CDataStorage::MakeDataFileName(LPCTSTR folder, WORD devID, DWORD parmID, DWORD nid, LPCTSTR ext)
{
    const std::string_view folderText = folder != nullptr ? folder : "(null)";
    const std::string_view extText = ext != nullptr ? ext : "(null)";
    std::string name;
    name.reserve(folderText.size() + 28 + extText.size());
    name += folderText;
    AppendHexDigits(name, devID, 4);
    name += '-';
    AppendHexDigits(name, parmID, 8);
    name += '-';
    AppendHexDigits(name, nid, 8);
    name += "-00.";
    name += extText;
    return CString(std::move(name));
}

CString CDataStorage::MakeStorageFileName(LPCTSTR folder, const CBaseDataSrc& src, const CParmObj& parm)
{
    if (g_bFixMaws)
        return MakeDataFileName(folder, static_cast<WORD>(src.GetDevUniqueID()), 0, parm.GetDevParmNID(), "qdt2");
    return MakeDataFileName(folder, static_cast<WORD>(src.GetDevUniqueID()), static_cast<DWORD>(parm.GetUniqueID()), parm.GetDevParmNID());
}

CString CDataStorage::MakeDataFolder(LPCTSTR projectPath, CTime time, BOOL bShowBox)
{
    return MakeMonthlyDataFolder(projectPath, time, bShowBox);
}

CString CDataStorage::MakeWaveFolder(LPCTSTR projectPath, CTime time, BOOL bShowBox)
{
    const CString folder = GetMonthlyWaveFolder(projectPath, time);
    if (!::FileExists(folder) && !::CreateDirectoryTree(folder)) {
        ReportFolderFailure("Unable to create raw wave data folder '%s'.", folder, bShowBox);
        return CString();
    }
    return folder;
}

CString CDataStorage::RawWaveFolderIn(LPCTSTR waveFolder, const CBaseDataSrc& src, const CParmObj& parm)
{
    return MakeDataFileName(waveFolder, static_cast<WORD>(src.GetDevUniqueID()), static_cast<DWORD>(parm.GetUniqueID()),
                            parm.GetDevParmNID(), "raw");
}

CString CDataStorage::MakeRawWaveFolder(LPCTSTR projectPath, CTime time, const CBaseDataSrc& src,
                                        const CParmObj& parm, BOOL bShowBox)
{
    const CString waveFolder = MakeWaveFolder(projectPath, time, bShowBox);
    if (waveFolder.IsEmpty())
        return CString();
    const CString folder = RawWaveFolderIn(waveFolder, src, parm);
    if (!::FileExists(folder) && !::CreateDirectory(folder)) {
        ReportFolderFailure("Unable to create raw wave data folder '%s'.", folder, bShowBox);
        return CString();
    }
    return folder;
}

BOOL CDataStorage::MakeParmRawWaveFolder(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time, int nParmIndex,
                                         CString& folder)
{
    folder.Empty();
    if (pDataSrc == nullptr || nParmIndex < 0 || nParmIndex >= pDataSrc->GetParmObjCount())
        return FALSE;
    const CParmObj* pParm = pDataSrc->GetParmObj(nParmIndex);
    if (pParm == nullptr)
        return FALSE;
    folder = RawWaveFolderIn(GetMonthlyWaveFolder(projectPath, time), *pDataSrc, *pParm);
    return !MakeRawWaveFolder(projectPath, time, *pDataSrc, *pParm, FALSE).IsEmpty();
}

// A tail cut inside a record (a write that never finished) would shift
// every record appended after it; the file is compacted first, which drops
// the partial record and keeps the old file as a numbered backup.
BOOL CDataStorage::RepairTornTail(LPCTSTR path)
{
    CDBFile repair;
    if (!repair.RewriteFile(path, CTime(static_cast<__time64_t>(0)))) {
        GetLogFile().LogPrintf("Fail repairing torn data file '%s'.", path);
        return FALSE;
    }
    const CDBFile::Counts& counts = repair.GetCounts();
    CString text;
    text.Format("Repaired torn data file '%s': %ld records kept, %ld dropped; old file kept as '%s'.", path,
                counts.good, counts.read - counts.good, repair.GetBackupPath().GetString());
    GetLogFile().Log(text);
    GetDebugObj().DiagLine(text);
    return TRUE;
}

namespace {

// The folder in which the last storage opened on this thread found none of
// its files and made them all; empty when it found one.
thread_local CString t_allNewFolder;

} // namespace

// The file is opened for its check straight away: one that is there (the
// usual case, a project's files of the month) costs no look of its own, and
// only a failed check asks whether the file is there at all.
CString CDataStorage::OpenOrCreateFile(LPCTSTR folder, const CBaseDataSrc& src, const CParmObj& parm,
                                       OpenedTail* pTail)
{
    return OpenOrCreateFileAt(MakeStorageFileName(folder, src, parm), src, parm, pTail);
}

CString CDataStorage::OpenOrCreateFileAt(const CString& path, const CBaseDataSrc& src, const CParmObj& parm,
                                         OpenedTail* pTail)
{
    CDataFile file(path);
    if (pTail != nullptr)
        *pTail = OpenedTail{};
    // A month's new file, found missing by the batch that opened the
    // storage's files: made at once, with nothing to check or look for.
    CFileHeadBatch* pBatch = CFileHeadBatch::Current();
    if (pBatch != nullptr && pBatch->TakeMissing(path.GetStdString()))
        return CreateNewFile(file, path, src, parm, pTail);
    BOOL verified = FALSE;
    BOOL readFailed = FALSE;
    CDataFile::Tail tail;
    try {
        verified = file.VerifyReadingTail(&parm, tail);
    } catch (CException* e) {
        char reason[256] = "";
        e->GetErrorMessage(reason, sizeof reason);
        e->Delete();
        GetLogFile().LogPrintf("Error reading data file '%s': %s", path.GetString(), reason);
        readFailed = TRUE;
    }
    if (!verified && !readFailed && !::FileExists(path))
        return CreateNewFile(file, path, src, parm, pTail);
    if (!verified && file.IsCutNewFile())
        return RemakeCutFile(file, path, src, parm, pTail);
    if (!verified) {
        GetDebugObj().DiagLine("Fail checking exiting data file.");
        return CString();
    }
    if (tail.IsTorn()) {
        if (!RepairTornTail(path))
            return CString();
    } else if (pTail != nullptr) {
        pTail->path = path;
        pTail->bRead = TRUE;
        pTail->tail = tail;
    }
    return path;
}

CString CDataStorage::CreateNewFile(CDataFile& file, const CString& path, const CBaseDataSrc& src,
                                    const CParmObj& parm, OpenedTail* pTail)
{
    if (!file.Create(src, parm)) {
        GetDebugObj().DiagLine("Fail creating new data file.");
        return CString();
    }
    if (pTail != nullptr) {
        pTail->path = path;
        pTail->bRead = TRUE;
    }
    return path;
}

// A new file that a crash (or a full disk) cut between its creation and the
// write of its headers holds nothing of worth: it is written whole again,
// where refusing it would fail every open of the month.
CString CDataStorage::RemakeCutFile(CDataFile& file, const CString& path, const CBaseDataSrc& src,
                                    const CParmObj& parm, OpenedTail* pTail)
{
    if (!file.RemakeCutNewFile(src, parm)) {
        GetLogFile().LogPrintf("Fail remaking data file '%s' that was cut when it was made.", path.GetString());
        GetDebugObj().DiagLine("Fail creating new data file.");
        return CString();
    }
    GetLogFile().LogPrintf("Remade data file '%s' that was cut when it was made.", path.GetString());
    if (pTail != nullptr) {
        pTail->path = path;
        pTail->bRead = TRUE;
    }
    return path;
}

BOOL CDataStorage::OpenFoundFiles(const std::vector<CString>& paths, const std::vector<BOOL>& missing,
                                  const CBaseDataSrc& src, OpenedTails* pTails, CString& failedPath)
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].IsEmpty() || missing[i])
            continue;
        OpenedTail* pTail = pTails != nullptr ? &(*pTails)[i] : nullptr;
        if (OpenOrCreateFileAt(paths[i], src, *src.GetParmObj(static_cast<int>(i)), pTail).IsEmpty()) {
            failedPath = paths[i];
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CDataStorage::CreateMissingFiles(const std::vector<CString>& paths, const std::vector<BOOL>& missing,
                                      const CBaseDataSrc& src, CString& failedPath, std::vector<BOOL>* pFound)
{
    std::vector<std::size_t> indexes;
    std::vector<std::string> batchPaths;
    std::vector<std::vector<BYTE>> contents;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!missing[i])
            continue;
        CDataFile file(paths[i]);
        contents.push_back(file.MakeNewFile(src, *src.GetParmObj(static_cast<int>(i))));
        if (contents.back().empty()) {
            GetDebugObj().DiagLine("Fail creating new data file.");
            failedPath = paths[i];
            return FALSE;
        }
        indexes.push_back(i);
        batchPaths.push_back(paths[i].GetStdString());
    }
    if (indexes.empty())
        return TRUE;
    const std::vector<int> errors = CFileHeadBatch::CreateWhole(batchPaths, contents);
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        if (errors[n] == 0)
            continue;
        if (errors[n] == EEXIST && pFound != nullptr) {
            (*pFound)[indexes[n]] = TRUE;
            continue;
        }
        const CString& path = paths[indexes[n]];
        if (errors[n] == EEXIST)
            CDataFile(path).ReportExisting();
        else
            GetLogFile().LogPrintf("Cannot create data file '%s': %s.", path.GetString(), std::strerror(errors[n]));
        GetDebugObj().DiagLine("Fail creating new data file.");
        failedPath = path;
        return FALSE;
    }
    return TRUE;
}

BOOL CDataStorage::Open(LPCTSTR projectPath, const CBaseDataSrc& src, CTime time, BOOL useTime, OpenedTails* pTails)
{
    m_bOpen = FALSE;
    m_strProjectPath.Empty();
    DeleteFiles();
    const int count = src.GetParmObjCount();
    m_fileMonths.assign(static_cast<std::size_t>(count), MonthSpan{});
    m_lastTimes.resize(static_cast<std::size_t>(count), 0);
    if (pTails != nullptr)
        pTails->assign(static_cast<std::size_t>(count), OpenedTail{});
    // Parameters of the same month share its folder: found once, not once
    // per parameter. A parameter without a path keeps no file.
    std::vector<CString> paths(static_cast<std::size_t>(count));
    CString folder;
    MonthSpan month{};
    // The one folder of all the files, or empty when they are in several.
    CString onlyFolder;
    BOOL bSeveralFolders = FALSE;
    for (int i = 0; i < count; ++i) {
        const CParmObj& parm = *src.GetParmObj(i);
        const CTime fileTime = useTime ? time : parm.GetLatestSample().GetTime();
        if (!useTime && !parm.IsLastAcquisitionGood())
            continue;
        if (folder.IsEmpty() || !month.Holds(static_cast<LONG>(fileTime.GetTime()))) {
            folder = MakeDataFolder(projectPath, fileTime, FALSE);
            month = MonthOf(static_cast<LONG>(fileTime.GetTime()));
        }
        if (folder.IsEmpty()) {
            Fail(CString("Fail creating data folder.") + " '" + GetMonthlyDataFolder(projectPath, fileTime) + "'");
            DeleteFiles();
            return FALSE;
        }
        paths[static_cast<std::size_t>(i)] = MakeStorageFileName(folder, src, parm);
        m_fileMonths[static_cast<std::size_t>(i)] = month;
        bSeveralFolders = bSeveralFolders || (!onlyFolder.IsEmpty() && onlyFolder != folder);
        onlyFolder = folder;
    }
    if (bSeveralFolders)
        onlyFolder.Empty();
    std::vector<BOOL> missing(paths.size(), FALSE);
    CString failedPath;
    BOOL bOpened = FALSE;
    if (!onlyFolder.IsEmpty() && onlyFolder == t_allNewFolder) {
        // The storage opened before this one found none of its files in
        // this folder (a month's first open goes storage after storage):
        // this one's are made straight away, for a failed look for each
        // would cost a good part of its making. A file found there all the
        // same is then checked as ever.
        for (std::size_t i = 0; i < paths.size(); ++i)
            missing[i] = !paths[i].IsEmpty();
        std::vector<BOOL> found(paths.size(), FALSE);
        bOpened = CreateMissingFiles(paths, missing, src, failedPath, &found);
        for (std::size_t i = 0; i < paths.size(); ++i)
            missing[i] = missing[i] && !found[i];
        bOpened = bOpened && OpenFoundFiles(paths, missing, src, pTails, failedPath);
    } else {
        // The files are opened and their starts read together, then checked
        // one by one. The files that are there are checked first: a file
        // refused stops the open before any new file of the month is made.
        std::vector<std::string> batchPaths;
        batchPaths.reserve(paths.size());
        for (const CString& path : paths) {
            if (!path.IsEmpty())
                batchPaths.push_back(path.GetStdString());
        }
        CFileHeadBatch heads(batchPaths, CCipherFile::kFirstReadSize);
        for (std::size_t i = 0; i < paths.size(); ++i)
            missing[i] = !paths[i].IsEmpty() && heads.TakeMissing(paths[i].GetStdString());
        bOpened = OpenFoundFiles(paths, missing, src, pTails, failedPath) &&
            CreateMissingFiles(paths, missing, src, failedPath, nullptr);
    }
    if (!bOpened) {
        t_allNewFolder.Empty();
        Fail(CString("Fail creating data file.") + " '" + failedPath + "'");
        DeleteFiles();
        return FALSE;
    }
    BOOL bAllNew = TRUE;
    for (std::size_t i = 0; i < paths.size(); ++i)
        bAllNew = bAllNew && (paths[i].IsEmpty() || missing[i]);
    t_allNewFolder = bAllNew ? onlyFolder : CString();
    for (int i = 0; i < count; ++i) {
        const CString& path = paths[static_cast<std::size_t>(i)];
        // A new file holds its headers and no record: nothing to check.
        if (missing[static_cast<std::size_t>(i)] && pTails != nullptr) {
            (*pTails)[static_cast<std::size_t>(i)].path = path;
            (*pTails)[static_cast<std::size_t>(i)].bRead = TRUE;
        }
        m_files.Add(path.IsEmpty() ? nullptr : new CDataFile(path));
    }
    m_bOpen = TRUE;
    m_strProjectPath = projectPath;
    m_strLastError.Empty();
    return TRUE;
}

// A record without a reading (the not-valid bit set) is stored all the
// same: its time counts, or the next log would store that time again.
LONG CDataStorage::StoredLastTime(CDataFile& file)
{
    if (!file.GetLastRec().IsInvalid())
        return TimeOf(file.GetLastRec());
    CTimeStampData last;
    if (file.ReadLastLogData(last))
        return TimeOf(last);
    return 0;
}

BOOL CDataStorage::OpenForLogging(LPCTSTR projectPath, const CBaseDataSrc& src, CTime time, int mode)
{
    if (mode != 1) {
        Fail("CDataStorage::OpenForLogging() - bad mode.");
        return FALSE;
    }
    if (!Open(projectPath, src, time, TRUE))
        return FALSE;
    const std::size_t count = static_cast<std::size_t>(m_files.GetSize());
    m_lastTimes.assign(count, 0);
    for (int i = 0; i < m_files.GetSize(); ++i) {
        CDataFile* file = m_files.GetAt(i);
        if (file == nullptr)
            continue;
        // The newest record stored, with or without a reading, is where
        // logging goes on; a record without one still holds its time.
        CTimeStampData last = NotValidRecord();
        if (!file->ReadLastLogData(last)) {
            GetDebugObj().DiagLine("No data from ReadLastLogData().  Calling FindParmLastLogData()...");
            if (!SearchLastRecord(projectPath, src, i, FALSE, last)) {
                GetDebugObj().DiagLine("No data from FindParmLastLogData().  Set to default.");
                last = CTimeStampData(0, CTime(static_cast<__time64_t>(0)), -1.0);
            }
        }
        if (!file->OpenFile(CDataFile::OpenWrite, TRUE)) {
            Fail(CString("Fail opening data file for logging '") + file->GetPathName() + "'.");
            return FALSE;
        }
        m_lastTimes[static_cast<std::size_t>(i)] = TimeOf(last);
        SetFileMonth(i, time);
    }
    return TRUE;
}

BOOL CDataStorage::CheckAppendSlot(int i)
{
    if (!m_bOpen) {
        Fail("CDataStorage::AppendRec() - storage not open.");
        return FALSE;
    }
    if (i < 0 || i >= m_files.GetSize() || m_files.GetAt(i) == nullptr) {
        CString text;
        text.Format("CDataStorage::AppendRec() - no data file for parameter %d.", i);
        Fail(text);
        return FALSE;
    }
    return TRUE;
}

// The file of the record's month replaces the slot's file. Records the new
// file already holds set a floor: a sample at or before its newest record
// is not stored in it again, whatever the last-time search found.
BOOL CDataStorage::RollOver(LPCTSTR projectPath, const CBaseDataSrc& src, CTime time, int i)
{
    delete m_files.GetAt(i);
    m_files.SetAt(i, nullptr);
    const CString folder = MakeDataFolder(projectPath, time, FALSE);
    const CString path = folder.IsEmpty() ? CString() : OpenOrCreateFile(folder, src, *src.GetParmObj(i));
    if (path.IsEmpty()) {
        Fail(CString("Fail creating data file for the month of ") + time.Format("%Y-%m") + ".");
        return FALSE;
    }
    auto file = std::make_unique<CDataFile>(path);
    const LONG stored = StoredLastTime(*file);
    if (!file->OpenFile(CDataFile::OpenWrite, TRUE)) {
        Fail(CString("Fail opening data file for logging '") + path + "'.");
        return FALSE;
    }
    m_files.SetAt(i, file.release());
    const std::size_t slot = static_cast<std::size_t>(i);
    SetFileMonth(i, time);
    m_lastTimes[slot] = std::max(m_lastTimes[slot], stored);
    return TRUE;
}

void CDataStorage::SetFileMonth(int i, CTime time)
{
    m_fileMonths[static_cast<std::size_t>(i)] = MonthOf(static_cast<LONG>(time.GetTime()));
}

void CDataStorage::SetNewestTime(int i, DWORD time)
{
    if (i < 0 || i >= kNewestTimesSize)
        return;
    const auto slot = static_cast<std::size_t>(i);
    if (slot >= m_newestTimes.size())
        m_newestTimes.resize(slot + 1, 1);
    m_newestTimes[slot] = time;
}

DWORD CDataStorage::GetNewestTime(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_newestTimes.size())
        return 1;
    return m_newestTimes[static_cast<std::size_t>(i)];
}

BOOL CDataStorage::AppendRec(LPCTSTR projectPath, const CBaseDataSrc& src, const CTimeStampData& rec, int i)
{
    return AppendRecs(projectPath, src, &rec, 1, i);
}

BOOL CDataStorage::AppendRecs(LPCTSTR projectPath, const CBaseDataSrc& src, const CTimeStampData* recs, int count,
                              int i)
{
    if (!CheckAppendSlot(i))
        return FALSE;
    const std::size_t slot = static_cast<std::size_t>(i);
    int runStart = 0;
    int runLength = 0;
    auto flush = [&]() {
        if (runLength == 0)
            return TRUE;
        if (!m_files.GetAt(i)->WriteRecs(recs + runStart, runLength)) {
            Fail(CString("Fail writing data record to '") + m_files.GetAt(i)->GetPathName() + "'.");
            return FALSE;
        }
        m_lastTimes[slot] = TimeOf(recs[runStart + runLength - 1]);
        SetNewestTime(i, static_cast<DWORD>(m_lastTimes[slot]));
        runLength = 0;
        return TRUE;
    };
    LONG newest = m_lastTimes[slot];
    for (int k = 0; k < count; ++k) {
        const LONG time = TimeOf(recs[k]);
        // Already stored, or older than what is: never stored twice.
        if (time <= newest) {
            if (!flush())
                return FALSE;
            continue;
        }
        if (!m_fileMonths[slot].Holds(time)) {
            if (!flush() || !RollOver(projectPath, src, recs[k].GetTime(), i))
                return FALSE;
            newest = m_lastTimes[slot];
            if (time <= newest)
                continue;
        }
        // Skips and roll-overs flush, so a run is always contiguous.
        if (runLength == 0)
            runStart = k;
        ++runLength;
        newest = time;
    }
    return flush();
}

BOOL CDataStorage::CloseAll()
{
    DeleteFiles();
    return TRUE;
}

BOOL CDataStorage::OpenForLogging(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time, int nMode)
{
    if (pDataSrc == nullptr) {
        Fail("CDataStorage::OpenForLogging() - no data source.");
        return FALSE;
    }
    return OpenForLogging(projectPath, *pDataSrc, time, nMode);
}

BOOL CDataStorage::AppendRec(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTimeStampData& rec, int nParmIndex)
{
    if (pDataSrc == nullptr) {
        Fail("CDataStorage::AppendRec() - no data source.");
        return FALSE;
    }
    return AppendRec(projectPath, *pDataSrc, static_cast<const CTimeStampData&>(rec), nParmIndex);
}

LONG CDataStorage::GetLastTime(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_lastTimes.size()))
        return 1;
    return m_lastTimes[static_cast<std::size_t>(i)];
}

LONG CDataStorage::GetMaxLastTime() const
{
    DWORD newest = 1;
    for (LONG time : m_lastTimes)
        newest = std::max(newest, static_cast<DWORD>(time));
    return static_cast<LONG>(newest);
}

LONG CDataStorage::GetLogInterval() const
{
    // A period never set (the schedule's -1) logs nothing either.
    if (m_logSchedule.GetKind() == CScheduler::kKindOff || m_logSchedule.GetPeriod() <= 0)
        return 0;
    return m_logSchedule.GetPeriod();
}

void CDataStorage::SetLogInterval(LONG seconds)
{
    const int nSeconds = static_cast<int>(seconds);
    m_logSchedule.SetSchedule(CScheduler::kKindFromMidnight, nSeconds);
    if (nSeconds == 0)
        return;
    m_logSchedule.SetStartTime(m_logSchedule.CalcFirstLogTime(nSeconds));
    m_logSchedule.CalcNextTime(0);
}

CTimeStampData CDataStorage::FindParmLastLogData(LPCTSTR projectPath, const CBaseDataSrc& src, int i)
{
    CTimeStampData last;
    return SearchLastRecord(projectPath, src, i, TRUE, last) ? last : NotValidRecord();
}

std::vector<CString> CDataStorage::ExistingMonthFolders(LPCTSTR projectPath)
{
    std::vector<CString> folders;
    const CTime now = CTime::GetCurrentTime();
    for (int year = now.GetYear(); year >= now.GetYear() - 1 && year >= kFirstYear; --year) {
        const int firstMonth = year == now.GetYear() ? now.GetMonth() : 12;
        for (int month = firstMonth; month >= 1; --month) {
            CString folder = GetMonthlyDataFolder(projectPath, CTime(year, month, 1, 0, 0, 0));
            if (::FileExists(folder))
                folders.push_back(std::move(folder));
        }
    }
    return folders;
}

BOOL CDataStorage::SearchLastRecord(LPCTSTR projectPath, const CBaseDataSrc& src, int i, BOOL bWithReading,
                                    CTimeStampData& rec)
{
    return SearchLastRecordIn(ExistingMonthFolders(projectPath), src, i, bWithReading, rec);
}

BOOL CDataStorage::SearchLastRecordIn(const std::vector<CString>& monthFolders, const CBaseDataSrc& src, int i,
                                      BOOL bWithReading, CTimeStampData& rec, const OpenedTail* pTail)
{
    const CParmObj& parm = *src.GetParmObj(i);
    for (const CString& folder : monthFolders) {
        const CString path = MakeStorageFileName(folder, src, parm);
        if (pTail != nullptr && pTail->bRead && path == pTail->path) {
            if (pTail->tail.bHasLast && !(bWithReading && pTail->tail.last.IsInvalid())) {
                rec = pTail->tail.last;
                return TRUE;
            }
            continue;
        }
        if (!::FileExists(path))
            continue;
        CDataFile file(path);
        CTimeStampData last;
        if (file.ReadLastLogData(last) && !(bWithReading && last.IsInvalid())) {
            rec = last;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDataStorage::LoadLastTimes(LPCTSTR projectPath, const CBaseDataSrc& src)
{
    if (!m_bOpen || src.GetParmObjCount() == 0)
        return FALSE;
    return LoadLastTimes(ExistingMonthFolders(projectPath), src);
}

// The month folders are listed once for all parameters, so a project of
// many devices opens without probing every month for every parameter.
BOOL CDataStorage::LoadLastTimes(const std::vector<CString>& monthFolders, const CBaseDataSrc& src,
                                 const OpenedTails* pTails)
{
    const int count = src.GetParmObjCount();
    if (!m_bOpen || count == 0)
        return FALSE;
    m_lastTimes.assign(static_cast<std::size_t>(count), 0);
    for (std::size_t i = 0; i < m_newestTimes.size() && i < static_cast<std::size_t>(count); ++i)
        m_newestTimes[i] = 1;
    for (int i = 0; i < count; ++i) {
        // Left not valid when no month holds a reading.
        CTimeStampData last = NotValidRecord();
        const OpenedTail* pTail =
            pTails != nullptr && i < static_cast<int>(pTails->size()) ? &(*pTails)[static_cast<std::size_t>(i)] : nullptr;
        SearchLastRecordIn(monthFolders, src, i, TRUE, last, pTail);
        const LONG time = last.IsInvalid() ? 0 : TimeOf(last);
        m_lastTimes[static_cast<std::size_t>(i)] = time;
        SetNewestTime(i, static_cast<DWORD>(time));
        if (i < m_files.GetSize() && m_files.GetAt(i) != nullptr)
            m_files.GetAt(i)->SetLastRec(last);
    }
    return TRUE;
}

BOOL CDataStorage::AppendLatestAll(const CBaseDataSrc& src)
{
    if (!m_bOpen)
        return FALSE;
    BOOL all = TRUE;
    for (int i = 0; i < m_files.GetSize() && i < src.GetParmObjCount(); ++i) {
        CDataFile* file = m_files.GetAt(i);
        if (file == nullptr)
            continue;
        const CTimeStampData latest = src.GetParmObj(i)->GetLatestSample();
        // A latest value stored at an earlier due time is not stored again.
        if (TimeOf(latest) <= StoredLastTime(*file))
            continue;
        if (!file->AppendLatest(*src.GetParmObj(i))) {
            Fail(CString("Fail appending to data file '") + file->GetPathName() + "'.");
            all = FALSE;
            continue;
        }
        SetNewestTime(i, static_cast<DWORD>(TimeOf(file->GetLastRec())));
    }
    return all;
}

BOOL CDataStorage::StoreRecords(LPCTSTR projectPath, const CBaseDataSrc& src,
                                const std::vector<CTimeStampData>& records)
{
    if (!m_bOpen || records.empty())
        return FALSE;
    if (!Open(projectPath, src, records[0].GetTime(), FALSE))
        return FALSE;
    BOOL all = TRUE;
    const int count = std::min<int>(m_files.GetSize(), static_cast<int>(records.size()));
    for (int i = 0; i < count; ++i) {
        CDataFile* file = m_files.GetAt(i);
        if (file == nullptr)
            continue;
        const CTimeStampData& rec = records[static_cast<std::size_t>(i)];
        if (TimeOf(rec) <= StoredLastTime(*file))
            continue;
        if (!file->AppendRecord(rec)) {
            Fail(CString("Fail appending to data file '") + file->GetPathName() + "'.");
            all = FALSE;
            continue;
        }
        SetNewestTime(i, static_cast<DWORD>(TimeOf(file->GetLastRec())));
    }
    return all;
}

BOOL CDataStorage::LogOnSchedule(LPCTSTR projectPath, const CBaseDataSrc& src)
{
    if (!m_bOpen || GetLogInterval() == 0 || src.GetParmObjCount() == 0)
        return FALSE;
    const CParmObj* first = nullptr;
    for (int i = 0; i < src.GetParmObjCount() && first == nullptr; ++i) {
        if (src.GetParmObj(i)->IsLastAcquisitionGood())
            first = src.GetParmObj(i);
    }
    if (first == nullptr)
        return FALSE;
    const CTimeStampData latest = first->GetLatestSample();
    if (latest.IsNew())
        return Open(projectPath, src, latest.GetTime(), FALSE) && AppendLatestAll(src);
    if (!m_logSchedule.IsDue(GetScheduleTime()))
        return FALSE;
    const BOOL stored = Open(projectPath, src, latest.GetTime(), FALSE) && AppendLatestAll(src);
    // The schedule restarts from the time it was due, not the time the
    // store ran, so a late store does not shift it.
    m_logSchedule.SetStartTime(m_logSchedule.GetNextTime());
    m_logSchedule.CalcNextTime(0);
    return stored;
}

void CDataStorage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
        m_logSchedule.Serialize(ar);
        return;
    }
    // The record's version is read and not tested: every version has the
    // same layout.
    int nVersion = 0;
    ar >> nVersion;
    // The schedule loads all or nothing.
    m_logSchedule.Serialize(ar);
}
