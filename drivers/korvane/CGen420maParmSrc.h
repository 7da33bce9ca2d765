#pragma once
// The sources of a generic 4-20 mA sensor and a generic millivolt sensor on
// the maker's logger. Each holds a logger configuration (CKorvaneConfig)
// with its channel list.
//
// Project record: the logger family's record, a version word (1), the
// configuration. On loading every parameter gets a sample queue.
//
// Their drivers are not part of the program yet: operations that talk to
// the logger refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

class CGen420maParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(CGen420maParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CGen420maParmSrc();
    ~CGen420maParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "generic 4-20 mA sensor"; }
};

class CGenmVParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(CGenmVParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CGenmVParmSrc();
    ~CGenmVParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "generic millivolt sensor"; }
};
