#pragma once
// The parameter source of the OTT Thalimedes water-level logger: one
// parameter, the water level, in the unit the instrument is set to. Beside
// the OTT base's detection, station-ID check and interrogation it reads and
// writes the instrument's configuration block, reads the log in windows of
// whole days into memory, polls and calibrates the level and imports the
// instrument's exported data files.
//
// Project record: the OTT base's, a version word (1), the configuration.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTThaliConfig.h"
#include "protocols/CCommThali.h"

#include <functional>

class COTTThaliParmSrc : public COTTInstrumentParmSrc<COTTThaliConfig, CCommThali> {
    DECLARE_SERIAL(COTTThaliParmSrc)
public:
    ~COTTThaliParmSrc() override;

    LPCTSTR GetDeviceKind() const override { return "OTT Thalimedes water-level logger"; }

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // The log since the sample time, read in windows of whole days into
    // the log buffer; *pLast is not changed.
    BOOL rdDeviceParmLogData(CTime* pLast, int nArg2, int nContinue, const ScheduledReadArg* pArg) override;
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;
    void refreshValueFromConfig() override;
    BOOL Calibrate(CCalDevContext* pContext) override;
    BOOL AcquireRTData(CTime time, int nArg) override;

    BOOL rdDevConfig() override;
    BOOL rdDevParmList(CDWordArray& nids) override;
    CTime getLastLogTime() override;
    BOOL isStationIDCheckOn() override;
    CString getCfgStationID() override;
    int getLogChannel() override;
    BOOL wrDevStationID(const char* id) override;

    // Reads an exported data file (asked for unless samples of the last
    // one are still pending) as the log read does; *pLast is not changed.
    BOOL importDeviceParmLogData(CTime* pLast, int nArg2, int nContinue, const void* pArg);
    // Asks the user for the exported file; an empty path is a cancel.
    // Nothing is asked until the shell sets it.
    void SetImportPathPrompt(std::function<CString()> prompt) { m_ImportPathPrompt = std::move(prompt); }

private:
    // The common start of the log read and the import: FALSE (and the
    // result in bResult) when there is nothing to read.
    BOOL CheckReadStart(LPCTSTR operation, const CTime& last, CTime& start, BOOL& bResult);
    // One sample of every parameter from the queues into the caches.
    void MoveQueuedSamples();
    // Decodes the log buffer into the queue with the running last time and
    // notes what is pending; TRUE on success (a full queue included).
    BOOL DecodeLogBuffer(CTime& last);
    // Reads the exported file into the queue; the decoder status tells
    // what came of it.
    BOOL ParseImportFile(LPCTSTR path, CTime last);
    // Sends the write block; the status window must be set.
    BOOL WriteBlock(COTTThaliConfig& config);
    BOOL IsPending() const { return m_PendingFlags[0] != 0; }
    void SetPending(BOOL bPending) { m_PendingFlags[0] = bPending ? 1 : 0; }

    CString m_strImportPath;
    std::function<CString()> m_ImportPathPrompt;
};
