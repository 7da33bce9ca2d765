#pragma once
// The maker's CDOM sensor, read directly over a serial or TCP link: its
// configuration (CKorvaneCDOMConfig) and its source, which keeps the NIDs of
// the sensor's eleven channels and one channel entry per channel (device
// NID, project NID, 1 when the channel is in use).
//
// Configuration record: version 1, the valid flag, the log interval.
// Source record: the base's record, a version word (1), the device NID
// list, the channel list, the configuration. On loading every parameter
// gets a sample queue.
//
// The sensor's driver is not part of the program yet: operations that talk
// to it refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"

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

class CKorvaneCDOMParmSrc : public CDriverPending<CBaseParmSrc> {
    DECLARE_SERIAL(CKorvaneCDOMParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CKorvaneCDOMParmSrc();
    ~CKorvaneCDOMParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "CDOM sensor"; }

    CKorvaneCDOMConfig& GetCDOMConfig() const;
    CMyDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetChannels() { return m_Channels; }

private:
    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_Channels;
};
