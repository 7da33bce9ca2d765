#pragma once
// The sources of the Handar 3P and 555 data loggers. Each owns its link
// (CCommHandar) and keeps the logger's NIDs with their pairings
// (CDeviceParmMap); neither asks the logger for its parameters: the list
// chosen for the device is the logger's. The 3P also keeps its
// configuration (CHandar3PConfig: the logger's password, the character that
// asks it to repeat a line, and whether it keeps GMT).
//
// The 3P keeps each parameter in a numbered store of the logger: the store
// is uploaded for a time window into "~Handar3P<id>-<n>.raw" (a header line
// with "Interval=hh:mm:ss", then data lines "m/d/yy h:m:s v0 v1 .. cs"
// whose k-th value lies k intervals after the line's time) and parsed into
// the parameter's sample queue. The 555 dumps its whole buffer into
// "~Handar555Data<id>.txt" (lines "m/d/y h:m:s v1 v2 .." with one value
// per parameter), which is sorted by time and pushed into the queues. A
// queue that fills leaves the source pending: the next read, asked to
// resume only, parses the same file again without the logger. Files are in
// the temporary folder.
//
// The data source's scheduled read (rdDeviceParmLogData) fills the queues;
// the document's interrogation (interrogateDevData) runs the same read
// after the newest stored samples and stores what the queues took.
//
// CHandar3PConfig record, version 2: version, password, repeat prompt,
// (from 2) the GMT flag. The password is kept in the project file as it
// always was, for the files to stay readable; it is never written to any
// output.
//
// Source records, version 1: the base's record, the version, (3P) the
// configuration, the NID list, the pairings. On loading every parameter
// gets a sample queue.

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/base/CBaseParmSrc.h"

#include "comm/CCommHandar.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CString.h"

#include <memory>
#include <vector>

class CHandar3PConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CHandar3PConfig)
public:
    static constexpr int kRecordVersion = 2;

    BOOL IsConfigValid() const override { return TRUE; }
    void Serialize(CArchive& ar) override;

    CString m_strPassword;
    CString m_strRepeatPrompt = "?";
    int m_bGMTTime = 0;
};

// What both Handar sources share: the link, the parameter map, the channel,
// the parameter list and the interrogation into storage.
class CHandarParmSrc : public CBaseParmSrc {
public:
    // Every parameter's sample queue holds a day of minute samples and one.
    static constexpr int kLogQueueCapacity = 1441;
    // Error code of a raw file whose content does not parse.
    static constexpr int kErrBadFileContent = 13;
    // The next read starts this long after the last sample.
    static constexpr int kNextReadGapSec = 60;
    // The pause before the one retry of a channel that would not open, and
    // before the 555 is asked for its buffer.
    static constexpr DWORD kOpenRetryPauseMs = 1500;
    // The logger's value of a reading it does not have.
    static constexpr double kNoReading = -9999999.0;

    CHandarParmSrc();
    ~CHandarParmSrc() override;

    CCommHandar* GetLink() const { return m_pLink.get(); }
    CDeviceParmMap& GetParmMap() { return m_Map; }

    BOOL openCommChannel() override { return doOpenCommChannel(m_pLink.get()); }
    BOOL closeCommChannel() override { return doCloseCommChannel(m_pLink.get()); }
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // The scheduled read after the newest stored sample of every parameter,
    // its queues emptied into the data files (again while it is pending).
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

    // The 16-bit device id as the temporary files carry it.
    int FileDeviceID() const { return static_cast<int>(GetDeviceID() & 0xFFFF); }

protected:
    // Gives the link the source's port settings; without a link the text
    // goes to the debug message box and the result is FALSE.
    BOOL InitializeLink(LPCTSTR nullPortText);
    // The read into the queues after the last-sample times (one per
    // parameter, moved on as samples are queued); bResumeOnly: only a
    // pending file is parsed again.
    virtual BOOL ReadToQueues(std::vector<CTime>& last, BOOL bResumeOnly) = 0;
    virtual BOOL IsPending() const = 0;
    // Pushes a new sample of the value at the time onto queue nQueue; a
    // reading of kNoReading is marked as no data. FALSE when the queue is
    // missing or full.
    BOOL PushSample(int nQueue, CTime time, double dValue, BOOL bNoData);
    // Writes the text to the diagnostic output and the log file.
    static void DiagAndLog(LPCTSTR text);
    // The application's date-time format of messages.
    static CString DisplayTime(const CTime& time);

