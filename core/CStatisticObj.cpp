#include "core/CStatisticObj.h"

#include "core/StatisticsConstants.h"
#include "platform/afx/CArchive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kStatisticVersion = 1;

const CTimeStampData kEmptyRecord(CTimeStampData::kNotValid, CTime(0), 0.0);

void MeanAndDeviation(int n, double sum, double sumSquares, double& mean, double& deviation)
{
    if (n <= 1) {
        mean = sum;
        deviation = 0.0;
        return;
    }
    mean = sum / n;
    const double variance = sumSquares / n - mean * mean;
    // Rounding can leave a tiny negative variance for equal values.
    deviation = variance > 0.0 ? std::sqrt(variance) : 0.0;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The integer part modulo 360 with the fraction added back.
double ReduceDegrees(double degrees)
{
    double whole = 0.0;
    const double fraction = std::modf(degrees, &whole);
    return std::fmod(whole, 360.0) + fraction;
}

} // namespace

IMPLEMENT_SERIAL(CStatisticObj, CObject, 1)

CStatisticObj::CStatisticObj()
{
    Reset();
}

void CStatisticObj::Reset()
{
    m_bDirectionMode = FALSE;
    m_tally.count = 0;
    m_tally.sum = m_tally.squares = m_dMean = m_dStdDev = 0.0;
    m_dCosSum = m_dCosSquareSum = m_dCosMean = m_dCosStdDev = 0.0;
    m_dSinSum = m_dSinSquareSum = m_dSinMean = m_dSinStdDev = 0.0;
    m_dMeanDirection = m_dDirectionSpread = 0.0;
    m_tally.lo = m_tally.hi = m_tally.first = m_tally.last = kEmptyRecord;
}

bool CStatisticObj::IsAsNew() const
{
    static const CStatisticObj fresh;
    const double CStatisticObj::*figures[] = {
        &CStatisticObj::m_dMean,          &CStatisticObj::m_dStdDev,         &CStatisticObj::m_dCosSum,
        &CStatisticObj::m_dCosSquareSum,  &CStatisticObj::m_dCosMean,        &CStatisticObj::m_dCosStdDev,
        &CStatisticObj::m_dSinSum,        &CStatisticObj::m_dSinSquareSum,   &CStatisticObj::m_dSinMean,
        &CStatisticObj::m_dSinStdDev,     &CStatisticObj::m_dMeanDirection,  &CStatisticObj::m_dDirectionSpread};
    for (const double CStatisticObj::*figure : figures) {
        if (!SameBits(this->*figure, fresh.*figure))
            return false;
    }
    const CTally& tally = m_tally;
    const CTally& none = fresh.m_tally;
    return m_bDirectionMode == fresh.m_bDirectionMode && tally.count == none.count && SameBits(tally.sum, none.sum) &&
        SameBits(tally.squares, none.squares) && tally.lo.IsIdentical(none.lo) && tally.hi.IsIdentical(none.hi) &&
        tally.first.IsIdentical(none.first) && tally.last.IsIdentical(none.last);
}

void CStatisticObj::AddValue(const CTimeStampData& sample)
{
    if (sample.IsInvalid())
        return;
    m_tally.Add(sample);
    const double v = sample.GetValue();

    if (m_bDirectionMode) {
        const double a = v * kStatPi / 180.0;
        m_dCosSum += std::cos(a);
        m_dCosSquareSum += std::cos(a) * std::cos(a);
        m_dSinSum += std::sin(a);
        m_dSinSquareSum += std::sin(a) * std::sin(a);
    }
}

// The running figures stay in registers over the block rather than going
// through the object at every sample.
void CStatisticObj::AddFiniteValues(const CTimeStampData* samples, int n)
{
    if (m_bDirectionMode) {
        for (int i = 0; i < n; ++i)
            if (std::isfinite(samples[i].GetValue()))
                AddValue(samples[i]);
        return;
    }
    CTally tally = m_tally;
    for (int i = 0; i < n; ++i) {
        const CTimeStampData& sample = samples[i];
        if (!sample.IsInvalid() && std::isfinite(sample.GetValue()))
            tally.Add(sample);
    }
    m_tally = tally;
}

