#pragma once
// The counters of the SDI-12 weather and rain sensors. Such a sensor logs
// its precipitation as a running total; the program stores the amount of
// the day instead (a daily-total counter) or the rise since the last record
// (an increment counter). The state lives in the channel's value records:
// record A is the last raw counter sample, record B the reference sample
// from which the day's amount is counted. Both start marked no data and
// are kept in the project, so a count goes on across interrogations.

#include "platform/afx/AfxTypes.h"

class C420maConfig;
class CTimeStampData;

// A good sample of a NID of group 46 on SDI-12 sensor kinds 9, 10, 15, 17,
// 21, 22 or 27.
BOOL IsDailyTotalCounter(const C420maConfig& channel, DWORD dwNID, const CTimeStampData& sample);
// A good sample of a NID of group 45 on kinds 9 or 10, on a channel whose
// input high value is not 0.
BOOL IsIncrementCounter(const C420maConfig& channel, DWORD dwNID, const CTimeStampData& sample);

// The sample's value becomes the amount since the reference. The first use
// makes a reference of 0 at the sample's time; a new local day starts
// counting from the previous day's last raw reading; a total that fell (the
// sensor's counter restarted) becomes the new reference and keeps its raw
// value.
void ApplyDailyTotalCounter(C420maConfig& channel, CTimeStampData& sample);
// The sample's value becomes its rise over the last raw sample (0 when
// there is none or the total did not rise); the sample becomes the last
// raw sample.
void ApplyIncrementCounter(C420maConfig& channel, CTimeStampData& sample);
