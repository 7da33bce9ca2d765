// The wave statistics of the largest raw wave burst a logger delivers (4096
// readings), load and computation together, and the transform alone.

#include "services/CWaveStats.h"
#include "services/WaveFFT.h"
#include "settings/CAppProfile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<double> SwellRecord(int n, double dSampleRate)
{
    std::vector<double> readings(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        readings[static_cast<size_t>(j)] = 5.0 + 0.3 * std::sin(2.0 * std::numbers::pi * 0.125 * j / dSampleRate);
    return readings;
}

void BM_WaveStatsOfABurst(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> readings = SwellRecord(n, 2.0);
    const CWaveTuning tuning = CWaveTuning::FromProfile(CAppProfile());
    for (auto _ : state) {
        CWaveStats stats(n, tuning);
        double hm0 = 0.0;
        double tp = 0.0;
        stats.LoadSamples(readings.data(), 2.0);
        benchmark::DoNotOptimize(stats.CalcSpectralStats(hm0, tp));
        benchmark::DoNotOptimize(hm0);
    }
}
BENCHMARK(BM_WaveStatsOfABurst)->Arg(1024)->Arg(4096);

void BM_WaveTransform(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<CWaveComplex> in(static_cast<size_t>(n));
    const std::vector<double> readings = SwellRecord(n, 2.0);
    for (int j = 0; j < n; ++j)
        in[static_cast<size_t>(j)].SetReal(readings[static_cast<size_t>(j)]);
    std::vector<CWaveComplex> out(in.size());
    for (auto _ : state) {
        wavefft::FFTForwardCopy(in.data(), out.data(), n);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WaveTransform)->Arg(1024)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
