#include "services/CWaveStats.h"

#include "services/WaveFFT.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <numbers>

namespace {

// Readings at or beyond these bounds are not depths.
constexpr double kValidReadingLimit = 1000.0;
// What an invalid reading is held as while the load runs; anything at or
// below kInvalidThreshold counts as invalid.
constexpr double kInvalidReading = -99999.0;
constexpr double kInvalidThreshold = -99998.0;
// A record with this share of invalid readings or more is rejected.
constexpr double kMaxInvalidShare = 0.25;
// The peak is searched above this share of the bins, away from the slow
// drift that the trend removal leaves.
constexpr double kPeakSearchShare = 0.05;
// The spectrum is integrated up to this multiple of the band's upper edge.
constexpr double kIntegrationBandFactor = 1.5;
constexpr double kGravity = 9.81;

// Hunt's coefficients of the dispersion relation's approximation, d1..d6.
constexpr double kHuntCoefficients[] = {0.6, 0.35, 0.1608465608, 0.0632098765, 0.0217540484, 0.0065407983};

BOOL IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

BOOL IsValidReading(double dReading)
{
    return dReading > -kValidReadingLimit && dReading < kValidReadingLimit;
}

BOOL IsHeldInvalid(double dValue)
{
    return dValue <= kInvalidThreshold;
}

// Zeroed storage for n values, or null when there is no memory.
template <class T>
std::unique_ptr<T[]> AllocateZeroed(int n)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(n)]());
}

BOOL Refuse(const char* reason)
{
    GetDebugObj().DiagPrintf("Wave statistics not computed: %s.\r\n", reason);
    return FALSE;
}

} // namespace

CWaveTuning CWaveTuning::FromProfile(const CAppProfile& profile)
{
    CWaveTuning tuning;
    tuning.dMinSignificantFrequency = profile.m_fMinSignificantFrequency;
    tuning.dMaxSignificantFrequency = profile.m_fMaxSignificantFrequency;
    tuning.dCConstant = profile.m_fCConstant;
    tuning.dMinAttenuationFactor = profile.m_fMinAttenuationFactor;
    tuning.dSensorHeightFromBottom = profile.m_fSensorHeightFromBottom;
    return tuning;
}

CWaveStats::CWaveStats(int n) : CWaveStats(n, CWaveTuning::FromProfile(GetAppProfile())) {}

CWaveStats::CWaveStats(int n, const CWaveTuning& tuning) : m_tuning(tuning), m_n(n) {}

CWaveStats::~CWaveStats() = default;

BOOL CWaveStats::LoadSamples(const double* pReadings, double dSampleRate)
{
    m_bLoaded = FALSE;
    m_bRejected = FALSE;
    if (m_n < 1)
        return TRUE;
    if (!IsPowerOfTwo(m_n))
        return Refuse("the number of readings is not a power of two");
    if (pReadings == nullptr)
        return Refuse("no readings");
    if (!std::isfinite(dSampleRate) || dSampleRate <= 0.0)
        return Refuse("the sample rate is not a positive number");

    m_pSamples = AllocateZeroed<double>(m_n);
    if (!m_pSamples)
        return Refuse("out of memory");
    const int nInvalid = CopyValidReadings(pReadings);
    if (static_cast<double>(nInvalid) / m_n >= kMaxInvalidShare) {
        m_bRejected = TRUE;
        GetDebugObj().DiagPrintf("Wave record rejected: %d of its %d readings are invalid.\r\n", nInvalid, m_n);
        return FALSE;
    }
    m_pTimeSeries = AllocateZeroed<CWaveComplex>(m_n);
    m_pSpectrum = AllocateZeroed<CWaveComplex>(m_n);
    if (!m_pTimeSeries || !m_pSpectrum)
        return Refuse("out of memory");

    FillGaps();
    for (int i = 0; i < m_n; ++i)
        m_pTimeSeries[i].SetReal(m_pSamples[i]);
    m_dSampleRate = dSampleRate;
    m_bLoaded = TRUE;
    return TRUE;
}

int CWaveStats::CopyValidReadings(const double* pReadings)
{
    int nInvalid = 0;
    for (int i = 0; i < m_n; ++i) {
        if (IsValidReading(pReadings[i])) {
            m_pSamples[i] = pReadings[i];
        } else {
            m_pSamples[i] = kInvalidReading;
            ++nInvalid;
        }
    }
    return nInvalid;
}

