#pragma once
// The source of several 4-20 mA sensors on the analog inputs of a Pelk
// 7400 logger, and the Kalesto radar level sensor, which is read the same
// way (CLoggerAnalogParmSrc.h). Both banks of the logger's inputs are read
// and every channel is scaled on the PC with the 4-20 mA formula; uploaded
// values can be clipped to the channel's range (ClipLo420maReading,
// ClipHi420maReading) and are marked deleted outside the data source's
// filter window. The configuration write also resets the rain counter, and
// programming sets the logger clock only when AutoSyncPelkClock is on.
//
// Project record of the multi-channel source: the logger family's record,
// a version word (1), the configuration; on loading every parameter gets a
// sample queue. The Kalesto's record puts its own version word (1) first,
// then the multi-channel record.

#include "drivers/korvane/loggers/CLoggerAnalogParmSrc.h"

class CMulti420maParmSrc : public CLoggerAnalogParmSrc {
    DECLARE_SERIAL(CMulti420maParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;

    BOOL rdDeviceParmValues(CDWordArray& values) override;
    // Asks for the reading and opens the channel; no calibration step
    // follows, and the result is 0.
    BOOL Calibrate(CCalDevContext* pContext) override;

protected:
    const CAnalogDriverProfile& Profile() const override;
};

class CKalestoParmSrc : public CMulti420maParmSrc {
    DECLARE_SERIAL(CKalestoParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
};
