// Counting a year of due times on the local clock (New York, with both
// changes of the clocks inside), as the project monitor does from a device's
// last data to now: an hourly interrogation schedule with its offset, and a
// 10-minute sample interval from midnight. Each due time is one step along
// the local clock, so the count costs what stepping through the year does.

#include "datasrc/CDailySch.h"
#include "datasrc/CScheduler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace {

// 2024-01-01 00:00:00 UTC and a year on.
constexpr time_t kYearStart = 1704067200;
constexpr time_t kYearEnd = kYearStart + 366 * 86400;

void UseNewYorkTime()
{
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
}

void BM_HourlyInterrogationYear(benchmark::State& state)
{
    UseNewYorkTime();
    CDailySch daily;
    daily.SetOffset(300);
    int count = 0;
    for (auto _ : state) {
        count = daily.CountScheduledTimes(CTime(kYearStart), CTime(kYearEnd));
        benchmark::DoNotOptimize(count);
    }
    state.counters["due_times"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HourlyInterrogationYear)->Unit(benchmark::kMillisecond);

void BM_TenMinuteIntervalYear(benchmark::State& state)
{
    UseNewYorkTime();
    CScheduler schedule;
    schedule.SetSchedule(CScheduler::kKindFromMidnight, 600);
    int count = 0;
    for (auto _ : state) {
        count = schedule.CountDueTimes(CTime(kYearStart), CTime(kYearEnd));
        benchmark::DoNotOptimize(count);
    }
    state.counters["due_times"] = count;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TenMinuteIntervalYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
