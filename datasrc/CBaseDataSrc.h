#pragma once
// The project's object for one device. It owns one parameter source (made by
// the device kind's class in createParmSrc), decides from its schedules when
// the device is polled, logged or interrogated, and reports the outcome of
// every acquisition as a status value, success and failure counts and a
// short text on the status bar.

#include "datasrc/CDataSrcCmdQueue.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CFilter.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CZentroInfo.h"

#include "core/COwnedPtrArray.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StateChangeCount.h"

#include <memory>
#include <vector>

class CBaseDevConfig;
class C420maConfig;
class CBaseParmSrc;
class CModbusOutputRecord;
class CCalDevContext;
class CCommBase;
class CCommOption;
class CCommPortInfo;
class CCreateDevContext;
class CDWordArray;
class CDataSrcCmd;
class CDataStorage;
class CDeriveParm;
class CWordArray;
class CWrDevConfigContext;
class CImportDevContext;
class CInterogateDevContext;
class CParmPropPtrArray;
class CServerDataRequester;
struct ScheduledReadArg;

class CBaseDataSrc : public CObject {
    DECLARE_SERIAL(CBaseDataSrc)
public:
    // Status values of the last acquisition entry.
    enum : int {
        kStatusOK = 0,
        kStatusNotInitialized = 1,
        kStatusNotDue = 2,
        kStatusFailed = 3,
        kStatusNoMoreData = 5,
    };
    // The ring size a data source read from a project starts with.
    static constexpr int kDefaultRingSize = 32;
    // Seconds the interrogation schedule adds to every scheduled time
    // unless the device kind says otherwise.
    static constexpr int kDefaultInterrogateOffset = 300;

    explicit CBaseDataSrc(int nRingSize = kDefaultRingSize);
    ~CBaseDataSrc() override;

    CBaseDataSrc(const CBaseDataSrc&) = delete;
    CBaseDataSrc& operator=(const CBaseDataSrc&) = delete;

    // The project-file record, version 16. Older versions down to 1 load
    // with each missing item at its default. An unknown version, a negative
    // count, a cut record or a missing maker for the schedules, the filter
    // or the command queue raises an archive error and leaves the data
    // source as it was.
    static constexpr int kRecordVersion = 16;
    void Serialize(CArchive& ar) override;

