// The expression alarms of a project against plain reads of the data they
// evaluate, in the same run: 50 alarms of four variables each, with one-day
// windows over one-minute data (1,440 samples a variable), every alarm
// condition true at every sample so that each alarm evaluates its whole
// window. The alarms read their samples through a provider that reads the
// same files the plain loop reads. The counter "vs_plain" is the alarms'
// time over the plain loop's (1 is as fast).

#include "project/Alarm.h"
#include "project/AlarmModule.h"
#include "project/AlarmSampleProvider.h"

#include "core/CTimeStampData.h"

#include "BenchScratch.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kAlarms = 50;
constexpr int kVariables = 4;
constexpr int kDaySamples = 1440;
constexpr int kDaySeconds = 86400;
// 2024-01-02 00:00:00 UTC; the evaluation comes a day later.
constexpr time_t kDayStart = 1704153600;

// Reads the file's 16-byte records and hands each one in the range to the
// visitor; false when the file could not be read.
template <class Visit>
bool ReadRange(const std::string& path, CTime start, CTime end, Visit visit)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    CTimeStampData rec;
    while (std::fread(&rec, sizeof rec, 1, file) == 1) {
        if (rec.GetTime() >= start && rec.GetTime() <= end)
            visit(rec);
    }
    std::fclose(file);
    return true;
}

// Parameter j of data source 0 is the file "parm<j>.bin".
class CFileSampleProvider : public AlarmSampleProvider {
public:
    explicit CFileSampleProvider(const CBenchScratch& folder) : m_folder(folder) {}

    int GetRecentSamples(int nDataSrc, int nParm, CTime start, CTime end, CTimeStampDataArray& samples) override
    {
        if (nDataSrc != 0 || nParm < 0 || nParm >= kVariables)
            return -1;
        const int nBefore = samples.GetSize();
        if (!ReadRange(m_folder / ("parm" + std::to_string(nParm) + ".bin"), start, end,
                       [&](const CTimeStampData& rec) { samples.Add(new CTimeStampData(rec)); }))
            return -1;
        return samples.GetSize() - nBefore;
    }

private:
    const CBenchScratch& m_folder;
};

// Temperature 26..27, oxygen 2..3, pH 9.5, conductivity 50..51.
void WriteDay(const CBenchScratch& folder)
{
    const double base[kVariables] = {26.0, 2.0, 9.5, 50.0};
    for (int j = 0; j < kVariables; ++j) {
        std::FILE* file = std::fopen((folder / ("parm" + std::to_string(j) + ".bin")).c_str(), "wb");
        for (int i = 0; i < kDaySamples; ++i) {
            const CTimeStampData rec(0, CTime(static_cast<__time64_t>(kDayStart + i * 60)),
                                     base[j] + (i % 100) / 100.0);
            std::fwrite(&rec, sizeof rec, 1, file);
        }
        std::fclose(file);
    }
}

double PlainReads(const CBenchScratch& folder, CTime start, CTime end)
{
    const auto begin = Clock::now();
    double sum = 0;
    for (int a = 0; a < kAlarms; ++a) {
        for (int j = 0; j < kVariables; ++j)
            ReadRange(folder / ("parm" + std::to_string(j) + ".bin"), start, end,
                      [&](const CTimeStampData& rec) { sum += rec.GetValue(); });
    }
    benchmark::DoNotOptimize(sum);
    return Seconds(begin);
}

void BM_ProcessFiftyAlarmsOverADay(benchmark::State& state)
{
    CBenchScratch folder("quorix-alarm-bench");
    WriteDay(folder);
    CFileSampleProvider provider(folder);
    AlarmModule module;
    for (int a = 0; a < kAlarms; ++a) {
        auto pAlarm = std::make_unique<Alarm>();
        const std::string limit = std::to_string(20 + a % 5);
        if (!pAlarm->SetAlarmExpression("T[C]_0_0>=" + limit + " & DO[mg/L]_0_1<4 & pH_0_2>9 & SpC[uS/cm]_0_3<100")) {
            state.SkipWithError("an alarm expression did not parse");
            return;
        }
        pAlarm->SetAlarmSeconds(kDaySeconds);
        module.AddAlarm(std::move(pAlarm));
    }
    module.SetDataProvider(&provider);
    const CTime now(static_cast<__time64_t>(kDayStart + kDaySeconds - 60 + 30));
    const CTime evalTime = AlarmModule::GetEvalTime(now);

    double plain = 0;
    double ours = 0;
    for (auto _ : state) {
        plain += PlainReads(folder, evalTime - CTimeSpan(kDaySeconds), evalTime);
        const auto begin = Clock::now();
        module.ProcessAlarmsAt(nullptr, now);
        ours += Seconds(begin);
    }
    for (const Alarm* pAlarm : module.GetAlarms()) {
        if (!pAlarm->IsOn() || pAlarm->GetAlarmSampleCount() != kDaySamples) {
            state.SkipWithError("an alarm did not evaluate its whole day");
            return;
        }
    }
    state.counters["plain_s"] = plain / state.iterations();
    state.counters["alarms_s"] = ours / state.iterations();
    state.counters["vs_plain"] = ours / plain;
}
BENCHMARK(BM_ProcessFiftyAlarmsOverADay)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
