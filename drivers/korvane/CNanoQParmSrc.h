#pragma once
// The source of a nano-Q miniature temperature logger (a 1-Wire device): the
// NIDs of the logger's channels, one channel entry per channel (device NID,
// project NID, 1 when the channel is in use) and its configuration
// (CNanoQConfig).
//
// Project record: the base's record, a version word (1), the device NID
// list, the channel list, the configuration. On loading every parameter
// gets a sample queue.
//
// Its driver is not part of the program yet: operations that talk to the
// logger refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"

class CNanoQConfig;

class CNanoQParmSrc : public CDriverPending<CBaseParmSrc> {
    DECLARE_SERIAL(CNanoQParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CNanoQParmSrc();
    ~CNanoQParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "nano-Q miniature temperature logger"; }

    CNanoQConfig& GetNanoQConfig() const;
    CMyDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetChannels() { return m_Channels; }

private:
    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_Channels;
};
