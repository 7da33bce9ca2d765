#pragma once
// The parameter source of the OTT Pluvio rain gauge: one parameter
// (precipitation), the station's K records for its configuration, and the
// logged memory of channel 1 uploaded by date into a raw log file
// (OTTRawLog.h) that is decoded into the data storage (interrogation) or
// into the parameter's sample queue (scheduled read). A scheduled read
// whose queue filled up keeps the raw file pending and reads it again next
// time instead of asking the gauge.
//
// Project record: the OTT base's record, a version word (1) and the
// configuration.

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTStationParmSrc.h"
#include "drivers/instruments/ott/OTTRawLog.h"

class CBaseDataSrc;
class CSampleLogStorage;

class CPluvioParmSrc : public COTTStationParmSrc<CPluvioConfig> {
    DECLARE_SERIAL(CPluvioParmSrc)
public:
    // The gauge logs on channel 1 only.
    static constexpr int kLogChannel = 1;

    LPCTSTR GetDeviceKind() const override { return "OTT Pluvio rain gauge"; }

    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

    // Walks the station's K records up to the K23 that closes them; FALSE
    // without a K23 or at a malformed record.
    BOOL parseStationRecords(const CString& text) override;
    // Decodes the raw log file into the data storage: entries newer than
    // the parameter's newest stored sample are appended. TRUE when the
    // whole file was read and every entry stored.
    BOOL storeRawFile(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, LPCTSTR path,
                      int nIndex);
    BOOL storeDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex, OTTCarryBuffer& carry,
                        CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc);
    // Decodes the raw log file into the parameter's queue, entries newer
    // than last only; a full queue stops it with the last error 11.
    BOOL queueRawFile(LPCTSTR path, CTime last, int nIndex);
    BOOL queueDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex, OTTCarryBuffer& carry);

    CString GetRawFilePath() const;
    BOOL IsPending() const { return m_PendingFlags[0] != 0 ? TRUE : FALSE; }

private:
    // One pass over channel 1 from the newest stored sample to now.
    BOOL InterrogateChannel(CInterogateDevContext& context);
    // The K25 date when it is later than the time.
    CTime RaiseToK25(CTime time) const;
    // The message, acquisition status 7 and FALSE when start is after end.
    BOOL CheckClocks(CTime start, CTime end) const;
    // Deletes the old raw file and uploads channel 1 into it.
    BOOL UploadRawFile(CTime start, CTime end, BOOL bFailOnDelete);

    // Set once the data storage is open for the running interrogation.
    int m_bStorageOpen = 0;
};
