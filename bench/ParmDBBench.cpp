// Parameter library lookups and unit conversions on the shipped library:
// drivers make them for every sample they store.

#include "model/CISCOParmDB.h"
#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/win/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// The shipped library, loaded once from the source tree's resources.
CParmDB& ShippedLibrary()
{
    static CParmDB* db = [] {
        ::setenv("QUORIX_HOME", QUORIX_SOURCE_DIR "/resources/", 1);
        RefreshProgramFolder();
        auto* loaded = new CParmDB;
        if (!loaded->Load())
            std::abort();
        return loaded;
    }();
    return *db;
}

std::vector<DWORD> AllNIDs(const CParmDB& db)
{
    std::vector<DWORD> nids;
    for (int g = 0; g < db.GetGroupCount(); ++g) {
        for (int u = 0; u < db.GetGroupItemCount(g); ++u)
            nids.push_back(MakeParmNID(g, u));
    }
    return nids;
}

// Pairs of a unit and its group's base unit, both ways.
std::vector<std::pair<DWORD, DWORD>> ConversionPairs(const CParmDB& db)
{
    std::vector<std::pair<DWORD, DWORD>> pairs;
    for (int g = 0; g < db.GetGroupCount(); ++g) {
        for (int u = 1; u < db.GetGroupItemCount(g); ++u) {
            pairs.emplace_back(MakeParmNID(g, 0), MakeParmNID(g, u));
            pairs.emplace_back(MakeParmNID(g, u), MakeParmNID(g, 0));
        }
    }
    return pairs;
}

void BM_FindParmIndex(benchmark::State& state)
{
    const CParmDB& db = ShippedLibrary();
    const DWORD count = static_cast<DWORD>(db.GetParmIDTableSize());
    DWORD id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.FindParmIndex(id));
        id = id + 1 == count ? 0 : id + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindParmIndex);

// The scan the index stands in for, as the yardstick.
void BM_FindParmIndexByScan(benchmark::State& state)
{
    const CParmDB& db = ShippedLibrary();
    const DWORD count = static_cast<DWORD>(db.GetParmIDTableSize());
    DWORD id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.FindParmIndexByScan(id));
        id = id + 1 == count ? 0 : id + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindParmIndexByScan);

void BM_LookupByNID(benchmark::State& state)
{
    const CParmDB& db = ShippedLibrary();
    const std::vector<DWORD> nids = AllNIDs(db);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.GetPrecision(nids[i]));
        benchmark::DoNotOptimize(db.IsCalibratable(nids[i]));
        i = i + 1 == nids.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupByNID);

void BM_GetNIDLabel(benchmark::State& state)
{
    const CParmDB& db = ShippedLibrary();
    const std::vector<DWORD> nids = AllNIDs(db);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.GetNIDLabel(nids[i]));
        i = i + 1 == nids.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetNIDLabel);

void BM_ConvertParmValue(benchmark::State& state)
{
    const CParmDB& db = ShippedLibrary();
    const auto pairs = ConversionPairs(db);
    std::size_t i = 0;
    double x = 12.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.ConvertParmValue(pairs[i].first, pairs[i].second, x));
        i = i + 1 == pairs.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertParmValue);

// The per-sample path of a driver: a parameter reference converts a value
// through the registered library.
void BM_KVParmConvertValue(benchmark::State& state)
{
    CParmDB& db = ShippedLibrary();
    struct Services : CParmLibServices {
        explicit Services(CParmDB& parms) : m_parms(parms) {}
        CParmDB& GetParmDB() override { return m_parms; }
        CISCOParmDB& GetISCOParmDB() override { return m_isco; }
        CParmDB& m_parms;
        CISCOParmDB m_isco;
    } services(db);
    SetParmLibServices(&services);
    const CKVParm temperature(MakeParmNID(3, 1), MakeParmNID(3, 0), 1);
    double x = 77.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(temperature.ConvertValue(x));
    state.SetItemsProcessed(state.iterations());
    SetParmLibServices(nullptr);
}
BENCHMARK(BM_KVParmConvertValue);

void BM_LoadLibrary(benchmark::State& state)
{
    ShippedLibrary();
    for (auto _ : state) {
        CParmDB db;
        benchmark::DoNotOptimize(db.Load());
    }
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
