#pragma once
// The sources of the SonTek current meters: the Argonaut (CSontekParmSrc,
// the base), the ADV and the SW. Each owns its link (CCommSontek), keeps the
// device parameter map (CDeviceParmMap) and the meter's settings
// (CSontekConfig).
//
// The meters log into their own flash memory. Reading the log downloads
// what was logged since the last stored sample into a temporary file,
// formats the flash and restarts the deployment on the next whole log
// interval; the file is then turned into samples, through the parameters'
// queues (the data source's scheduled read) or straight into the data files
// (the document's interrogation). The SW uploads a whole recorder file
// instead and reads it with the ADCM reader.
//
// CSontekConfig record, version 2: version, log interval, averaging
// interval, then (from 2) the nine further settings in their order.
// Source record: the base's record, a version word (1), the NID list, the
// pairings, the configuration; on loading every parameter gets a sample
// queue. The ADV and the SW add their own version word (1).

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"
#include "protocols/CCommSontek.h"

#include <ctime>
#include <functional>
#include <memory>

class CSontekRecordReader;
class CSontekSample;

class CSontekConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CSontekConfig)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kDefaultAvgInterval = 600;

    CSontekConfig() { m_bLoggerAttached = 0; }

    void Serialize(CArchive& ar) override;

    int m_nLogInterval = 1800;
    int m_nAvgInterval = kDefaultAvgInterval;
    int m_nSpare1 = 0;
    int m_nSpare2 = 0;
    int m_bCTDInstalled = 0;
    int m_nSpare3 = 0;
    int m_bCompassInstalled = 0;
    int m_nSpare4 = 0;
    int m_bTempSensorInstalled = 0;
    int m_bFlowEquation = 0;
    int m_nBeams = 3;
};

// The first deployment start at or after the earliest moment: the next
// multiple of the log interval after it, counted from its local midnight.
// A log interval below 1 second starts at the earliest moment.
time_t NextSontekDeploymentStart(time_t earliest, int nLogInterval);