// The record holds at least one valid reading here (fewer than a quarter
// are invalid), so every search below finds one.
void CWaveStats::FillGaps()
{
    double* samples = m_pSamples.get();
    const int nLast = m_n - 1;
    if (IsHeldInvalid(samples[0])) {
        int i = 0;
        while (IsHeldInvalid(samples[i]))
            ++i;
        samples[0] = samples[i];
    }
    if (IsHeldInvalid(samples[nLast])) {
        int i = nLast;
        while (IsHeldInvalid(samples[i]))
            --i;
        samples[nLast] = samples[i];
    }
    for (int i = 1; i < nLast; ++i) {
        if (!IsHeldInvalid(samples[i]))
            continue;
        int next = i;
        while (IsHeldInvalid(samples[next]))
            ++next;
        samples[i] = (samples[next] + samples[i - 1]) / 2.0;
    }
}

double CWaveStats::BinFrequency(int i) const
{
    return i * m_dSampleRate / m_n;
}

BOOL CWaveStats::CalcSpectralStats(double& dHm0, double& dTp)
{
    if (!m_bLoaded || m_n == 0 || m_bRejected)
        return Refuse("no record is loaded");
    // One reading has no trend to remove and no spectrum.
    if (m_n < 2)
        return Refuse("a single reading has no spectrum");
    const double dDepth = MeanOfSamples();
    if (!(dDepth > 0.0))
        return Refuse("the mean reading is no water depth above 0");

    DetrendComplexReal();
    wavefft::FFTForwardCopy(m_pTimeSeries.get(), m_pSpectrum.get(), m_n);
    const int nBins = m_n / 2;
    for (int i = 0; i < nBins; ++i) {
        m_pSpectrum[i].re /= nBins;
        m_pSpectrum[i].im /= nBins;
    }

    std::unique_ptr<double[]> amplitudes = AllocateZeroed<double>(nBins);
    std::unique_ptr<double[]> waveNumbers = AllocateZeroed<double>(nBins);
    std::unique_ptr<double[]> response = AllocateZeroed<double>(nBins);
    std::unique_ptr<double[]> surface = AllocateZeroed<double>(nBins);
    if (!amplitudes || !waveNumbers || !response || !surface)
        return Refuse("out of memory");
    for (int i = 0; i < nBins; ++i)
        amplitudes[i] = std::hypot(m_pSpectrum[i].re, m_pSpectrum[i].im);

    // With no bin above the search threshold there is no period to give:
    // 1 / (-1 * fs / n) would be a negative "period".
    const int nPeak = FindPeakBin(amplitudes.get());
    if (nPeak < 1)
        return Refuse("the record is too short for a spectral peak");

    CalcWaveNumbers(dDepth, waveNumbers.get());
    CalcPressureResponse(dDepth, waveNumbers.get(), response.get());
    CalcSurfaceSpectrum(amplitudes.get(), response.get(), surface.get());
    const double dMoment0 = CalcSpectralMoment0(surface.get());

    const double dHeight = 4.0 * std::sqrt(dMoment0);
    const double dPeriod = 1.0 / BinFrequency(nPeak);
    if (!std::isfinite(dHeight) || !std::isfinite(dPeriod))
        return Refuse("the spectrum does not give finite statistics");
    dHm0 = dHeight;
    dTp = dPeriod;
    return TRUE;
}

double CWaveStats::MeanOfSamples() const
{
    double dSum = 0.0;
    for (int i = 0; i < m_n; ++i)
        dSum += m_pSamples[i];
    return dSum / m_n;
}

// Least-squares line over centred indices, so that slope and level are
// independent sums.
void CWaveStats::DetrendComplexReal()
{
    const double dCentre = (m_n - 1) / 2.0;
    double dSumTX = 0.0;
    double dSumTT = 0.0;
    double dSumX = 0.0;
    for (int j = 0; j < m_n; ++j) {
        const double t = j - dCentre;
        dSumTX += t * m_pTimeSeries[j].re;
        dSumTT += t * t;
        dSumX += m_pTimeSeries[j].re;
    }
    const double dSlope = dSumTX / dSumTT;
    const double dLevel = dSumX / m_n;
    for (int j = 0; j < m_n; ++j)
        m_pTimeSeries[j].re -= (j - dCentre) * dSlope + dLevel;
}

