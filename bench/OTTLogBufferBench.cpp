// Parsing an OTT station's in-memory log read, a full 32776-byte buffer of
// one block header, an absolute value and difference bytes, one a minute,
// into the sample queue; against a plain copy of the same buffer in the
// same run, whose ratio the parse reports.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kOTTBenchQueueCapacity = 40000;

// The buffer as the link fills it: count, capacity, then the stream.
std::vector<BYTE> FullLogBuffer()
{
    std::vector<BYTE> buffer(COTTParmSrc::kLogBufferBytes, 0);
    const WORD wCapacity = COTTParmSrc::kLogBufferBytes - 4;
    std::memcpy(buffer.data(), &wCapacity, 2); // full
    std::memcpy(buffer.data() + 2, &wCapacity, 2);
    BYTE* p = buffer.data() + 4;
    const BYTE header[] = {0xFF, 24, 1, 1, 0, 0, 0, 0, 1 /* a minute */, 0, 1 /* tenths */};
    std::memcpy(p, header, sizeof header);
    p += sizeof header;
    *p++ = 0xFE;
    *p++ = 0x03;
    *p++ = 0xE8;
    for (int i = 0; p < buffer.data() + buffer.size(); ++i)
        *p++ = static_cast<BYTE>((i % 2 == 0 ? 0x00 : 0x80) | (i % 7)); // up and down again
    return buffer;
}

// A source whose one device entry is in use, without a parameter library:
// the value keeps its unit.
void UseOneEntry(COTTParmSrc& src)
{
    const DWORD nid = MakeParmNID(15, 0);
    CDeviceParmMap& map = src.GetParmMap();
    map.m_DevNIDs.Add(nid);
    map.m_ParmRefs.Add(new CKVParm(static_cast<int>(nid), static_cast<int>(nid), 1));
}

double CopyNanoseconds(const std::vector<BYTE>& buffer, int nRounds)
{
    std::vector<BYTE> target(buffer.size());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < nRounds; ++i) {
        std::memcpy(target.data(), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / nRounds;
}

void BM_OTTParseLogBuffer(benchmark::State& state)
{
    const std::vector<BYTE> buffer = FullLogBuffer();
    COTTParmSrc src;
    UseOneEntry(src);
    int nSamples = 0;
    double parseNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        src.createLogQueues(1, kOTTBenchQueueCapacity);
        CTime lastTime;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!src.parseLogBuffer(buffer.data(), lastTime))
            throw std::runtime_error("the log buffer did not parse");
        parseNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        CTimeStampData sample;
        for (nSamples = 0; src.GetLogDataQ(0)->Pop(sample); ++nSamples) {
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
    state.counters["samples"] = nSamples;
    state.counters["parse_to_copy"] = parseNs / static_cast<double>(state.iterations()) / CopyNanoseconds(buffer, 1000);
}
BENCHMARK(BM_OTTParseLogBuffer);

void BM_OTTCopyLogBuffer(benchmark::State& state)
{
    const std::vector<BYTE> buffer = FullLogBuffer();
    std::vector<BYTE> target(buffer.size());
    for (auto _ : state) {
        std::memcpy(target.data(), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_OTTCopyLogBuffer);

} // namespace

BENCHMARK_MAIN();
