#pragma once
// The source of a KS230 temperature string read through a port of the
// maker's logger. It holds a logger configuration (CKorvaneConfig) with the
// string's sensors and sonar settings; a new source reads its own log (no
// logger attached).
//
// Project record: the logger family's record, a version word (1), the
// configuration. On loading every parameter gets a sample queue.
//
// Its driver is not part of the program yet: operations that talk to the
// logger refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

class CKS230ParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(CKS230ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CKS230ParmSrc();
    ~CKS230ParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "KS230 temperature string"; }
};