    CDeviceParmMap m_Map;

private:
    // Every queued sample into the data files and the caches; TRUE when one
    // was new to the storage.
    BOOL StoreQueuedSamples(CInterogateDevContext& context, std::vector<CTime>& lastStored);

    std::unique_ptr<CCommHandar> m_pLink;
};

class CHandar3PParmSrc : public CHandarParmSrc {
    DECLARE_SERIAL(CHandar3PParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // One pending flag per store.
    static constexpr int kMaxParms = 32;

    CHandar3PParmSrc();
    ~CHandar3PParmSrc() override;

    void Serialize(CArchive& ar) override;

    CHandar3PConfig& GetConfig() const { return *m_pConfig; }

    // The base's open, then the login; a failed login closes the channel.
    BOOL openCommChannel() override;
    // pFrom: the last-sample time of each parameter, moved on in place;
    // nArg3: resume only.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL initializeIODevice() override { return InitializeLink("CHandar3PParmSrc::initializeIODevice() - NULL PORT."); }

    // The raw file of parameter nParm (from 1).
    CString GetRawFilePath(int nParm) const;
    // Parses a raw file into queue nQueue, samples after *pLast only; *pLast
    // moves on to the last one queued. The error code says why it failed.
    BOOL parseLogData(LPCTSTR path, CTime* pLast, int nQueue);
    BOOL IsParmPending(int nParm) const { return nParm >= 1 && nParm <= kMaxParms && m_bPending[nParm - 1]; }
    // The earliest start of an upload: "Handar3PBegOfTime" at midnight.
    static CTime EarliestStart(LPCTSTR begOfTime);

protected:
    BOOL ReadToQueues(std::vector<CTime>& last, BOOL bResumeOnly) override;
    BOOL IsPending() const override;

private:
    // Opens the channel, once more after a pause; FALSE with the log line.
    BOOL OpenChannelForRead();
    // The store's file, uploaded afresh over the open channel when bUpload;
    // FALSE when no file is there afterwards.
    BOOL PrepareRawFile(int nParm, const CTime& start, char retryChar, BOOL bUpload);
    // One data line of a raw file into the queue (*pLast moves on).
    BOOL ParseDataLine(const CString& line, int nInterval, CTime* pLast, int nQueue, int& nPushed);

    std::unique_ptr<CHandar3PConfig> m_pConfig;
    int m_bPending[kMaxParms] = {};
};

// One record of the 555's buffer: its time and one value per parameter,
// each marked whether the line carried it.
struct SHandarBufferRecord {
    CTime time;
    std::vector<double> values;
    std::vector<bool> present;
};

class CHandar555ParmSrc : public CHandarParmSrc {
    DECLARE_SERIAL(CHandar555ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CHandar555ParmSrc();

    void Serialize(CArchive& ar) override;

    // pFrom: the last-sample time, moved on in place; nArg3: resume only.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL initializeIODevice() override { return InitializeLink("CHandar555ParmSrc::initializeIODevice() - NULL PORT."); }

    CString GetBufferFilePath() const;
    BOOL IsBufferPending() const { return m_bPending; }
    int GetResumeIndex() const { return m_nResumeIndex; }

    // One buffer line as a record of nValues values; FALSE for a line whose
    // date or time does not pass or whose number does not read.
    static BOOL ParseBufferLine(LPCTSTR line, int nValues, SHandarBufferRecord& record);

protected:
    BOOL ReadToQueues(std::vector<CTime>& last, BOOL bResumeOnly) override;
    BOOL IsPending() const override { return m_bPending; }

private:
    // The buffer's records sorted by time; FALSE when the file does not open.
    BOOL ReadBufferFile(std::vector<SHandarBufferRecord>& records) const;
    // Uploads the buffer with the redial attempts; FALSE when none worked.
    BOOL UploadBuffer();
    // Pushes the records from the resume index on after *pLast.
    BOOL PushRecords(const std::vector<SHandarBufferRecord>& records, CTime* pLast);
    // The queue read of the buffer (steps before the final dequeue).
    BOOL ReadBufferToQueues(CTime* pLast, BOOL bResumeOnly);

    int m_bPending = 0;
    int m_nResumeIndex = 0;
};
