#pragma once
// Wave statistics of one raw wave burst: a power-of-two number of pressure
// (water depth) readings at a fixed sample rate give the spectral
// significant wave height Hm0 and the peak wave period Tp.
//
// The load cleans the readings: a reading is valid strictly between -1000
// and 1000 (NaN and infinities are not); a record with a quarter or more
// invalid readings is rejected, and the gaps of any other are filled from
// their neighbours. The computation takes the mean reading as the water
// depth, removes the linear trend, transforms the series, converts the
// pressure spectrum into a surface-elevation spectrum with linear wave
// theory (Hunt's approximation of the dispersion relation) inside the band
// of the [Wave] settings, and integrates it up to 1.5 times the band's
// upper edge.
//
// One object serves one record: construct it with the count, load, compute,
// destroy. Every refusal writes its reason to the diagnostic output.

#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "services/CWaveComplex.h"

#include <memory>

class CAppProfile;

// The [Wave] settings the computation reads.
struct CWaveTuning {
    // Hz; outside [min, max] no depth correction is applied, and the
    // spectrum is integrated below 1.5 times max.
    double dMinSignificantFrequency = 0.0;
    double dMaxSignificantFrequency = 0.0;
    // C: the elevation spectrum is multiplied by C squared.
    double dCConstant = 0.0;
    // The pressure response factor is raised to this when smaller.
    double dMinAttenuationFactor = 0.0;
    // Of the pressure sensor above the bottom, in the readings' units.
    double dSensorHeightFromBottom = 0.0;

    static CWaveTuning FromProfile(const CAppProfile& profile);
};

class CWaveStats : public CWaveAnalysis {
public:
    // The tuning comes from the application settings.
    explicit CWaveStats(int n);
    CWaveStats(int n, const CWaveTuning& tuning);
    ~CWaveStats() override;

    CWaveStats(const CWaveStats&) = delete;
    CWaveStats& operator=(const CWaveStats&) = delete;

    // TRUE when the series was taken. A count below 1 is taken without data
    // (the computation then refuses). FALSE for a count that is not a power
    // of two, no readings, a sample rate that is not a positive number, a
    // rejected record, or no memory.
    BOOL LoadSamples(const double* pReadings, double dSampleRate) override;
    // dHm0 and dTp of the loaded series; FALSE, with both untouched, when
    // nothing usable was loaded, the mean depth is not positive, the
    // spectrum has no peak above the lowest 5 % of its bins, or no memory.
    BOOL CalcSpectralStats(double& dHm0, double& dTp) override;

    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL IsRejected() const { return m_bRejected; }
    // The cleaned readings (n of them) after a load that got this far; null
    // before.
    const double* GetCleanedSamples() const { return m_pSamples.get(); }

private:
    int CopyValidReadings(const double* pReadings);
    void FillGaps();
    double BinFrequency(int i) const;

    double MeanOfSamples() const;
    void DetrendComplexReal();
    int FindPeakBin(const double* pAmplitudes) const;
    void CalcWaveNumbers(double dDepth, double* pWaveNumbers) const;
    void CalcPressureResponse(double dDepth, const double* pWaveNumbers, double* pResponse) const;
    void CalcSurfaceSpectrum(const double* pAmplitudes, const double* pResponse, double* pSurface) const;
    double CalcSpectralMoment0(const double* pSurface) const;

    CWaveTuning m_tuning;
    std::unique_ptr<double[]> m_pSamples;
    double m_dSampleRate = 0.0;
    std::unique_ptr<CWaveComplex[]> m_pTimeSeries;
    std::unique_ptr<CWaveComplex[]> m_pSpectrum;
    int m_n = 0;
    BOOL m_bLoaded = FALSE;
    BOOL m_bRejected = FALSE;
};

// The factory the program registers for the logger drivers
// (SetWaveAnalysisFactory): a CWaveStats tuned by the application settings.
std::unique_ptr<CWaveAnalysis> MakeWaveStats(int nReadings);