// Beyond the first sample, whose Add sets up whatever the tally did not
// hold yet, rising times leave the earliest sample as it is and make the
// last sample the latest whenever one of them is later than the latest
// before. An extreme that a later sample beat is the first sample equal to
// the new extreme, with the flags of every sample from it on. The pass
// keeps to what every sample needs; the samples that hold an extreme are
// looked for after it.
BOOL CStatisticObj::CTally::AddRising(const CTimeStampData* samples, int n, __time64_t after)
{
    if (n <= 0)
        return n == 0;
    const CTimeStampData& head = samples[0];
    __time64_t previous = head.GetTime().GetTime();
    if (head.IsInvalid() || !std::isfinite(head.GetValue()) || previous <= after)
        return FALSE;
    CTally next = *this;
    next.Add(head);
    double s = next.sum;
    double q = next.squares;
    double loValue = next.lo.GetValue();
    double hiValue = next.hi.GetValue();
    DWORD flags = 0;
    bool bBackward = false;
    for (int i = 1; i < n; ++i) {
        const CTimeStampData& sample = samples[i];
        const double v = sample.GetValue();
        const __time64_t t = sample.GetTime().GetTime();
        flags |= sample.GetStatus();
        bBackward |= t <= previous;
        previous = t;
        s += v;
        q += v * v;
        loValue = v < loValue ? v : loValue;
        hiValue = v > hiValue ? v : hiValue;
    }
    // A value that is no number leaves the sum none either: one test at
    // the end stands for one at every sample.
    if (bBackward || (flags & CTimeStampData::kNotValid) != 0 || !std::isfinite(s))
        return FALSE;
    next.count += n - 1;
    next.sum = s;
    next.squares = q;
    const auto extreme = [&](CTimeStampData& kept, double value) {
        int at = 0;
        if (value != kept.GetValue())
            for (at = 1; samples[at].GetValue() != value; ++at) {
            }
        DWORD since = 0;
        if (flags != 0)
            for (int i = std::max(at, 1); i < n; ++i)
                since |= samples[i].GetStatus();
        if (at > 0)
            kept = samples[at];
        kept.SetStatus(kept.GetStatus() | since);
    };
    extreme(next.lo, loValue);
    extreme(next.hi, hiValue);
    if (samples[n - 1].GetTime() > next.last.GetTime())
        next.last = samples[n - 1];
    *this = next;
    return TRUE;
}

void CStatisticObj::Calculate()
{
    MeanAndDeviation(m_tally.count, m_tally.sum, m_tally.squares, m_dMean, m_dStdDev);
    if (!m_bDirectionMode)
        return;
    MeanAndDeviation(m_tally.count, m_dCosSum, m_dCosSquareSum, m_dCosMean, m_dCosStdDev);
    MeanAndDeviation(m_tally.count, m_dSinSum, m_dSinSquareSum, m_dSinMean, m_dSinStdDev);
    m_dMeanDirection = ReduceDegrees(std::atan2(m_dSinMean, m_dCosMean) * 180.0 / kStatPi);
    m_dDirectionSpread = ReduceDegrees(std::atan2(m_dSinStdDev, m_dCosStdDev) * 180.0 / kStatPi);
}

void CStatisticObj::SetSummary(int count, double sum, double mean, double maxValue, double minValue, double stdDev)
{
    m_tally.count = count;
    m_tally.sum = sum;
    m_tally.squares = 0.0;
    m_dMean = mean;
    m_dStdDev = stdDev;
    m_tally.lo = CTimeStampData(0, CTime(0), minValue);
    m_tally.hi = CTimeStampData(0, CTime(0), maxValue);
    m_tally.first = m_tally.last = kEmptyRecord;
}

void CStatisticObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStatisticVersion << m_tally.count << m_tally.sum << m_tally.squares << m_dMean << m_dStdDev;
    } else {
        int version = 0;
        ar >> version >> m_tally.count >> m_tally.sum >> m_tally.squares >> m_dMean >> m_dStdDev;
    }
    m_tally.lo.Serialize(ar);
    m_tally.hi.Serialize(ar);
}
