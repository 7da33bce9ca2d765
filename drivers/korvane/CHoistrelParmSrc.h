#pragma once
// The maker's Hoistrel profiling winch: its configuration (CHoistrelConfig,
// no fields of its own, always valid) and its source, which keeps the NIDs
// of the winch's values and one channel entry per value (device NID,
// project NID, 1 when the value is in use).
//
// Configuration record: the version (1) alone. Source record: the base's
// record, a version word (1), the configuration, the device NID list, the
// channel list. On loading every parameter gets a sample queue.
//
// The winch's driver is not part of the program yet: operations that talk
// to it refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"

class CHoistrelConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CHoistrelConfig)
public:
    static constexpr int kRecordVersion = 1;

    BOOL IsConfigValid() const override { return TRUE; }
    void Serialize(CArchive& ar) override;
};

class CHoistrelParmSrc : public CDriverPending<CBaseParmSrc> {
    DECLARE_SERIAL(CHoistrelParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CHoistrelParmSrc();
    ~CHoistrelParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Hoistrel profiling winch"; }

    CMyDWordArray& GetDevNIDList() { return m_DevNIDs; }
    CKVParmPtrArray& GetChannels() { return m_Channels; }

private:
    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_Channels;
};
