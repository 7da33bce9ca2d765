#include "core/CStatisticObj.h"

#include "core/StatisticsConstants.h"
#include "platform/afx/CArchive.h"

#include <bit>
#include <cmath>
#include <cstdint>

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
    m_nCount = 0;
    m_dSum = m_dSumSquares = m_dMean = m_dStdDev = 0.0;
    m_dCosSum = m_dCosSquareSum = m_dCosMean = m_dCosStdDev = 0.0;
    m_dSinSum = m_dSinSquareSum = m_dSinMean = m_dSinStdDev = 0.0;
    m_dMeanDirection = m_dDirectionSpread = 0.0;
    m_min = m_max = m_first = m_last = kEmptyRecord;
}

bool CStatisticObj::IsAsNew() const
{
    static const CStatisticObj fresh;
    const double CStatisticObj::*figures[] = {
        &CStatisticObj::m_dSum,           &CStatisticObj::m_dSumSquares,     &CStatisticObj::m_dMean,
        &CStatisticObj::m_dStdDev,        &CStatisticObj::m_dCosSum,         &CStatisticObj::m_dCosSquareSum,
        &CStatisticObj::m_dCosMean,       &CStatisticObj::m_dCosStdDev,      &CStatisticObj::m_dSinSum,
        &CStatisticObj::m_dSinSquareSum,  &CStatisticObj::m_dSinMean,        &CStatisticObj::m_dSinStdDev,
        &CStatisticObj::m_dMeanDirection, &CStatisticObj::m_dDirectionSpread};
    for (const double CStatisticObj::*figure : figures) {
        if (!SameBits(this->*figure, fresh.*figure))
            return false;
    }
    return m_bDirectionMode == fresh.m_bDirectionMode && m_nCount == fresh.m_nCount && m_min.IsIdentical(fresh.m_min) &&
        m_max.IsIdentical(fresh.m_max) && m_first.IsIdentical(fresh.m_first) && m_last.IsIdentical(fresh.m_last);
}

// Everything but the directions, for a sample that counts, on the figures
// the references name: the object's own, or copies a block is added to.
struct CStatisticObj::CRunning {
    int& count;
    double& sum;
    double& squares;
    CTimeStampData& lo;
    CTimeStampData& hi;
    CTimeStampData& first;
    CTimeStampData& last;

    void Add(const CTimeStampData& sample)
    {
        const double v = sample.GetValue();
        ++count;
        sum += v;
        squares += v * v;

        if (lo.IsInvalid()) {
            lo = hi = sample;
        } else {
            if (v < lo.GetValue())
                lo = sample;
            if (v > hi.GetValue())
                hi = sample;
        }
        lo.SetStatus(lo.GetStatus() | sample.GetStatus());
        hi.SetStatus(hi.GetStatus() | sample.GetStatus());

        if (first.IsInvalid()) {
            first = last = sample;
        } else if (sample.GetTime() > last.GetTime()) {
            last = sample;
        } else if (sample.GetTime() < first.GetTime()) {
            first = sample;
        }
    }
};

void CStatisticObj::AddValue(const CTimeStampData& sample)
{
    if (sample.IsInvalid())
        return;
    CRunning{m_nCount, m_dSum, m_dSumSquares, m_min, m_max, m_first, m_last}.Add(sample);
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
    int count = m_nCount;
    double sum = m_dSum;
    double squares = m_dSumSquares;
    CTimeStampData lo = m_min, hi = m_max, first = m_first, last = m_last;
    CRunning running{count, sum, squares, lo, hi, first, last};
    for (int i = 0; i < n; ++i) {
        const CTimeStampData& sample = samples[i];
        if (!sample.IsInvalid() && std::isfinite(sample.GetValue()))
            running.Add(sample);
    }
    m_nCount = count;
    m_dSum = sum;
    m_dSumSquares = squares;
    m_min = lo;
    m_max = hi;
    m_first = first;
    m_last = last;
}

void CStatisticObj::Calculate()
{
    MeanAndDeviation(m_nCount, m_dSum, m_dSumSquares, m_dMean, m_dStdDev);
    if (!m_bDirectionMode)
        return;
    MeanAndDeviation(m_nCount, m_dCosSum, m_dCosSquareSum, m_dCosMean, m_dCosStdDev);
    MeanAndDeviation(m_nCount, m_dSinSum, m_dSinSquareSum, m_dSinMean, m_dSinStdDev);
    m_dMeanDirection = ReduceDegrees(std::atan2(m_dSinMean, m_dCosMean) * 180.0 / kStatPi);
    m_dDirectionSpread = ReduceDegrees(std::atan2(m_dSinStdDev, m_dCosStdDev) * 180.0 / kStatPi);
}

void CStatisticObj::SetSummary(int count, double sum, double mean, double maxValue, double minValue, double stdDev)
{
    m_nCount = count;
    m_dSum = sum;
    m_dSumSquares = 0.0;
    m_dMean = mean;
    m_dStdDev = stdDev;
    m_min = CTimeStampData(0, CTime(0), minValue);
    m_max = CTimeStampData(0, CTime(0), maxValue);
    m_first = m_last = kEmptyRecord;
}

void CStatisticObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStatisticVersion << m_nCount << m_dSum << m_dSumSquares << m_dMean << m_dStdDev;
    } else {
        int version = 0;
        ar >> version >> m_nCount >> m_dSum >> m_dSumSquares >> m_dMean >> m_dStdDev;
    }
    m_min.Serialize(ar);
    m_max.Serialize(ar);
}
