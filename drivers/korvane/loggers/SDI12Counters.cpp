#include "drivers/korvane/loggers/SDI12Counters.h"

#include "drivers/korvane/loggers/C420maConfig.h"

#include "core/CTimeStampData.h"
#include "model/CParmNID.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kDailyTotalGroup = 46;
constexpr int kIncrementGroup = 45;
constexpr std::array<DWORD, 7> kDailyTotalKinds{9, 10, 15, 17, 21, 22, 27};
constexpr std::array<DWORD, 2> kIncrementKinds{9, 10};

template <size_t N>
bool HasKind(const std::array<DWORD, N>& kinds, DWORD dwKind)
{
    return std::find(kinds.begin(), kinds.end(), dwKind) != kinds.end();
}

bool IsSameLocalDay(CTime a, CTime b)
{
    return a.GetDay() == b.GetDay() && a.GetMonth() == b.GetMonth() && a.GetYear() == b.GetYear();
}

} // namespace

BOOL IsDailyTotalCounter(const C420maConfig& channel, DWORD dwNID, const CTimeStampData& sample)
{
    return sample.IsGood() && GetNIDGroupIndex(dwNID) == kDailyTotalGroup &&
           HasKind(kDailyTotalKinds, channel.m_dwSDI12Kind);
}

BOOL IsIncrementCounter(const C420maConfig& channel, DWORD dwNID, const CTimeStampData& sample)
{
    return sample.IsGood() && GetNIDGroupIndex(dwNID) == kIncrementGroup &&
           HasKind(kIncrementKinds, channel.m_dwSDI12Kind) && channel.m_Scaling.dInHigh != 0.0;
}

void ApplyDailyTotalCounter(C420maConfig& channel, CTimeStampData& sample)
{
    CTimeStampData& lastRaw = channel.m_ValueA;
    CTimeStampData& reference = channel.m_ValueB;
    if (reference.IsNoData()) {
        reference = CTimeStampData(0, sample.GetTime(), 0.0);
        lastRaw = reference;
        return;
    }
    if (!IsSameLocalDay(lastRaw.GetTime(), sample.GetTime()))
        reference = lastRaw;
    lastRaw = sample;
    const double dAmount = sample.GetValue() - reference.GetValue();
    if (dAmount >= 0.0) {
        sample.SetValue(dAmount);
        return;
    }
    reference = sample;
}

void ApplyIncrementCounter(C420maConfig& channel, CTimeStampData& sample)
{
    CTimeStampData& lastRaw = channel.m_ValueA;
    const double dValue = sample.GetValue();
    const bool bRose = !lastRaw.IsNoData() && lastRaw.GetValue() < dValue;
    const double dIncrement = bRose ? dValue - lastRaw.GetValue() : 0.0;
    lastRaw = sample;
    sample.SetValue(dIncrement);
}
