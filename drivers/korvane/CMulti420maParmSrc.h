#pragma once
// The source of a multi-channel 4-20 mA set-up on the maker's logger, and
// the Kalesto radar level sensor, which is read the same way through the
// logger's analog channels. Each holds a logger configuration
// (CKorvaneConfig) with its channel list.
//
// Project record of the multi-channel source: the logger family's record,
// a version word (1), the configuration; on loading every parameter gets a
// sample queue. The Kalesto's record puts its own version word (1) first,
// then the multi-channel record.
//
// Their drivers are not part of the program yet: operations that talk to
// the logger refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

class CMulti420maParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(CMulti420maParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CMulti420maParmSrc();
    ~CMulti420maParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "multi-channel 4-20 mA logger set-up"; }
};

class CKalestoParmSrc : public CMulti420maParmSrc {
    DECLARE_SERIAL(CKalestoParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "OTT Kalesto radar level sensor"; }
};
