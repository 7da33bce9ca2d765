#pragma once
// The maker's CDOM sensor, read directly over a serial or TCP link: its
// configuration (CKorvaneCDOMConfig) and its source, which keeps the NIDs of
// the sensor's eleven channels and one channel entry per channel (device
// NID, project NID, 1 when the channel is in use). The sensor keeps no log:
// on every sampling time the source reads one line of readings and logs it
// as one sample set.
//
// Configuration record: version 1, the valid flag, the log interval.
// Source record: the base's record, a version word (1), the device NID
// list, the channel list, the configuration. On loading every parameter
// gets a sample queue.

#include "drivers/base/CBaseParmSrc.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CString.h"

#include <memory>
#include <vector>

class CKorvaneCDOMLink;

class CKorvaneCDOMConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CKorvaneCDOMConfig)
public:
    static constexpr int kRecordVersion = 1;

    BOOL IsConfigValid() const override { return m_bValid; }
    void SetConfigValid(BOOL bValid) override { m_bValid = bValid; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_bValid = 0;
    int m_nLogInterval = 10;
};

// One line of the sensor's readings: comma-separated numbers ended by a line
// end. FALSE for a line that never ended, an empty field, a field that is
// not wholly a number, or a number that is not finite as a 32-bit float.
BOOL ParseCDOMValueLine(const CString& line, std::vector<float>& values);

class CKorvaneCDOMParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CKorvaneCDOMParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kChannelCount = 11;

    CKorvaneCDOMParmSrc();
    ~CKorvaneCDOMParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    CCommBase* getComm() override;
    BOOL initializeIODevice() override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override { return TRUE; }
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override;
    int getParmUnitList(CWordArray& units) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // The sensor has no log.
    BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                             const ScheduledReadArg* /*pArg*/) override
    {
        return FALSE;
    }
    // Reads one line and gives each channel in use its sample; logs the set
    // when the context asks. 0 when the line cannot be read or parsed, and
    // when the set could not be stored (the last error says why).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;

    // The sensor's channel NIDs, in the order its line carries them.
    static void GetChannelNIDs(CDWordArray& nids);

    CKorvaneCDOMConfig& GetCDOMConfig() const;
    CMyDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetChannels() { return m_Channels; }

private:
    // One sample per channel in use, stamped with the context's time.
    void MakeSamples(const std::vector<float>& values, const CInterogateDevContext& context,
                     CTimeStampDataArray& samples);

    std::unique_ptr<CKorvaneCDOMLink> m_pComm;
    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_Channels;
};
