#pragma once
// Where an expression alarm reads its samples: the stored samples of one
// parameter of the project, addressed by the data source's index in the
// project's list and the parameter's index in that data source's list (both
// from 0). The project's data provider implements it above the reports it
// reads through; tests plug in their own.

#include "core/CTimeStampData.h"
#include "platform/afx/CTime.h"

class AlarmSampleProvider {
public:
    virtual ~AlarmSampleProvider() = default;

    // Appends the samples of parameter nParm of data source nDataSrc whose
    // times lie from start to end, both included, oldest first, and returns
    // their number; -1 (nothing appended) for a bad index or when they
    // cannot be read. The list owns what is appended.
    virtual int GetRecentSamples(int nDataSrc, int nParm, CTime start, CTime end, CTimeStampDataArray& samples) = 0;
};
