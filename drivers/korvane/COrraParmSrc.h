#pragma once
// The sources of the Orra smart sensors: the Orra230 temperature sensor,
// the Orra630 dissolved-oxygen sensor and the Orra830 rain gauge. Each holds
// a logger configuration (CKorvaneConfig) of its own; an Orra230 starts as
// a sensor that reads its own log (no logger attached).
//
// Project record: the logger family's record, a version word (1 for the
// Orra230 and Orra630, 2 for the Orra830), the configuration; an Orra830
// record of version 1 holds no configuration. On loading every parameter
// gets a sample queue, and an Orra630 without a probe count takes one
// probe.
//
// Their drivers are not part of the program yet: operations that talk to
// the sensor refuse (DriverPending.h).

#include "drivers/korvane/DriverPending.h"

class COrra230ParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(COrra230ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    COrra230ParmSrc();
    ~COrra230ParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Orra230 smart temperature sensor"; }
};

class COrra630ParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(COrra630ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    COrra630ParmSrc();
    ~COrra630ParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Orra630 smart dissolved-oxygen sensor"; }
};

class COrra830ParmSrc : public CKorvaneDriverPending {
    DECLARE_SERIAL(COrra830ParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    COrra830ParmSrc();
    ~COrra830ParmSrc() override;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Orra830 smart rain gauge"; }
};
