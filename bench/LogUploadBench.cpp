// A full log upload of 100,000 records from the simulated logger over a
// pseudo-terminal at 115200 baud, through the log poll of CCommOrra.
//
// The simulator gives every byte its line time (10 bits a byte) both ways,
// so the line paces the upload as a real cable would. Counters:
//   wire_bytes_per_s  bytes on the wire (requests, replies and their frames)
//                     per second of the upload;
//   line_use          those bytes against the line rate (11520 bytes/s):
//                     near 1 the line is the limit;
//   busy_share        CPU time of this process against the wall time: the
//                     time spent outside waiting for the line.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/CommChain.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComNumber = 12;
constexpr int kBaud = 115200;
constexpr int kRecords = 100000;
constexpr int kRecordSize = 8; // time + one float
constexpr int kRecordsPerBlock = 31;
constexpr long kFirstTime = 1700000000;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr int kFrameBytes = 7; // sync, four header bytes, count, checksum
constexpr int kRequestArgs = 6;

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string WriteLog()
{
    const std::string path = "/tmp/quorix-logupload-bench.bin";
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < kRecords; ++i) {
        const int32_t t = static_cast<int32_t>(kFirstTime + 60L * i);
        const float value = static_cast<float>(i % 1000) / 10.0F;
        file.write(reinterpret_cast<const char*>(&t), 4);
        file.write(reinterpret_cast<const char*>(&value), 4);
    }
    return path;
}

CTime WallClock(long nSeconds)
{
    const time_t t = nSeconds;
    struct tm fields {};
    gmtime_r(&t, &fields);
    return CTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                 fields.tm_sec, -1);
}

void BM_FullLogUpload(benchmark::State& state)
{
    const std::string log = WriteLog();
    CSimProcess sim;
    std::string error;
    if (!sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/orra_sim.py",
                   {"--wire-rate", "--latency", "0", "--baud", std::to_string(kBaud), "--device",
                    "addr=1,log=" + log + ",recsize=8,block=" + std::to_string(kRecordsPerBlock)},
                   error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CScopedComPort mapping(kComNumber, sim.PtyPath());
    CCommOption chain; // one direct hop
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    info.SetBaudRate(kBaud);
    CCommOrra comm;
    if (!OpenCommLink(&comm, &chain, info, nullptr)) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    comm.GetTiming().SetValue(CCommTiming::TX_CHAR_SPACING, 0);
    CLoggerLogLayout layout;
    layout.nFirmware = 800;
    layout.nLogIntervalSec = 60;
    layout.channels.resize(1);
    layout.channels[0].parmNIDs = {0x30000};
    int written = 0;
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        written = comm.pollPelkLogData("/tmp/quorix-logupload-bench.raw", "", 1, WallClock(kFirstTime), layout);
        cpu += CpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double blocks = static_cast<double>(kRecords) / kRecordsPerBlock + 1;
    const double wireBytes = static_cast<double>(kRecords) * kRecordSize + blocks * (2 * kFrameBytes + kRequestArgs);
    const double perRun = wall / static_cast<double>(state.iterations());
    state.counters["records"] = written;
    state.counters["wire_bytes_per_s"] = wireBytes / perRun;
    state.counters["line_use"] = wireBytes / perRun / kLineBytesPerSecond;
    state.counters["busy_share"] = cpu / wall;
    comm.Close();
    std::remove(log.c_str());
    std::remove("/tmp/quorix-logupload-bench.raw");
}

BENCHMARK(BM_FullLogUpload)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
