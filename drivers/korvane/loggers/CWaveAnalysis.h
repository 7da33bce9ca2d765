#pragma once
// The wave analysis a logger driver hands a raw wave burst to: a series of
// pressure (water depth) readings at a fixed sample rate in, two wave
// statistics out (the first and second wave result of a wave channel). The
// analysis itself belongs to the data services, above this library: they
// register a factory at start-up; tests register their own.

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <memory>

class CWaveAnalysis {
public:
    virtual ~CWaveAnalysis() = default;

    // Takes the readings (as many as the analysis was made for) and the
    // sample rate in Hz. FALSE when the series cannot be analysed.
    virtual BOOL LoadSamples(const double* pReadings, double dSampleRate) = 0;
    // The two statistics of the loaded series. FALSE, with the outputs
    // untouched, when they cannot be computed.
    virtual BOOL CalcSpectralStats(double& dFirst, double& dSecond) = 0;
};

// Makes an analysis for a series of nReadings readings (a power of two).
using WaveAnalysisFactory = std::function<std::unique_ptr<CWaveAnalysis>(int nReadings)>;

// Registers the factory; an empty one unregisters.
void SetWaveAnalysisFactory(WaveAnalysisFactory factory);
// An analysis for nReadings readings, or null while no factory is
// registered.
std::unique_ptr<CWaveAnalysis> MakeWaveAnalysis(int nReadings);
