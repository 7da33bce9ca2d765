#pragma once
// Builds parameter caches from lists of sample times and reads their rings
// back slot by slot.

#include "drivers/base/sampledb/CParmData.h"

#include "core/CTimeStampData.h"
#include "platform/afx/CTime.h"

#include <vector>

namespace parmdatatest {

// Slot contents as the tests spell them: a sample's time, or kFresh for a
// slot that never held a sample (status 1, time 0, value 0.0).
constexpr long kFresh = -1;

// Each appended sample's value is its time divided by 10.
inline void AppendTimes(CParmData& data, const std::vector<long>& times)
{
    for (long t : times)
        data.AppendValue(CTime(t), t / 10.0, FALSE);
}

inline bool IsFreshSlot(const CTimeStampData& s)
{
    return s.GetStatus() == CTimeStampData::kNotValid && s.GetTime().GetTime() == 0 && s.GetValue() == 0.0;
}

// The slots that hold something: all of them once the ring is full, else
// those before the write index.
inline std::vector<long> FilledSlots(const CParmData& data)
{
    const int n = data.IsRingFull() ? data.GetRingSize() : data.GetWriteIndex();
    std::vector<long> out;
    for (int i = 0; i < n; ++i) {
        const CTimeStampData s = data.GetSample(i);
        out.push_back(IsFreshSlot(s) ? kFresh : static_cast<long>(s.GetTime().GetTime()));
    }
    return out;
}

inline bool IsEmptySample(const CTimeStampData& s)
{
    return s.GetStatus() == 0 && s.GetTime().GetTime() == 0 && s.GetValue() == -1.0;
}

inline CTimeStampData Sample(long time, double value, DWORD status = 0)
{
    return CTimeStampData(status, CTime(time), value);
}

} // namespace parmdatatest
