// The data files against plain file I/O of the same bytes, in the same run:
// storing 1,000,000 samples of one parameter, and reading one month of
// 1-minute data (43,200 samples) back. The counter "vs_plain" gives the
// storage's time over the plain loop's (1 is as fast).
//
// Appending sample by sample hands every sample to the operating system
// before AppendRec returns, so a killed process loses none that was reported
// stored. The plain writer keeps the same promise with the least work: one
// write() of each record as it comes (buffering in the process would lose
// the records a kill catches in the buffer). The batched append (AppendRecs,
// one call per 1,000 samples) hands each batch over at once, and its plain
// writer writes each batch's records in one write().

#include "core/CTimeStampData.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"

#include "BenchDataSrc.h"
#include "BenchScratch.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

constexpr int kAppendSamples = 1000000;
constexpr int kMonthSamples = 43200;
constexpr int kBatch = 1000;
// 2024-01-01 00:00:00 UTC: a million seconds stay inside January anywhere.
constexpr time_t kJanuary = 1704067200;

// A data source of one parameter (unique id 1, NID 0x30000) sampled every
// minute.
class CMinuteDataSrc : public CBenchDataSrc {
public:
    CMinuteDataSrc() : CBenchDataSrc(0x0a1b, 1)
    {
        m_pSampleSch->SetSchedule(CDataSrcSchedule::kKindFixedInterval, 60);
    }
};

std::vector<CTimeStampData> Samples(int count, time_t step)
{
    std::vector<CTimeStampData> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples.emplace_back(0, CTime(static_cast<__time64_t>(kJanuary + i * step)), i * 0.5);
    return samples;
}

// Writes all of a buffer, as the kernel takes it; false on an error.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The same bytes, handed to the kernel as the storage hands them: both
// headers in one write(), then one write() per batch of records (a batch of
// one when appending sample by sample).
double PlainWrite(const std::string& path, const std::vector<CTimeStampData>& samples, int batch)
{
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::vector<char> headers(CDataFile::kFirstRecordPos, 0);
    bool written = fd >= 0 && WriteAll(fd, headers.data(), headers.size());
    for (std::size_t i = 0; written && i < samples.size(); i += static_cast<std::size_t>(batch)) {
        const std::size_t count = std::min(samples.size() - i, static_cast<std::size_t>(batch));
        written = WriteAll(fd, &samples[i], count * sizeof samples[i]);
    }
    if (fd >= 0)
        ::close(fd);
    const double seconds = Seconds(start);
    return written ? seconds : -1;
}

double PlainRead(const std::string& path, int count)
{
    const auto start = Clock::now();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<char> headers(CDataFile::kFirstRecordPos);
    std::fread(headers.data(), 1, headers.size(), file);
    CTimeStampData rec;
    double sum = 0;
    for (int i = 0; i < count && std::fread(&rec, sizeof rec, 1, file) == 1; ++i)
        sum += rec.GetValue();
    std::fclose(file);
    benchmark::DoNotOptimize(sum);
    return Seconds(start);
}

void ReportRatio(benchmark::State& state, double plain, double ours)
{
    state.counters["plain_s"] = plain;
    state.counters["storage_s"] = ours;
    state.counters["vs_plain"] = ours / plain;
}

void BM_AppendMillionSamples(benchmark::State& state)
{
    const bool batched = state.range(0) != 0;
    const std::vector<CTimeStampData> samples = Samples(kAppendSamples, 1);
    const CMinuteDataSrc src;
    double plain = 0;
    double ours = 0;
    for (auto _ : state) {
        CBenchScratch scratch("quorix-storage-bench");
        const std::string project = scratch / "Site.qpr";
        const double plainSeconds = PlainWrite(scratch / "plain.bin", samples, batched ? kBatch : 1);
        if (plainSeconds < 0) {
            state.SkipWithError("the plain write failed");
            return;
        }
        plain += plainSeconds;
        const auto start = Clock::now();
        CDataStorage storage;
        if (!storage.OpenForLogging(project.c_str(), src, samples.front().GetTime(), 1)) {
            state.SkipWithError("the storage did not open");
            return;
        }
        for (int i = 0; i < kAppendSamples; i += batched ? kBatch : 1) {
            const BOOL stored = batched ? storage.AppendRecs(project.c_str(), src, &samples[i], kBatch, 0)
                                        : storage.AppendRec(project.c_str(), src, samples[i], 0);
            if (!stored) {
                state.SkipWithError("an append failed");
                return;
            }
        }
        storage.CloseAll();
        ours += Seconds(start);
    }
    ReportRatio(state, plain / state.iterations(), ours / state.iterations());
}
BENCHMARK(BM_AppendMillionSamples)->Arg(0)->Arg(1)->ArgName("batched")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadMonthOfMinuteData(benchmark::State& state)
{
    CBenchScratch scratch("quorix-storage-bench");
    const std::vector<CTimeStampData> samples = Samples(kMonthSamples, 60);
    const CMinuteDataSrc src;
    const std::string project = scratch / "Site.qpr";
    CDataStorage storage;
    if (!storage.OpenForLogging(project.c_str(), src, samples.front().GetTime(), 1)
        || !storage.AppendRecs(project.c_str(), src, samples.data(), kMonthSamples, 0)) {
        state.SkipWithError("the month could not be written");
        return;
    }
    const std::string path = std::string(storage.GetFile(0)->GetPathName());
    storage.CloseAll();
    if (PlainWrite(scratch / "plain.bin", samples, kMonthSamples) < 0) {
        state.SkipWithError("the plain month could not be written");
        return;
    }

    double plain = 0;
    double ours = 0;
    for (auto _ : state) {
        plain += PlainRead(scratch / "plain.bin", kMonthSamples);
        const auto start = Clock::now();
        CDataFile file(path.c_str());
        if (!file.OpenFile(CDataFile::OpenRead) || !file.CheckFileHeader(nullptr) || !file.CheckParmHeader(nullptr)) {
            state.SkipWithError("the month's file did not open");
            return;
        }
        CTimeStampData rec;
        double sum = 0;
        int read = 0;
        while (file.ReadRec(rec)) {
            sum += rec.GetValue();
            ++read;
        }
        file.Close();
        ours += Seconds(start);
        benchmark::DoNotOptimize(sum);
        if (read != kMonthSamples) {
            state.SkipWithError("records are missing");
            return;
        }
    }
    ReportRatio(state, plain / state.iterations(), ours / state.iterations());
}
BENCHMARK(BM_ReadMonthOfMinuteData)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
