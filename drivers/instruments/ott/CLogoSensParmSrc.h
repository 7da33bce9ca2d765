#pragma once
// The parameter source of the OTT LogoSens station logger: up to 64
// transmitters (channels), channel i giving parameter i-1. Each channel's
// logged memory is uploaded by date into a raw log file of its own
// (OTTRawLog.h: K records, K60 blocks and runs of hexadecimal digits) and
// decoded into the data storage (interrogation) or the channel's sample
// queue (scheduled read). Each channel has its own pending flag: a
// scheduled read whose queue filled up reads that channel's file again
// next time instead of asking the station.
//
// Project record: the OTT base's record, a version word (1) and the
// configuration.

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/OTTRawLog.h"

class CBaseDataSrc;
class CSampleLogStorage;

class CLogoSensParmSrc : public COTTInstrumentParmSrc<CLogoSensConfig> {
    DECLARE_SERIAL(CLogoSensParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT LogoSens station"; }

    // The chosen list becomes the device list: one parameter per channel.
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL rdDevConfig() override;
    // The station's ID is not written from here: detection reads the
    // records and the list without it, instead of failing at this step.
    BOOL wrDevStationID(const char* /*id*/) override { return TRUE; }
    // One NID of 0 per channel of the K05 record.
    BOOL rdDevParmList(CDWordArray& nids) override;

    // Walks the station's records: the name pair, the channels, K13, the
    // K25/K26 dates, K80, K81 and K85, up to the K23 that closes them.
    BOOL parseStationRecords(const CString& text);

    // Decode channel (nIndex + 1)'s raw log file into the data storage, or
    // into the parameter's queue (entries newer than last only). TRUE when
    // the whole file was read and every entry taken.
    BOOL storeRawFile(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, LPCTSTR path,
                      int nIndex);
    BOOL queueRawFile(LPCTSTR path, CTime last, int nIndex);
    BOOL storeDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex, OTTCarryBuffer& carry,
                        CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc);
    BOOL queueDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex, OTTCarryBuffer& carry);
    BOOL storeHexRecord(const char* pDigits, int nDigits, CTime& last, int nIndex, CSampleLogStorage* pStorage,
                        LPCTSTR projectPath, CBaseDataSrc* pDataSrc);
    BOOL queueHexRecord(const char* pDigits, int nDigits, CTime& last, int nIndex);
    // The diagnostic line of an error entry of parameter nIndex.
    void reportErrorValue(const OTTLogEntry& entry, int nIndex) const;

    BOOL hasPendingChannel() const;
    BOOL IsChannelPending(int nChannel) const { return m_PendingFlags[static_cast<size_t>(nChannel)] != 0; }
    CString GetRawFilePath(int nChannel) const;

private:
    // The storage's or the list's newest time, raised to the station's
    // earliest date; the upload starts a minute after it, or at the K25
    // date when that is later.
    static CTime FloorLastTime(CTime last);
    CTime StartAfter(CTime last) const;
    BOOL CheckClocks(int nChannel, CTime start, CTime end) const;
    // Deletes the channel's old raw file and uploads it anew.
    BOOL UploadChannel(int nChannel, CTime start, CTime end, BOOL bFailOnDelete, BOOL& bDeleteFailed);
    // One channel of the interrogation; bStop when the pass must end.
    BOOL InterrogateChannel(CInterogateDevContext& context, int nChannel, BOOL& bStop);
    // Takes a decoded entry into the storage or the queue.
    BOOL StoreEntry(const OTTLogEntry& entry, CTime& last, int nIndex, CSampleLogStorage* pStorage,
                    LPCTSTR projectPath, CBaseDataSrc* pDataSrc);
    BOOL QueueEntry(const OTTLogEntry& entry, CTime& last, int nIndex);
    // The hex run's result as the walk takes it.
    static BOOL HexResult(EOTTHexResult result);

    // Set once the data storage is open for the running interrogation.
    int m_bStorageOpen = 0;
};
