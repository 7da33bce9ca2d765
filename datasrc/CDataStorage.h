#pragma once
// The storage of one data source: for each of its parameters the monthly
// data file that holds its readings. It creates folders and files as months
// begin, appends samples, rolls over to the next month's file and recovers
// the time of the last stored sample, so that logging neither loses nor
// repeats readings: a sample is never stored in a file that already holds
// one at or after its time.
//
// Files live in "<project>.Data/%Y/%m/" and are named
// "<device id %04x>-<parm id %08x>-<data NID %08x>-00.qdt"; under the
// command-line switch fixmaws the parameter id is 0 and the extension
// "qdt2", for opening, creating and searching alike.
//
// Operations return TRUE or FALSE; after a failed open or append
// GetLastError says why.
//
// The project file holds the storage's log schedule after its data source.
// Archive form, version 1: version (32 bits), then the log schedule's own
// record (CScheduler). An unknown version or a record cut short raises
// CArchiveException and leaves the storage as it was.

#include "core/CTimeStampData.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CScheduler.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>
#include <vector>

class CArchive;
class CBaseDataSrc;
class CParmObj;

class CDataStorage : public CObject, public CSampleLogStorage {
    DECLARE_SERIAL(CDataStorage)

public:
    static constexpr int kNewestTimesSize = 256;
    static constexpr int kVersion = 1;

    // The local month of a file: its first second and the first second of
    // the next month.
    struct MonthSpan {
        LONG first = 0;
        LONG end = 0;
        bool Holds(LONG time) const { return time >= first && time < end; }
    };

    // What an open read at the end of a parameter's file of the month, for
    // the search of last times that follows the open at once: bRead when
    // the file was read whole as the open left it (a repaired file is not).
    struct OpenedTail {
        CString path;
        BOOL bRead = FALSE;
        CDataFile::Tail tail;
    };
    using OpenedTails = std::vector<OpenedTail>;

    CDataStorage();
    ~CDataStorage() override;

    // The application's fixmaws switch, set once from the command line.
    static void SetFixMaws(BOOL on);
    static BOOL IsFixMaws();

    // pTails, when given, gets one entry per parameter.
    BOOL Open(LPCTSTR projectPath, const CBaseDataSrc& src, CTime time, BOOL useTime,
              OpenedTails* pTails = nullptr);
    BOOL OpenForLogging(LPCTSTR projectPath, const CBaseDataSrc& src, CTime time, int mode);
    BOOL AppendRec(LPCTSTR projectPath, const CBaseDataSrc& src, const CTimeStampData& rec, int i);
    // AppendRec of count records of parameter i, in time order, written in
    // as few pieces as the months allow; what returned TRUE is stored.
    BOOL AppendRecs(LPCTSTR projectPath, const CBaseDataSrc& src, const CTimeStampData* recs, int count, int i);
    BOOL CloseAll() override;

    // The same for the parameter sources' logging; a null data source fails
    // and says so.
    BOOL OpenForLogging(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time, int nMode) override;
    BOOL AppendRec(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTimeStampData& rec, int nParmIndex) override;

    LONG GetLastTime(int i) const override;
    LONG GetMaxLastTime() const override;
    BOOL MakeParmRawWaveFolder(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time, int nParmIndex,
                               CString& folder) override;
    // The log schedule's period in seconds; 0 while it is off or has no
    // period.
    LONG GetLogInterval() const;
    // The time of parameter i's newest record stored; 1 while none is
    // known (and for i outside the first kNewestTimesSize).
    DWORD GetNewestTime(int i) const;
    // 0 switches the log schedule off; otherwise an interval of that many
    // seconds on the grid from local midnight, started at the grid time
    // before now and next due at the grid time after now (schedule clock).
    void SetLogInterval(LONG seconds);
    CScheduler& GetLogSchedule() { return m_logSchedule; }

    BOOL LoadLastTimes(LPCTSTR projectPath, const CBaseDataSrc& src);
    // The same over month folders listed by ExistingMonthFolders, for a
    // caller that opens many storages of one project at once. pTails, from
    // the Open just before, stands for reading those files again.
    BOOL LoadLastTimes(const std::vector<CString>& monthFolders, const CBaseDataSrc& src,
                       const OpenedTails* pTails = nullptr);
    // The monthly data folders a search for a parameter's last record
    // looks in that exist, newest first: this month back to January of
    // last year.
    static std::vector<CString> ExistingMonthFolders(LPCTSTR projectPath);
    BOOL LogOnSchedule(LPCTSTR projectPath, const CBaseDataSrc& src);
    BOOL AppendLatestAll(const CBaseDataSrc& src);
    BOOL StoreRecords(LPCTSTR projectPath, const CBaseDataSrc& src, const std::vector<CTimeStampData>& records);