    // The scheduled entry: polls and logs, or interrogates, as the
    // schedules and the context ask. Nonzero when the driver succeeded.
    virtual BOOL checkPollNLogData(CInterogateDevContext* pContext);
    // The document's interrogation of this device, due or started by the
    // user.
    virtual BOOL interrogateDevData(CInterogateDevContext* pContext);
    // Imports a data file through the parameter source and tells the user
    // how it went.
    virtual BOOL importDataFile(CImportDevContext* pContext);
    // 0 switches a scheduler off; otherwise a fixed interval of that many
    // seconds on a grid from today's midnight.
    virtual void setSampleInterval(int nSeconds);
    virtual void setLogInterval(int nSeconds);
    // Device kinds make their parameter source here.
    virtual void createParmSrc() {}
    // The older scheduled read: queued samples first, else, when the
    // interrogation schedule is due or bForce is set, the parameter source's
    // logged-data read with the four values. Nonzero when data came.
    virtual BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage);
    // The same without the schedule test, importing through the parameter
    // source's device-file import; the third value is not used.
    virtual BOOL importLogData(void* p1, void* p2, int nUnused, void* p3, void* p4);
    // A real-time poll when the sample schedule is due or bForce is set.
    // Status and counts stay as they are.
    virtual BOOL acquireRTData(int nArg, BOOL bForce);
    // Device kinds that need them override these; the base has nothing to
    // stop or warm up.
    virtual void stopAcquisition() {}
    virtual void setWarmupMode(int /*nMode*/) {}
    virtual void setWarmupTime(int /*nSeconds*/) {}

    // ---- Searching the serial ports for the device (CPortScanner). Device
    // kinds that can be found this way override these; the base finds
    // nothing. The record is overwritten with each port tried and, after a
    // success, holds the settings under which the device answered.
    virtual BOOL scanPortsForParmList(CCommPortInfo& /*portInfo*/, CDWordArray& /*nids*/, int /*nUnused*/)
    {
        return FALSE;
    }
    virtual BOOL scanPortsForDevice(CCommPortInfo& /*portInfo*/) { return FALSE; }
    // Sends the device kind's set-up script to the device on the port.
    virtual BOOL setupDeviceOnPort(CCommPortInfo& /*portInfo*/) { return FALSE; }

    // ---- Calls passed to the parameter source. Without one each fails:
    // FALSE, 0, -1 or null.
    virtual BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext);
    // Percent, or -1 when the driver keeps no rate.
    virtual int getCommSuccessRate();
    virtual BOOL Calibrate(CCalDevContext* pContext);
    WORD GetDeviceID() const;
    void SetDeviceID(WORD wID);
    void SetDeviceAddress(DWORD dwAddr);
    CCommPortInfo* GetPortInfo() const;
    // Copies the settings in.
    void SetPortInfo(const CCommPortInfo& portInfo);
    CCommOption* GetCommOption() const;
    void SetCommOption(const CCommOption& option);
    CBaseDevConfig* GetDevConfig() const;
    // A device configuration exists and says no logger is attached (the
    // device runs in LOG mode).
    BOOL IsConfigNotLoggerAttached() const;
    CCommBase* GetComm() const;
    BOOL InitializeIODevice();
    BOOL OpenCommChannel();
    BOOL CloseCommChannel();
    // Opens, or closes, the connection chain only up to hop nHop: a group
    // of devices behind the same hops shares them.
    BOOL OpenCommChannelTo(int nHop);
    BOOL CloseCommChannelTo(int nHop);
    BOOL IsCommChannelOpen();
    BOOL WrDeviceParmList();
    // Whether the device answers on the port the parameter source holds.
    BOOL DetectDevicePresent();
    // Whether the parameter source can ask the device for its parameter
    // list; FALSE without a parameter source.
    BOOL CanDetect() const;
    BOOL WrDevSetupScript();
    BOOL WrDevConfig(CWrDevConfigContext* pContext);
    BOOL ProgramAttachedSensors(CWrDevConfigContext* pContext);
    BOOL AddDerivedParm(CDeriveParm* pParm);
    // Fill the array; the result is the count.
    int GetParmNIDList(CDWordArray& nids) const;
    int GetParmUnitList(CWordArray& units) const;

    // Marks in the context's flag word what is due (and the manual flag as a
    // forced interrogation); TRUE when sampling, logging or interrogation is
    // asked. A device that does not run in LOG mode is not interrogated: a
    // forced interrogation becomes a poll.
    BOOL SetScheduleFlags(CInterogateDevContext& context, CTime now);
    // Shows the text of an application status code after a failed
    // acquisition, with its effect on status and counts.
    void ReportAcqError(int nAppCode);
    // The text ReportAcqError shows for a code.
    static const char* GetAcqErrorText(int nAppCode);

    // ---- The parameter list, kept in step with the parameter source's
    // caches: the object at position i is bound to cache i and records i.
    // Builds the list from the included properties: 0, and an empty,
    // uninitialised list, when the parameter source refuses the NIDs.
    BOOL SetDeviceParmList(const CParmPropPtrArray& props, int nRingSize);
    // The same from plain NIDs, with the library's calibrate default and no
    // unique ids.
    BOOL SetDeviceParmNIDList(const CDWordArray& nids, int nRingSize);
    // A negative position or one past the end appends.
    void InsertParmObj(CParmObj* pObj, int nPosition);
    // Moves the parameter at nSource so that it ends just before the one at
    // nDestination, or last when nDestination is the count.
    BOOL MoveParmObj(int nDestination, int nSource);
    // 0, and nothing changed, when the object is not at its recorded
    // position.
    BOOL RemoveParmObj(CParmObj* pObj);
    void DeleteParmObjs();
    // Adds a parameter of the NID at the position through the parameter
    // source; 0, and nothing added, when the parameter source refuses it.
    BOOL AddParmObj(DWORD dwNID, int nPosition);
    // The parameter source takes the sensor entry (its configuration, or
    // its parameter of the NID) at the position first; then the parameter
    // is added as AddParmObj adds it. 0, and nothing added, when the
    // parameter source refuses the entry.
    BOOL InsertSensorConfigParm(DWORD dwNID, int nPosition, C420maConfig* pEntry);
    BOOL InsertSensorParm(DWORD dwNID, int nPosition, C420maConfig* pEntry);
    // Shows and stores the parameter at a valid position in the NID, with
    // the library's texts; 0 when the position holds no object, else the
    // parameter source's answer.
    BOOL ChangeParmNID(int nPosition, DWORD dwNID);
    // Every parameter's ring takes the size; returns the parameter count.
    int SetRingSize(int nRingSize);
    int GetRingSize() const { return m_nRingSize; }
    int GetParmObjCount() const { return m_ParmObjs.GetSize(); }

    // The changes laid at this data source's door (an acquisition of it
    // runs in a CStateChangesOf for it): a save keeps the bytes of its
    // record only while the stamp stays.
    CStateChangeOwner& GetStateChanges() { return m_stateChanges; }
    unsigned long long GetStateChangeStamp() const { return m_stateChanges.GetStamp(); }
    CParmObj* GetParmObj(int nPosition) const { return m_ParmObjs.GetAt(nPosition); }
    int GetNextParmUID() const { return m_nNextParmUID; }
    void SetNextParmUID(int nUID) { AfxNoteStateChange(); m_nNextParmUID = nUID; }
    // The next sensor unique id: its own counter, beside the parameters'.
    // Not in the record: a record older than the device unique ids leaves
    // it unset (negative) for the document to derive from the sensors.
    int GetNextSensorID() const { return m_nNextSensorID; }
    void SetNextSensorID(int nID) { AfxNoteStateChange(); m_nNextSensorID = nID; }

    // Whether the device takes part in interrogation and monitoring.
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { AfxNoteStateChange(); m_bEnabled = bEnabled; }
    // The enabled state the project monitor last reported in its status
    // and its alert e-mails (not stored; 1 for a new data source).
    BOOL GetStatusReportedEnabled() const { return m_bStatusReportedEnabled; }
    void SetStatusReportedEnabled(BOOL bEnabled) { m_bStatusReportedEnabled = bEnabled; }
    BOOL GetAlertReportedEnabled() const { return m_bAlertReportedEnabled; }
    void SetAlertReportedEnabled(BOOL bEnabled) { m_bAlertReportedEnabled = bEnabled; }
    // Interrogations that failed in a row.
    int GetConsecutiveFailCount() const { return m_nConsecutiveFails; }
    void SetConsecutiveFailCount(int nFails) { AfxNoteStateChange(); m_nConsecutiveFails = nFails; }
    void ResetFailCount() { m_nConsecutiveFails = 0; }
    void IncFailCount() { ++m_nConsecutiveFails; }

    // Manufacturer id in the high 16 bits, device id in the low 16 bits.
    DWORD GetDevType() const { return m_dwDevType; }
    void SetDevType(DWORD dwType) { AfxNoteStateChange(); m_dwDevType = dwType; }
    // The device's id in the web data service and the database; its low 16
    // bits name the device's data files.
    int GetDevUniqueID() const { return m_nDevUniqueID; }
    void SetDevUniqueID(int nID) { AfxNoteStateChange(); m_nDevUniqueID = nID; }

    // The linear translation a + b·x of the parameter at a position; a bad
    // position sets nothing, and reads as a = 0, b = 1 with result 0.
    BOOL SetParmCoefficients(int nPosition, double a, double b);
    BOOL GetParmCoefficients(int nPosition, double& a, double& b) const;
    // Every parameter saves its display NID, shows its data NID, and takes
    // the saved one back: data are marked in their stored units.
    void SaveDisplayNIDs();
    void ResetDisplayNIDs();
    void RestoreDisplayNIDs();
    // The earliest time of the latest sample over the enabled parameters;
    // INT_MAX when none is enabled.
    LONG GetEarliestLastDataTime() const;
    // The due times missed since the earliest last sample: those of the
    // interrogation schedule when it is enabled, else the log scheduler's
    // periods. -1 when the time is before that sample, or when the log
    // scheduler is not an interval one.
    int CountDueTimesSinceLastData() const;
    // Names the device on the diagnostic output and recomputes the
    // interrogation schedule's next due time.
    void UpdateInterrogateTime();
    // After the device was programmed: its interrogation starts over from
    // the schedule's next time.
    void RestartSchedule() { UpdateInterrogateTime(); }

    // Option bits: bit 0 the last interrogation failed, bit 1 the device
    // must be reprogrammed before use, bit 2 the data source is deleted,
    // bit 5 it is left out of the project monitor, bit 6 it is left out of
    // posting to the web data service.
    static constexpr int kOptionLastFailed = 0;
    static constexpr int kOptionReprogram = 1;
    static constexpr int kOptionDeleted = 2;
    static constexpr int kOptionAutoErase = 4;
    static constexpr int kOptionExcludedFromMonitor = 5;
    static constexpr int kOptionNoFloxwebLIVEPosting = 6;
    void SetOptionBit(int nBit, BOOL bSet);
    BOOL IsDeleted() const { return (m_nOptions & (1 << kOptionDeleted)) != 0; }
    BOOL IsReprogramRequired() const { return (m_nOptions & (1 << kOptionReprogram)) != 0; }
    void SetReprogramRequired(BOOL bRequired) { AfxNoteStateChange(); SetOptionBit(kOptionReprogram, bRequired); }
    BOOL IsLastFailed() const { return (m_nOptions & (1 << kOptionLastFailed)) != 0; }
    void SetLastFailed(BOOL bFailed) { AfxNoteStateChange(); SetOptionBit(kOptionLastFailed, bFailed); }
    int GetOptions() const { return m_nOptions; }
    // Whether the logger's log memory is erased after each read.
    BOOL IsAutoErase() const { return (m_nOptions & (1 << kOptionAutoErase)) != 0 ? 1 : 0; }
    void SetAutoErase(BOOL bErase) { AfxNoteStateChange(); SetOptionBit(kOptionAutoErase, bErase); }
    BOOL IsExcludedFromMonitor() const { return (m_nOptions & (1 << kOptionExcludedFromMonitor)) != 0; }
    // The per-device switch of posting to the web data service: 1 when the
    // device is left out.
    BOOL IsFloxwebLIVEPostingDisabled() const { return (m_nOptions & (1 << kOptionNoFloxwebLIVEPosting)) != 0 ? 1 : 0; }
    void SetFloxwebLIVEPostingDisabled(BOOL bDisabled) { SetOptionBit(kOptionNoFloxwebLIVEPosting, bDisabled); }
    // Set on the loggers that the conversion of an older project creates,
    // so that the same run does not convert them again; not stored.
    BOOL IsNewModel() const { return m_bNewModel; }
    void SetNewModel(BOOL bNewModel) { AfxNoteStateChange(); m_bNewModel = bNewModel ? 1 : 0; }
    // A second name that alarm texts show instead of the name when set.
    const CString& GetAlias() const { return m_strAlias; }
    void SetAlias(LPCTSTR alias) { AfxNoteStateChange(); m_strAlias = alias; }

    // "%s [%d]": the name and the parameter source's device id.
    CString GetNameWithID() const;

    CBaseParmSrc* GetParmSrc() const { return m_pParmSrc; }
    // The Modbus output settings of the parameter source; null without one.
    CModbusOutputRecord* GetModbusOutput() const;
    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR name) { AfxNoteStateChange(); m_strName = name; }
    BOOL IsInitialized() const { return m_bInitialized; }
    int GetStatus() const { return m_nStatus; }
    int GetSuccessCount() const { return m_nSuccessCount; }
    int GetFailCount() const { return m_nFailCount; }
    int GetLastResult() const { return m_nLastResult; }
    // Null while no schedule maker is registered.
    CDataSrcSchedule* GetSampleSchedule() const { return m_pSampleSch.get(); }
    CDataSrcSchedule* GetLogSchedule() const { return m_pLogSch.get(); }
    CInterrogateSchedule* GetInterrogateSch() const { return m_pInterrogateSch.get(); }
    // The seconds the interrogation schedule adds to every scheduled time;
    // 0 without a schedule.
    int GetInterrogateOffset() const;
    CInterrogateSchedule* GetSyncRTCSch() const { return m_pSyncRTCSch.get(); }
    // Null while no maker of the filter's window is registered.
    CFilter* GetFilter() const { return m_pFilter.get(); }
    // Null only while a registered maker makes no queue.
    CDataSrcCmdQueue* GetCmdQueue() const { return m_pCmdQueue.get(); }

    // ---- The queue of device commands waiting for the next interrogation.
    // Without a queue every operation fails: FALSE, nothing or null.
    // Appends a command set from the kind and the list (run-when, retries,
    // then the arguments); FALSE, with nothing queued, when the command
    // refuses them.
    BOOL AddCommand(int nKind, const CDWordArray& list);
    void ClearCommands();
    // Null when the index is out of range.
    CDataSrcCmd* GetCommand(int nIndex) const;
    BOOL HasActiveCommand() const;
    // Whether an active command runs before, or after, the upload.
    BOOL HasActiveCommandBefore() const;
    BOOL HasActiveCommandAfter() const;
    // Execute the active commands that run before, or after, the upload of
    // an interrogation, in queue order. TRUE when every executed command
    // succeeded (and when none ran).
    virtual BOOL RunCmdsBefore(CInterogateDevContext& context);
    virtual BOOL RunCmdsAfter(CInterogateDevContext& context);
    CZentroInfo& GetZentroInfo() { return m_ZentroInfo; }
    // The enabled flag as the project monitor's report summary and its
    // device lists last saw it.
    int GetFirstMonitorState() const { return m_nFirstMonitorState; }
    void SetFirstMonitorState(int nState) { AfxNoteStateChange(); m_nFirstMonitorState = nState; }
    int GetSecondMonitorState() const { return m_nSecondMonitorState; }
    void SetSecondMonitorState(int nState) { AfxNoteStateChange(); m_nSecondMonitorState = nState; }
    // Kept in the record for later use; nothing reads them yet.
    int GetSpareFlag() const { return m_nSpareFlag; }
    int GetSpareNumber() const { return m_nSpareNumber; }
    // The database table named here is used when the flag is set.
    BOOL IsCustomTable() const { return m_bCustomTable; }
    const CString& GetCustomTableName() const { return m_strCustomTable; }
    void SetCustomTable(BOOL bCustom, LPCTSTR name)
    {
        AfxNoteStateChange();
        m_bCustomTable = bCustom;
        m_strCustomTable = name;
    }
    // Seconds, or 0 while the scheduler is off.
    int GetSampleInterval() const;
    int GetLogInterval() const;

