#include "drivers/korvane/loggers/CWaveAnalysis.h"

#include <utility>

namespace {

WaveAnalysisFactory& RegisteredFactory()
{
    static WaveAnalysisFactory factory;
    return factory;
}

} // namespace

void SetWaveAnalysisFactory(WaveAnalysisFactory factory)
{
    RegisteredFactory() = std::move(factory);
}

std::unique_ptr<CWaveAnalysis> MakeWaveAnalysis(int nReadings)
{
    const WaveAnalysisFactory& factory = RegisteredFactory();
    if (!factory)
        return nullptr;
    return factory(nReadings);
}