class CSontekParmSrc : public CLinkedInstrumentParmSrc<CSontekConfig, CCommSontek> {
    DECLARE_SERIAL(CSontekParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kModelArgonaut = 1;
    static constexpr int kModelADV = 2;
    static constexpr int kModelSW = 3;
    // Every parameter's sample queue holds a day of minute samples and one.
    static constexpr int kLogQueueCapacity = 1441;
    // Two 365-day years after 1970: no log read starts before it.
    static constexpr time_t kEarliestLogTime = 63072000;
    // The time after which an open channel of the route closes itself.
    static constexpr int kPortAutoCloseSec = 75;

    CSontekParmSrc();
    ~CSontekParmSrc() override;

    void Serialize(CArchive& ar) override;

    // The instrument model, which also selects its data-file reader.
    int GetModel() const { return m_nModel; }
    BOOL IsRecordsPending() const { return m_bPending; }

    BOOL openCommChannel() override;
    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // The log since *pLast + nOffset into the queues, or only the newest
    // record in poll-last-sample mode; *pLast is not changed.
    BOOL rdDeviceParmLogData(CTime* pLast, int nOffset, int nContinue, const ScheduledReadArg* pArg) override;
    // A data file the user picks (CTime* last, int* offset, int* continue
    // flag, unused), read as the log download's file is.
    BOOL ImportDeviceParmLogData(void* pLast, void* pOffset, void* pContinue, void* pSpare) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL PollNLogDevData(CInterogateDevContext* /*pContext*/) override { return FALSE; }
    BOOL initializeIODevice() override;

    // Asks the user for the data file to import; an empty path is a
    // cancel. Nothing is asked until the shell sets it.
    void SetImportPathPrompt(std::function<CString()> prompt) { m_ImportPathPrompt = std::move(prompt); }

    // The temporary file a download goes into.
    virtual CString GetTempDataPath() const;

protected:
    // The link's command-mode entry with one retry.
    BOOL EnterCmdMode();
    // Sets the clock and a new deployment start on the next whole log
    // interval, saves the setup and deploys. TRUE when the start time and
    // the setup were accepted.
    BOOL RestartDeployment(int nLogInterval);
    // RestartDeployment, and on its failure the power switched off.
    BOOL RestartOrPowerOff(int nLogInterval);
    // A line of the diagnostic output.
    static void Diag(LPCTSTR text);
    // The operation of the link once more after the retry text when it
    // failed.
    static BOOL WithRetry(const std::function<int()>& operation, LPCTSTR retryText = "  Retry");
    // Writes the interval when it is set, else reads it from the meter.
    BOOL WriteOrReadInterval(int& nSeconds, BOOL bLog, LPCTSTR writeFailure, LPCTSTR readFailure);
    // The detection under the class name its texts carry.
    BOOL DetectAs(CDWordArray& nids, CCreateDevContext* pContext, LPCTSTR className);
    // Sets the meter up in command mode with the proposed intervals (0:
    // read from the meter) and restarts its deployment.
    virtual BOOL ConfigureMeter(int& nLogInterval, int& nAvgInterval);
    // The NIDs the meter offers once it is configured.
    virtual void BuildOfferedNIDs(CDWordArray& nids) const;
    // The detection's common end: the lists, the context's properties, the
    // pairings and the queues after the meter was (or was not) set up.
    void FinishDetection(BOOL bResult, const CDWordArray& nids, CCreateDevContext& context);
    // Asks before the meter's flash is formatted; FALSE on no.
    static BOOL ConfirmFlashFormat();

    // Where the guard of a read reports a parameter list that is not set
    // up (bits).
    enum : int { kToDebugBox = 1, kToDiag = 2, kToLogFile = 4 };
    // The guard of every read: FALSE (and the result in bResult) when there
    // is nothing to read or the parameter list is not set up.
    BOOL CheckParmList(LPCTSTR notInitializedText, int nOutputs, BOOL& bResult) const;
    // The start of a read: last (raised to kEarliestLogTime) + offset.
    // FALSE, with status code 10, when it lies after now.
    BOOL CheckReadStart(LPCTSTR operation, time_t last, int nOffset, time_t& start) const;
    // Deletes the temporary file; FALSE when it is still there.
    BOOL RemoveTempFile(const CString& path) const;
    // Opens the channel, once more at once when it fails.
    BOOL OpenChannelTwice();
    // The raw value of device entry nEntry, converted when it has data and
    // marked new.
    void MakeEntryValue(const CTimeStampData& raw, int nEntry, CTimeStampData& sample) const;
    // The value of device entry nEntry of a decoded record.
    virtual const CTimeStampData* RecordValue(CSontekSample& record, int nEntry);
    // The data-file reader of the model, opened on the path.
    virtual std::unique_ptr<CSontekRecordReader> OpenRecordReader(const CString& path);
    // The records since start into the file at path, over the open channel
    // (bStorage: with the interrogation's texts); TRUE when the download
    // succeeded. The channel is closed after.
    virtual BOOL FetchLog(const CString& path, time_t start, BOOL bStorage);
    // Whether the downloaded file can be read: the flash is formatted only
    // then, so that no record is lost with it.
    BOOL IsReadableDataFile(const CString& path);

    // The file's records after last into the queues; the decoder status is
    // the last error (11 a queue full, 14 nothing new).
    BOOL ParseFileToQueues(const CString& path, CTime last);
    // ParseFileToQueues with the pending flag and the final dequeue.
    BOOL ReadFileToQueues(const CString& path, CTime last);
    // The file's records into the data files and the caches, each record's
    // values also to the project database with bPostSQL. skipFormat
    // reports a record stored already (record number, time).
    BOOL ParseNStoreDevLogData(const CString& path, CInterogateDevContext& context, BOOL bPostSQL,
                               LPCTSTR skipFormat);
    // Stores a file fetched from the meter and notes whether it is left
    // unstored (the storage would not open or take a sample); TRUE when
    // stored or nothing in it was new.
    BOOL StoreFetchedFile(const CString& path, CInterogateDevContext& context, BOOL bPostSQL, LPCTSTR skipFormat);
    // Whether the last fetched file is still to be stored: the meter's
    // flash was formatted after it, so its records are only there.
    BOOL IsFetchedFileUnstored(const CString& path) const;
    // The interrogation's start: the last stored time of parameter 0
    // (raised to kEarliestLogTime) and the log interval. FALSE when it lies
    // after now.
    BOOL CheckStorageStart(LPCTSTR operation, CInterogateDevContext& context, time_t& start) const;
    // The settling pause of the meter after the channel opened.
    static constexpr DWORD kSettleAfterOpenMs = 2500;
    // The newest record only, into the caches.
    BOOL rdDeviceParmData();
    // The size of the sample record the meter sends: the ADV's carries one
    // byte more.
    static constexpr int kArgonautRecordSize = 38;
    static constexpr int kADVRecordSize = 39;
    int LiveRecordSize() const;

    int m_nModel = kModelArgonaut;
    BOOL m_bPending = FALSE;
    int m_nLastRecord = 0;
    BOOL m_bUnstoredFile = FALSE;
    // The time of the last record whose values all reached the queues: a
    // pending file resumes after it.
    CTime m_lastQueued;
    CString m_strImportPath;
    std::function<CString()> m_ImportPathPrompt;
};

class CSontekADVParmSrc : public CSontekParmSrc {
    DECLARE_SERIAL(CSontekADVParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CSontekADVParmSrc() { m_nModel = kModelADV; }

    void Serialize(CArchive& ar) override;
};

// The SW asks the meter for its options, offers the parameters they give and
// uploads the first file of the meter's directory, read with the ADCM
// reader, whose values are looked up by parameter group. Its inherited
// reads (queue download, newest record, import) read ADCM files too.
class CSontekSWParmSrc : public CSontekParmSrc {
    DECLARE_SERIAL(CSontekSWParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // Tries of one file upload.
    static constexpr int kUploadTries = 3;

    CSontekSWParmSrc() { m_nModel = kModelSW; }

    void Serialize(CArchive& ar) override;

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    CString GetTempDataPath() const override;

    // The NIDs the meter offers with the options of the configuration.
    static void BuildOptionNIDs(const CSontekConfig& config, CDWordArray& nids);
    // Uploads the meter's file to the local path; TRUE when it arrived.
    BOOL UploadLogDataFile(LPCTSTR localPath, LPCTSTR remoteName);

protected:
    const CTimeStampData* RecordValue(CSontekSample& record, int nEntry) override;
    std::unique_ptr<CSontekRecordReader> OpenRecordReader(const CString& path) override;
    // The first file of the meter's directory, as the interrogation
    // fetches it.
    BOOL FetchLog(const CString& path, time_t start, BOOL bStorage) override;

    BOOL ConfigureMeter(int& nLogInterval, int& nAvgInterval) override;
    void BuildOfferedNIDs(CDWordArray& nids) const override;

private:
    // Asks the meter for its options into the configuration.
    BOOL ReadOptions(CSontekConfig& config);
    // Command mode, the directory, the upload, the format and the
    // restart; TRUE when the file arrived.
    BOOL FetchFirstFile(const CString& path);
};