protected:
    // The device kind's parameter source, made by its createParmSrc. A
    // source that is there already is kept: the creators call createParmSrc
    // once, and a second call must neither leak nor replace the first.
    template <class TParmSrc>
    void MakeParmSrc()
    {
        if (m_pParmSrc == nullptr)
            m_pParmSrc = new TParmSrc;
    }
    // Deletes the parameter source and empties the pointer, so that a base
    // destructor that runs after the device kind's finds nothing to delete.
    void DeleteParmSrc();
    // Every device kind's class level adds one 32-bit version word, 1, after
    // its base's record; any value is accepted on reading.
    static void SerializeClassVersion(CArchive& ar);
    void SetInterrogateOffset(int nSeconds);
    // As setSampleInterval, with the first due time after the call later by
    // the margin; the schedule's later due times fall on the grid again.
    void SetSampleIntervalWithMargin(int nSeconds, int nMarginSeconds);
    // ---- Variants of acquireLogData for device kinds whose drivers
    // deliver their readings differently.
    // A read on the sample scheduler: the driver gets a block of copies of
    // the due time (the current time when forced and not due, or, with the
    // lag limit, when the due time is more than two log intervals past).
    struct SampleReadPlan {
        int nTimes = 1;        // copies of the time in the block
        int nAttempts = 1;     // below 1 counts as 1
        DWORD nPauseMs = 0;    // between two attempts
        BOOL bLagLimit = FALSE;
        BOOL bAcquirePriority = FALSE;
    };
    BOOL AcquireOnSampleSchedule(const SampleReadPlan& plan, int nLogInterval, BOOL bForce, int nArg3,
                                 CDataStorage* pStorage);
    // The base's read: queued samples first, else one read when the
    // interrogation schedule is due or bForce is set; the acquisition
    // priority during the read when asked.
    BOOL ReadOnInterrogationSchedule(LPCTSTR notInitializedText, BOOL bAcquirePriority, CTime* pFrom,
                                     int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage);
    // The result-file instruments' read: the base's without the priority;
    // a read that brought new results leaves the status "not due", so that
    // a caller reading while there is new data does not read again.
    BOOL ReadResultFiles(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage);
    // A poll on the sample scheduler: only when it is due, force or not;
    // every failure, the last included, is followed by the pause, and is
    // reported as a failed acquisition whatever the driver's code.
    BOOL PollOnSampleSchedule(int nAttempts, DWORD nPauseMs, int nLogInterval, int nArg3, CDataStorage* pStorage);
    // Queued samples first, parameter by parameter; then, when the
    // interrogation schedule is due or bForce is set, one read, after which
    // every parameter takes one more queued sample.
    BOOL AcquireQueuedParmSamples(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage);
    // The weather station's read: queued samples first, else, when the
    // interrogation schedule is due or bForce is set, one read to which the
    // last stored sample of the station's time-stamp parameter is handed
    // in place of the storage (none when it is missing or not valid).
    BOOL AcquireAfterLastTimeStamp(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage);
    // The not-initialised report of the variants: status 1 and the text on
    // the status bar, with bDiag on the diagnostic output too.
    BOOL CheckInitializedForRead(LPCTSTR text, BOOL bDiag);
    // The NumOrraRetry setting: the attempts of the logger sensors' reads.
    static int GetOrraRetryCount();

    // Not initialised, or without what an acquisition needs: sets the
    // status, says why, and returns FALSE.
    BOOL CanAcquire(const CInterogateDevContext* pContext, LPCTSTR operation);
    // The parameter source's interrogation, or, for a device that a server
    // reads (client mode), its latest samples from the server.
    BOOL InterrogateParmSrc(CInterogateDevContext& context);
    // "OK" and a success, or the failure's text and effect as an
    // interrogation reports them.
    void ReportInterrogationOutcome(BOOL bResult, int nAppCode);

    // Set by the device kind's createParmSrc, deleted by its destructor.
    CBaseParmSrc* m_pParmSrc = nullptr;
    DWORD m_dwDevType = 0;
    CString m_strName;
    int m_bInitialized = 0;
    int m_nRingSize;
    int m_nLastResult = 0;
    std::unique_ptr<CDataSrcSchedule> m_pSampleSch;
    std::unique_ptr<CDataSrcSchedule> m_pLogSch;
    int m_nStatus = kStatusOK;
    int m_nSuccessCount = 0;
    int m_nFailCount = 0;
    std::unique_ptr<CInterrogateSchedule> m_pInterrogateSch;
    COwnedPtrArray<CParmObj> m_ParmObjs;
    int m_bEnabled = 1;
    int m_bStatusReportedEnabled = 1;
    int m_bAlertReportedEnabled = 1;
    int m_nNextParmUID = 1;
    int m_nNextSensorID = 1;
    int m_nDevUniqueID = 1;
    int m_nOptions = 0;
    int m_bNewModel = 0;
    CString m_strAlias;
    int m_nConsecutiveFails = 0;
    std::unique_ptr<CInterrogateSchedule> m_pSyncRTCSch;
    CZentroInfo m_ZentroInfo;
    int m_nFirstMonitorState = 1;
    int m_nSecondMonitorState = 1;
    int m_nSpareFlag = 1;
    int m_nSpareNumber = 1;
    std::unique_ptr<CFilter> m_pFilter;
    int m_bCustomTable = 0;
    CString m_strCustomTable;
    std::unique_ptr<CDataSrcCmdQueue> m_pCmdQueue;
    // Set once the log file has said that the server reads this device.
    BOOL m_bToldReadByServer = FALSE;

