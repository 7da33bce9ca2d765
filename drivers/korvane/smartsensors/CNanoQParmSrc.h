#pragma once
// The source of a nano-Q miniature temperature logger (a 1-Wire device): the
// NIDs of the logger's channels (temperature, and humidity on the humidity
// model), one channel entry per channel (device NID, project NID, 1 when the
// channel is in use) and its configuration (CNanoQConfig). Detection reads
// the logger's status, or its ROM id when it starts a new mission; an
// interrogation downloads the mission and stores the samples not stored
// yet. A logger whose ROM id differs from the configuration's is never
// read, so a swapped logger cannot add its data to the wrong device.
//
// Project record: the base's record, a version word (1), the device NID
// list, the channel list, the configuration. On loading every parameter
// gets a sample queue.

#include "drivers/base/CBaseParmSrc.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>
#include <vector>

class CNanoQConfig;
class CNanoQLink;

class CNanoQParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CNanoQParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kTempGroup = 3;
    static constexpr int kHumidityGroup = 40;

    CNanoQParmSrc();
    ~CNanoQParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    CCommBase* getComm() override;
    BOOL initializeIODevice() override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override;
    int getParmUnitList(CWordArray& units) override;
    BOOL addParmToExistingDataSrc(DWORD dwNID, int nPosition) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // Downloads the mission and stores its new samples. 0 when the logger
    // cannot be read or is not this device's, when the mission holds no
    // data (last error 14), and when samples could not be stored (16, 17).
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // The nano-Q cannot be polled.
    BOOL PollNLogDevData(CInterogateDevContext* /*pContext*/) override { return FALSE; }

    // Starts a new mission with the configuration, once more after a
    // failure.
    BOOL deployDevice(CNanoQConfig& config);

    CNanoQConfig& GetNanoQConfig() const;
    CMyDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetChannels() { return m_Channels; }

private:
    BOOL DetectOnLogger(CNanoQConfig& working, CDWordArray& nids);
    BOOL ReadStatusInto(CNanoQConfig& working);
    BOOL ReadMatchingLogger();
    BOOL DownloadMission(std::vector<float>& buffer, int& nTemp, int& nHumidity);
    // Stores one channel's mission samples, which start at first and follow
    // each other by the log interval. FALSE when the channel is missing or
    // a sample could not be stored.
    BOOL StoreChannelSamples(CInterogateDevContext& context, const float* pSamples, int nCount, int nGroup,
                             LPCTSTR name, CTime first, long& nStored);

    std::unique_ptr<CNanoQLink> m_pComm;
    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_Channels;
};