// The first bin of the largest amplitude above the lowest 5 % of the bins;
// -1 when there is none.
int CWaveStats::FindPeakBin(const double* pAmplitudes) const
{
    const int nBins = m_n / 2;
    const int nFirst = static_cast<int>(std::floor(kPeakSearchShare * nBins)) + 1;
    double dLargest = -1.0;
    int nPeak = -1;
    for (int i = nFirst; i < nBins; ++i) {
        if (pAmplitudes[i] > dLargest) {
            dLargest = pAmplitudes[i];
            nPeak = i;
        }
    }
    return nPeak;
}

// Hunt's approximation: with y = omega^2 h / g,
//   (k h)^2 = y^2 + y / (1 + d1 y + d2 y^2 + ... + d6 y^6).
void CWaveStats::CalcWaveNumbers(double dDepth, double* pWaveNumbers) const
{
    const int nBins = m_n / 2;
    for (int i = 0; i < nBins; ++i) {
        const double dOmega = 2.0 * std::numbers::pi * BinFrequency(i);
        const double dRatio = dOmega * dDepth / std::sqrt(kGravity * dDepth);
        const double y = dRatio * dRatio;
        double dDenominator = 1.0;
        double dPower = 1.0;
        for (double dCoefficient : kHuntCoefficients) {
            dPower *= y;
            dDenominator += dCoefficient * dPower;
        }
        pWaveNumbers[i] = std::sqrt(y * y + y / dDenominator) / dDepth;
    }
}

// Linear wave theory: the pressure at height z above the bottom follows the
// surface by cosh(k z) / cosh(k h). Outside the band the factor is left at 1
// (noise there is not amplified), and inside it is kept from falling below
// the least attenuation factor for the same reason.
void CWaveStats::CalcPressureResponse(double dDepth, const double* pWaveNumbers, double* pResponse) const
{
    const int nBins = m_n / 2;
    for (int i = 0; i < nBins; ++i) {
        const double f = BinFrequency(i);
        if (f < m_tuning.dMinSignificantFrequency || f > m_tuning.dMaxSignificantFrequency) {
            pResponse[i] = 1.0;
            continue;
        }
        const double k = pWaveNumbers[i];
        const double dFactor = std::cosh(k * m_tuning.dSensorHeightFromBottom) / std::cosh(k * dDepth);
        pResponse[i] = dFactor < m_tuning.dMinAttenuationFactor ? m_tuning.dMinAttenuationFactor : dFactor;
    }
}

// The elevation energy density of each bin. A bin's amplitude A is that of a
// sinusoid, whose variance is A^2 / 2; spread over the bin width fs / n that
// gives the density, and the pressure response divides it by K^2 because it
// scales amplitudes. The moment of the density over the bins is then the
// variance of the surface, as Hm0 = 4 sqrt(m0) requires.
void CWaveStats::CalcSurfaceSpectrum(const double* pAmplitudes, const double* pResponse, double* pSurface) const
{
    const int nBins = m_n / 2;
    const double dBinWidth = m_dSampleRate / m_n;
    const double dScale = m_tuning.dCConstant * m_tuning.dCConstant;
    for (int i = 0; i < nBins; ++i) {
        const double dVariance = pAmplitudes[i] * pAmplitudes[i] / 2.0;
        pSurface[i] = dScale * dVariance / dBinWidth / (pResponse[i] * pResponse[i]);
    }
}

// Over the bins below 1.5 times the band's upper edge. The limit is worked
// out in double so that an odd setting (huge, negative, not a number) cannot
// overflow the bin count.
double CWaveStats::CalcSpectralMoment0(const double* pSurface) const
{
    const int nBins = m_n / 2;
    const double dLimit =
        std::floor(m_tuning.dMaxSignificantFrequency * kIntegrationBandFactor * m_n / m_dSampleRate);
    int nCount = 0;
    if (dLimit >= nBins)
        nCount = nBins;
    else if (dLimit > 0.0)
        nCount = static_cast<int>(dLimit);
    const double dBinWidth = m_dSampleRate / m_n;
    double dMoment = 0.0;
    for (int i = 0; i < nCount; ++i)
        dMoment += dBinWidth * pSurface[i];
    return dMoment;
}

std::unique_ptr<CWaveAnalysis> MakeWaveStats(int nReadings)
{
    return std::make_unique<CWaveStats>(nReadings);
}
