#pragma once
// The base of the OTT instruments' parameter sources: the Nimbus,
// Orphimedes, Pluvio, ASOS Pluvio, LogoSens and Thalimedes. It keeps the
// device's NIDs and their pairings (CDeviceParmMap), the device's OTT link
// and an in-memory log buffer, and supplies the steps every OTT device
// shares: detection with the station ID check, the dated log reads and the
// parser of the OTT log block stream.
//
// Project record: the parameter-source base's record, a version word (1),
// the NID list and the pairings. Each instrument's record adds its version
// word (1) and its configuration; on loading every parameter gets a sample
// queue.

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/ott/OTTLogHeader.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "protocols/CCommOTT.h"

#include <array>
#include <memory>
#include <vector>

class CProgressDisplay;
class CSampleLogStorage;
struct OTTLogWalk;

class COTTParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(COTTParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // The in-memory log buffer: 4 bytes of count and capacity, then data.
    static constexpr int kLogBufferBytes = 32776;
    static constexpr int kPendingFlags = 65;
    // The last error while a log parse is under way; it ends as 0 (samples
    // taken), 14 (none new) or the cause of the failure.
    static constexpr int kErrParseUnderWay = 13;
    // The value of a missing reading.
    static constexpr double kNoReading = -9999999.0;
    // The seconds added to the newest stored sample to start the next read.
    static constexpr int kNextReadGapSec = 60;
    // Windows of one interrogation.
    static constexpr int kMaxLogWindows = 64;

    COTTParmSrc();
    ~COTTParmSrc() override;

    void Serialize(CArchive& ar) override;
    virtual LPCTSTR GetDeviceKind() const { return "OTT instrument"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }
    CCommOTT* GetLink() const { return m_pLink; }
    // The in-memory log read: count (bytes 0-1) and capacity (2-3), both
    // host order, then the data.
    BYTE* GetLogBuffer() { return m_LogBuffer.data(); }

    // ---- the channel and the parameter list, shared by every OTT device
    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    CCommBase* getComm() override { return m_pLink; }
    BOOL initializeIODevice() override;
    // The chosen NIDs pair with the device's NIDs in device order, one
    // cursor over the device list (CDeviceParmMap).
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    BOOL detectDevicePresent() override;
    BOOL useContextParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Reads the configuration and the parameter list, writes the new
    // device's name into the device as its station ID and reads both back.
    BOOL queryDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // Dated log reads, window by window, each parsed into the data files.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // pArg: the CCellPowerWindows of the device's cell schedule.
    BOOL programCellModem(void* pArg) override;

    // The detect action of the device pages: the station ID check (asking
    // the user), then the configuration and the parameter list.
    BOOL DetectDevConfig(CProgressDisplay* pStatusWnd);
    // Compares the device's station ID with the configured one. With bAsk
    // the user is told in a message box and may go on despite a mismatch;
    // without, the text goes to the diagnostic output and a mismatch fails.
    BOOL checkStationID(BOOL bAsk);

    // Walks the log stream in the file into parameter 0's data file,
    // skipping samples not newer than the stored ones.
    BOOL parseLogFile(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, LPCTSTR path);
    // Walks the log stream in a counted buffer into parameter 0's sample
    // queue, skipping samples not after lastTime, which follows the queue.
    BOOL parseLogBuffer(const BYTE* pBuffer, CTime& lastTime);
    // The device entries in use.
    int countUsedParms() const;

    // The start of the first record of the configuration text with the
    // name, when a whole record (12 characters) follows; else -1.
    static int FindKRecord(const CString& text, LPCTSTR name);
    // The "%d" number of nLen characters from nPos; FALSE when there is
    // none.
    static BOOL ScanIntField(const CString& text, int nPos, int nLen, int& nValue);

    // ---- the steps each instrument supplies; the base answers neutrally
    virtual BOOL rdDevConfig() { return FALSE; }
    virtual BOOL rdDevParmList(CDWordArray& /*nids*/) { return FALSE; }
    virtual BOOL rdDevStationID(CString& id);
    // The earliest time the device's logged memory holds; 0: no bound.
    virtual CTime getLastLogTime() { return CTime(); }
    virtual BOOL isStationIDCheckOn() { return TRUE; }
    virtual CString getCfgStationID() { return CString(); }
    virtual int getLogChannel() { return 0; }
    virtual BOOL wrDevStationID(const char* /*id*/) { return FALSE; }

    // Parses the K record of the number at the cursor into the device's
    // station configuration. TRUE for a number it knows, with the cursor
    // moved past the record and nRemain taken down, or the cursor null
    // when the record is malformed (or the device has no station
    // configuration); FALSE for any other number, leaving both alone.
    BOOL parseKRecord(int nRecord, const char*& p, int& nRemain);

    // The text on the diagnostic output and in the log file.
    static void DiagAndLog(LPCTSTR text);

    // Where a log walk stores parameter 0's samples: the storage is opened
    // at the first sample, and only samples newer than the newest stored
    // one are appended.
    struct SampleStoreTarget {
        CSampleLogStorage* pStorage = nullptr;
        LPCTSTR projectPath = nullptr;
        CBaseDataSrc* pDataSrc = nullptr;
        BOOL bStorageOpen = FALSE;
        CTime lastTime;
    };

protected:
    // Appends the sample to parameter 0's data file and cache when it is
    // newer than lastTime; bStored tells whether it was. FALSE when the
    // storage does not open or does not take the sample.
    BOOL StoreParm0Sample(SampleStoreTarget& target, CTimeStampData& sample, BOOL& bStored);

    // One dated log read into the file; the link's F1005 read.
    virtual BOOL readLogWindow(LPCTSTR path, const CTime& start, const CTime& end);
    // The cancel button of the status window.
    BOOL IsUserCancelled() const;
    // Opens the channel; once more after 1.5 s unless the user cancelled.
    // The failure text names the operation.
    BOOL OpenChannelWithRetry(LPCTSTR failureText);
    // The time of parameter 0's newest stored sample, 0 when none.
    static CTime LastStoredTime(const CSampleLogStorage* pStorage);
    // The "last sample ... larger than ..." refusal of a read that would
    // start after now: both outputs, status code 7.
    static void ReportStartAfterNow(LPCTSTR prefix, const CTime& start, const CTime& now);
    // The sample of device entry 0 for the value and time; FALSE when the
    // entry is not in use or the value marks a missing reading.
    BOOL MakeEntry0Sample(double dValue, const CTime& time, CTimeStampData& sample) const;

    // The instrument's part after the base's: its version word and its
    // configuration, then the sample queues when loading.
    void SerializeInstrument(CArchive& ar, CBaseDevConfig& config);

    CDeviceParmMap m_Map;
    // The device's link, owned by the instrument class.
    CCommOTT* m_pLink = nullptr;
    std::vector<BYTE> m_LogBuffer;
    std::array<int, kPendingFlags> m_PendingFlags{};

private:
    // The walk shared by the file and the buffer parse; the sink takes
    // each sample. FALSE when the stream is broken or the sink refused.
    BOOL WalkLogStream(const BYTE* pData, int nCount, OTTLogWalk& walk);
    BOOL StoreLogSample(OTTLogWalk& walk, CTimeStampData& sample);
    BOOL QueueLogSample(OTTLogWalk& walk, CTimeStampData& sample);
    // One window of the interrogation loop; FALSE ends the loop.
    BOOL RunLogWindows(CInterogateDevContext& context, CTime start, const CTime& now);
};

// An OTT source owning a configuration and a link of the given classes.
template <class TConfig, class TLink = CCommOTT>
class COTTInstrumentParmSrc : public COTTParmSrc {
public:
    COTTInstrumentParmSrc() : m_pConfig(std::make_unique<TConfig>()), m_pOwnLink(std::make_unique<TLink>())
    {
        m_pDevConfig = m_pConfig.get();
        m_pLink = m_pOwnLink.get();
    }
    ~COTTInstrumentParmSrc() override
    {
        m_pDevConfig = nullptr;
        m_pLink = nullptr;
    }

    TConfig& GetConfig() const { return *m_pConfig; }
    TLink* GetOwnLink() const { return m_pOwnLink.get(); }
    void Serialize(CArchive& ar) override { SerializeInstrument(ar, *m_pConfig); }

private:
    std::unique_ptr<TConfig> m_pConfig;
    std::unique_ptr<TLink> m_pOwnLink;
};