private:
    CStateChangeOwner m_stateChanges;

    struct LoadedRecord;
    // Throws an archive error naming what is missing to write the record.
    void RequireRecordParts() const;
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    // Reads the parameter source back from its record taken before a load.
    void RestoreParmSrc(std::vector<BYTE>& snapshot);
    void ReadRecord(CArchive& ar, LoadedRecord& rec);
    void ReadParmObjs(CArchive& ar, LoadedRecord& rec);
    void CommitRecord(LoadedRecord& rec);
    // The device kinds whose saved "Allow calibrate" marks are put back to
    // the library's default on loading.
    void AdjustCalibrateToDefault(DWORD dwDevType, CParmObj& parm) const;
    void RebindParmObjs();
    // A parameter object for the NID bound to the cache, with the library's
    // decimals; nCalibrate 2 allows calibration, 1 forbids it, anything
    // else takes the library's default.
    CParmObj* MakeParmObj(DWORD dwNID, CParmData* pData, int nCalibrate, BOOL bGiveUID);
    void RenumberParmObjs();
    static void SetInterval(CDataSrcSchedule* pSchedule, int nSeconds, int nMarginSeconds = 0);
    CTime ChooseAcquisitionTime(const CInterogateDevContext& context, CTime now) const;
    BOOL CallDriver(CInterogateDevContext& context);
    // The copy of the program that serves this device while its project is
    // in client mode (the context's document, else the one the device was
    // marked with), or null: then the device is read here.
    CServerDataRequester* ServerOf(const CInterogateDevContext& context) const;
    // A poll, a log or an interrogation of a device that a server reads:
    // its latest samples from the server, and no port opened here.
    BOOL ReadFromServer(CInterogateDevContext& context, CServerDataRequester& server);
    void AdvanceSchedules(const CInterogateDevContext& context, CTime t);
    // Samples the parameter source has queued go into the caches first: one
    // of every parameter makes a successful read.
    BOOL DequeueQueuedSamples();
    void SetParmStatuses(BOOL bGood);
    // The device read's result, its outcome texts and counts, and every
    // parameter's status.
    void RecordLogDataOutcome(BOOL bResult);
    // Clears the last result and the status; then, not initialised or
    // without a parameter source, sets the status, says why with the text,
    // and returns FALSE.
    BOOL BeginLogDataRead(LPCTSTR notInitializedText, BOOL bShowBox);
    // Up to nAttempts reads, stopping at the first success or when a pause
    // reports a quit; the application's code is cleared first.
    BOOL ReadWithAttempts(CTime* pTimes, int nLogInterval, int nArg3, const ScheduledReadArg& arg, int nAttempts,
                          DWORD nPauseMs, BOOL bPauseAfterLast);
    // Every parameter's mark after a read: ok when a queued sample of it
    // could be taken.
    BOOL MarkParmsFromQueue();
    CTimeStampData LastStoredTimeStamp(CDataStorage* pStorage) const;
};
