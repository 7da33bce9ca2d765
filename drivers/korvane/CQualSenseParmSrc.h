#pragma once
// The source of a QualSense water-quality sensor and its configuration
// (CQualSenseConfig).
//
// Project record: the base's record, a version word (1), the
// configuration. On loading every parameter gets a sample queue.
//
// Its driver is not part of the program yet: operations that talk to the
// sensor refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

class CQualSenseConfig;

class CQualSenseParmSrc : public CDriverPending<CBaseParmSrc> {
    DECLARE_SERIAL(CQualSenseParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CQualSenseParmSrc();
    ~CQualSenseParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "QualSense sensor"; }

    CQualSenseConfig& GetQualSenseConfig() const;
};