    CTimeStampData FindParmLastLogData(LPCTSTR projectPath, const CBaseDataSrc& src, int i);

    CString MakeDataFolder(LPCTSTR projectPath, CTime time, BOOL bShowBox);
    CString OpenOrCreateFile(LPCTSTR folder, const CBaseDataSrc& src, const CParmObj& parm,
                             OpenedTail* pTail = nullptr);
    CString OpenOrCreateFileAt(const CString& path, const CBaseDataSrc& src, const CParmObj& parm,
                               OpenedTail* pTail = nullptr);
    CString MakeWaveFolder(LPCTSTR projectPath, CTime time, BOOL bShowBox);
    CString MakeRawWaveFolder(LPCTSTR projectPath, CTime time, const CBaseDataSrc& src, const CParmObj& parm,
                              BOOL bShowBox);

    // "%s%04x-%08x-%08x-%02hx.%s": folder, device id, parameter id, data NID,
    // 0, extension.
    static CString MakeDataFileName(LPCTSTR folder, WORD devID, DWORD parmID, DWORD nid, LPCTSTR ext = "qdt");
    // The name the storage uses for parm: the fixmaws variant under the switch.
    static CString MakeStorageFileName(LPCTSTR folder, const CBaseDataSrc& src, const CParmObj& parm);
    // The raw wave data folder of parm inside a month's wave folder.
    static CString RawWaveFolderIn(LPCTSTR waveFolder, const CBaseDataSrc& src, const CParmObj& parm);

    BOOL IsOpen() const { return m_bOpen; }
    int GetFileCount() const { return m_files.GetSize(); }
    CDataFile* GetFile(int i) const { return m_files.GetAt(i); }
    const CString& GetProjectPath() const { return m_strProjectPath; }
    CString GetLogProjectPath() const override { return m_strProjectPath; }
    const CString& GetLastError() const { return m_strLastError; }

    void Serialize(CArchive& ar) override;

private:
    void Fail(const CString& message);
    void DeleteFiles();
    BOOL RollOver(LPCTSTR projectPath, const CBaseDataSrc& src, CTime time, int i);
    BOOL RepairTornTail(LPCTSTR path);
    // A new data file at path: its two headers and no record.
    static CString CreateNewFile(CDataFile& file, const CString& path, const CBaseDataSrc& src, const CParmObj& parm,
                                 OpenedTail* pTail);
    // The file at path, cut when it was made (CDataFile::IsCutNewFile),
    // written whole again: path, or an empty text when it cannot be.
    static CString RemakeCutFile(CDataFile& file, const CString& path, const CBaseDataSrc& src, const CParmObj& parm,
                                 OpenedTail* pTail);
    // The files of paths not marked missing, each checked (and repaired or
    // remade where it can be) by OpenOrCreateFileAt. FALSE at the first
    // that fails, whose path is then failedPath.
    BOOL OpenFoundFiles(const std::vector<CString>& paths, const std::vector<BOOL>& missing, const CBaseDataSrc& src,
                        OpenedTails* pTails, CString& failedPath);
    // The files of paths marked missing (a month's new files), made
    // together. FALSE at the first that could not be made, whose path is
    // then failedPath; with pFound, a file found at its path is marked
    // there instead, left for the caller to check.
    static BOOL CreateMissingFiles(const std::vector<CString>& paths, const std::vector<BOOL>& missing,
                                   const CBaseDataSrc& src, CString& failedPath, std::vector<BOOL>* pFound);
    // The time of the newest record in the file, or 0.
    LONG StoredLastTime(CDataFile& file);
    // The last record of parameter i in the newest monthly file that has
    // one, searching back from this month; with bWithReading only a record
    // whose not-valid bit is clear counts. FALSE when none is found.
    BOOL SearchLastRecord(LPCTSTR projectPath, const CBaseDataSrc& src, int i, BOOL bWithReading,
                          CTimeStampData& rec);
    // The same search over month folders already listed, newest first.
    BOOL SearchLastRecordIn(const std::vector<CString>& monthFolders, const CBaseDataSrc& src, int i,
                            BOOL bWithReading, CTimeStampData& rec, const OpenedTail* pTail = nullptr);
    void SetNewestTime(int i, DWORD time);
    void SetFileMonth(int i, CTime time);
    BOOL CheckAppendSlot(int i);

    BOOL m_bOpen = FALSE;
    CDataFilePtrArray m_files;
    CScheduler m_logSchedule;
    // Up to the highest parameter set; the rest are 1. Held per parameter,
    // not for all kNewestTimesSize, so a project of many storages keeps no
    // kilobyte of unused times in each.
    std::vector<DWORD> m_newestTimes;
    // Per parameter: the month of the open file.
    std::vector<MonthSpan> m_fileMonths;
    std::vector<LONG> m_lastTimes;
    CString m_strProjectPath;
    CString m_strLastError;
};
