#pragma once
// What log polling and the value-size rules need to know of a logger's
// configuration. The logger configuration itself belongs to the drivers,
// which sit above this library: they fill one of these from it before
// polling.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// One logger channel as the size rules see it.
struct CLoggerChannelLayout {
    int nAdType = 0;
    int nSubType = 0;
    // Parameter NIDs in logging order.
    std::vector<DWORD> parmNIDs;
    // The channel's first and second real settings: the resolution (a
    // packed node string's group count) and the first constant (a current
    // profiler's cell count) of its program record.
    double fFirstSetting = 0.0;
    double fSecondSetting = 0.0;
};

struct CLoggerLogLayout {
    // Major x 100 + minor.
    WORD nFirmware = 0;
    std::vector<CLoggerChannelLayout> channels;
    // Seconds between logged records.
    int nLogIntervalSec = 0;
    // Project whose folder receives the satellite message files.
    CString strProjectName;

    // A channel of type 23 or 24 (wave or tide gauge).
    bool HasWaveGauge() const;
    // A channel of type 11 that logs the RDI Workhorse parameter.
    bool HasRDIWorkhorse() const;
};
