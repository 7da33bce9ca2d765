#pragma once
// The maker's Hoistrel profiling winch: its configuration (CHoistrelConfig,
// no fields of its own, always valid) and its source, which keeps the NIDs
// of the winch's values and one channel entry per value (device NID,
// project NID, 1 when the value is in use). The winch's values are supplied
// when the device is created; an interrogation uploads its logged records
// into a raw file and stores them.
//
// Configuration record: the version (1) alone. Source record: the base's
// record, a version word (1), the configuration, the device NID list, the
// channel list. On loading every parameter gets a sample queue.
//
// Raw file "~HoistrelData%d.raw" (device id) in the temporary folder:
// blocks, each a head of record count c and data size s (16-bit
// little-endian each) followed by c records of s / c bytes; a record is a
// 32-bit little-endian time (the winch's local wall clock read as UTC) and
// one little-endian 32-bit float per value, in value order.

#include "drivers/base/CBaseParmSrc.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CString.h"

#include <memory>

class CHoistrelLink;
struct CHoistrelParse;

class CHoistrelConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CHoistrelConfig)
public:
    static constexpr int kRecordVersion = 1;

    BOOL IsConfigValid() const override { return TRUE; }
    void Serialize(CArchive& ar) override;
};

class CHoistrelParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CHoistrelParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kBlockHeadSize = 4;

    CHoistrelParmSrc();
    ~CHoistrelParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL openCommChannel() override;
    BOOL openCommChannelTo(int nHop) override;
    BOOL closeCommChannel() override;
    BOOL closeCommChannelTo(int nHop) override;
    BOOL isCommChannelOpen() override;
    CCommBase* getComm() override;
    BOOL initializeIODevice() override;
    BOOL useContextParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override;
    int getParmUnitList(CWordArray& units) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // Uploads the records logged since the newest stored one and stores
    // them. 0 when nothing could be uploaded, and when the records could
    // not be stored (last error 16 or 17); a clean upload with nothing new
    // succeeds with last error 14.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

    // Stores the raw file's records. 1 when the file was read through
    // without a storage failure; 0 when it cannot be opened, the storage
    // would not open (last error 16) or a sample was not stored (17). Bad
    // blocks end the reading with last error 22 (a head whose size is not
    // count times the record size) or 20 (a block cut short), the records
    // before them stay stored; a Stop in the status window ends it with 21.
    BOOL processUploadFile(CInterogateDevContext* pContext, LPCTSTR rawPath);

    CString GetRawFilePath() const;
    // Bytes of one record: the time and one float per device value.
    int GetRecordSize() const;

    CMyDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetChannels() { return m_Channels; }

private:
    BOOL CheckParmLists();
    // The time the upload starts from; FALSE when the clock check stops it.
    BOOL UploadStartTime(const CInterogateDevContext& context, CTime& from);
    BOOL RemoveOldRawFile(const CString& rawPath);
    // The upload attempts; TRUE when a raw file is there to parse.
    BOOL UploadWithRetries(const CString& rawPath, CTime from, BOOL& bCancelled);
    BOOL UserCancelled();

    // ---- parsing
    void ProcessRecord(CHoistrelParse& parse, const BYTE* pRecord);
    BOOL AcceptRecordTime(long nStamp, long nLimit, CTime& recordTime) const;
    BOOL OpenStorageAt(CHoistrelParse& parse, CTime recordTime);
    // Stores channel nChannel's value as parameter nParm's sample, through
    // the steps every logged sample takes (logging window, unit, data
    // translation, disabled mark, data flags, alert, cache, outputs).
    void StoreValue(CHoistrelParse& parse, int nChannel, int nParm, float fValue, CTime recordTime);
    void ReportDuplicate(const CHoistrelParse& parse, CTime recordTime) const;
    void KeepPreviousValues();
    void UpdateMidnightValues(int nParm, const CTimeStampData& sample);

    std::unique_ptr<CHoistrelLink> m_pComm;
    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_Channels;
};
