// Calculated parameters over a million sonde records: CCalcParm::Calculate
// as the sonde drivers call it, against the water formulas called directly,
// in the same run. The counter "ratio" is the time through Calculate over
// the time of the direct calls.

#include "drivers/base/calculator/CCalcParm.h"
#include "drivers/base/calculator/CCalcParmDB.h"
#include "drivers/base/calculator/WaterFormulas.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/win/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace {

constexpr int kRecordCount = 1000000;
// A record's columns: temperature (C), conductivity, DO saturation (%).
constexpr int kColumns = 3;

// The shipped libraries, loaded once from the source tree's resources and
// registered for the unit conversions.
class ShippedLibraries : public CParmLibServices {
public:
    ShippedLibraries()
    {
        ::setenv("QUORIX_HOME", QUORIX_SOURCE_DIR "/resources/", 1);
        RefreshProgramFolder();
        if (!m_parmDB.Load() || !m_calcDB.Load())
            std::abort();
        SetParmLibServices(this);
    }
    CParmDB& GetParmDB() override { return m_parmDB; }
    CISCOParmDB& GetISCOParmDB() override { std::abort(); }
    const CCalcParmDB& GetCalcParmDB() const { return m_calcDB; }

private:
    CParmDB m_parmDB;
    CCalcParmDB m_calcDB;
};

const ShippedLibraries& Libraries()
{
    static ShippedLibraries* libraries = new ShippedLibraries;
    return *libraries;
}

// Records spread over fresh to sea water, 0 to 35 degrees C; conductivity
// in mS/cm, or in uS/cm when bMicro.
const std::vector<float>& Records(bool bMicro)
{
    static std::vector<float> records[2];
    std::vector<float>& r = records[bMicro ? 1 : 0];
    if (r.empty()) {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> temperature(0.0f, 35.0f);
        std::uniform_real_distribution<float> conductivity(0.05f, 60.0f);
        std::uniform_real_distribution<float> saturation(40.0f, 120.0f);
        r.reserve(static_cast<size_t>(kRecordCount) * kColumns);
        for (int i = 0; i < kRecordCount; ++i) {
            r.push_back(temperature(random));
            r.push_back(conductivity(random) * (bMicro ? 1000.0f : 1.0f));
            r.push_back(saturation(random));
        }
    }
    return r;
}

std::unique_ptr<CCalcParm> MakeParm(int nWantedGroup, bool bMicro)
{
    CDWordArray nids;
    nids.Add(MakeParmNID(3, 0));
    nids.Add(MakeParmNID(5, bMicro ? 1 : 0));
    nids.Add(MakeParmNID(9, 0));
    std::unique_ptr<CCalcParm> pParm(Libraries().GetCalcParmDB().CreateCalcParm(MakeParmNID(nWantedGroup, 0), nids));
    if (!pParm)
        std::abort();
    return pParm;
}

template <class Body>
double SecondsOf(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the records through Calculate and through the free
// function, and the counters tell both times per record and their ratio.
template <class Direct>
void RunAgainstDirect(benchmark::State& state, int nWantedGroup, bool bMicro, Direct direct)
{
    const std::unique_ptr<CCalcParm> pParm = MakeParm(nWantedGroup, bMicro);
    const std::vector<float>& records = Records(bMicro);
    double calcSeconds = 0.0;
    double directSeconds = 0.0;
    for (auto _ : state) {
        calcSeconds += SecondsOf([&] {
            double sum = 0.0;
            for (size_t i = 0; i < records.size(); i += kColumns)
                sum += pParm->Calculate(std::span<const float>(&records[i], kColumns));
            benchmark::DoNotOptimize(sum);
        });
        directSeconds += SecondsOf([&] {
            double sum = 0.0;
            for (size_t i = 0; i < records.size(); i += kColumns)
                sum += direct(records[i], records[i + 1] / (bMicro ? 1000.0 : 1.0), records[i + 2]);
            benchmark::DoNotOptimize(sum);
        });
    }
    const double perIteration = static_cast<double>(kRecordCount) * static_cast<double>(state.iterations());
    state.counters["calc_ns_per_record"] = calcSeconds * 1e9 / perIteration;
    state.counters["direct_ns_per_record"] = directSeconds * 1e9 / perIteration;
    state.counters["ratio"] = calcSeconds / directSeconds;
    state.SetItemsProcessed(static_cast<int64_t>(perIteration) * 2);
}

void BM_Salinity(benchmark::State& state)
{
    RunAgainstDirect(state, 8, state.range(0) != 0,
                     [](double T, double C, double) { return CalcSalinity(T, C, 0.0); });
}
BENCHMARK(BM_Salinity)->Arg(0)->Arg(1)->ArgName("uS_per_cm")->Unit(benchmark::kMillisecond);

void BM_DissolvedOxygen(benchmark::State& state)
{
    RunAgainstDirect(state, 10, state.range(0) != 0,
                     [](double T, double C, double sat) { return CalcDOFromConductivity(T, C, sat, 0.0); });
}
BENCHMARK(BM_DissolvedOxygen)->Arg(0)->Arg(1)->ArgName("uS_per_cm")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
