#pragma once
// How a logged sample's value is written to the replication files and the
// database: a sample with the no-data bit as the no-data value, any other as
// its value, printed with the parameter's number of decimals.

#include "core/CTimeStampData.h"
#include "platform/afx/CString.h"

// The value every output file and row carries for "no reading".
constexpr double kNoDataOutputValue = -9999999.0;

double GetOutputValue(const CTimeStampData& sample);

// "%1.*f" of the output value.
CString FormatOutputValue(const CTimeStampData& sample, int nPrecision);
