#pragma once
// The fourth value a data source hands to its driver's older scheduled read
// (rdDeviceParmLogData). Most device kinds hand on their data storage; the
// weather station's data source hands on, in its place, the last stored
// sample of the station's time-stamp parameter, so that the driver asks the
// station only for what came after it. A null pointer means "none": no
// storage, or no valid stored time stamp.

class CSampleLogStorage;
class CTimeStampData;

struct ScheduledReadArg {
    CSampleLogStorage* pStorage = nullptr;
    const CTimeStampData* pLastTimeStamp = nullptr;
};
