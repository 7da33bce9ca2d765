#pragma once
// The warm-up settings of the sonde data sources: how long a sonde's
// sensors warm up before a reading and how long its turbidity wiper runs.
// They are stored with the data source and read by the sonde's driver.
//
// Whenever a device's sample interval is set, its warm-up follows the
// interval: an interval below the DefSensorWarmupSec setting (40 s) leaves
// one second less than the interval to warm up and no wipe; a longer one
// takes DefSensorWarmupSec and the DefYSITurbWipeSec wipe (0 s).

#include "platform/afx/AfxTypes.h"

class CArchive;
class CBaseDataSrc;

struct CSondeWarmup {
    static constexpr int kDefaultWarmupSeconds = 40;

    // The wipe setting, then the warm-up time, each 32 bits.
    void Serialize(CArchive& ar);

    int m_nWipe = 0;
    int m_nWarmupSeconds = kDefaultWarmupSeconds;
};

// Sets the data source's warm-up time and wipe setting for the sample
// interval; device kinds without a warm-up ignore them.
void ApplySensorWarmup(CBaseDataSrc& dataSrc, int nSampleSeconds);
