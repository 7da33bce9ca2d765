#include "core/CStatisticObj.h"

#include "core/StatisticsConstants.h"
#include "platform/afx/CArchive.h"

#include <cmath>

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

void CStatisticObj::AddValue(const CTimeStampData& sample)
{
    if (sample.IsInvalid())
        return;
    const double v = sample.GetValue();
    ++m_nCount;
    m_dSum += v;
    m_dSumSquares += v * v;

    if (m_min.IsInvalid()) {
        m_min = m_max = sample;
    } else {
        if (v < m_min.GetValue())
            m_min = sample;
        if (v > m_max.GetValue())
            m_max = sample;
    }
    m_min.SetStatus(m_min.GetStatus() | sample.GetStatus());
    m_max.SetStatus(m_max.GetStatus() | sample.GetStatus());

    if (m_bDirectionMode) {
        const double a = v * kStatPi / 180.0;
        m_dCosSum += std::cos(a);
        m_dCosSquareSum += std::cos(a) * std::cos(a);
        m_dSinSum += std::sin(a);
        m_dSinSquareSum += std::sin(a) * std::sin(a);
    }

    if (m_first.IsInvalid()) {
        m_first = m_last = sample;
    } else if (sample.GetTime() > m_last.GetTime()) {
        m_last = sample;
    } else if (sample.GetTime() < m_first.GetTime()) {
        m_first = sample;
    }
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
