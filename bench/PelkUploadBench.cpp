// A Pelk logger interrogation of 100,000 records: the log upload from the
// simulated logger (tests/sim/pelk_sim.py, firmware 800, two channels of
// three float values) over a pseudo-terminal at 115200 baud, then the
// processing of the raw file into the data files of a data source, as
// CPelkParmSrc::interrogateDevData runs them one after the other.
//
// The simulator gives every byte its line time (10 bits a byte) both ways.
// Counters:
//   records           records stored (each with three samples);
//   wire_bytes_per_s  bytes on the wire during the upload (requests,
//                     replies and their frames) per second;
//   line_use          those bytes against the line rate (11520 bytes/s);
//   wire_us_per_rec   upload wall time per record;
//   process_us_per_rec CPU time per record of decoding and storing;
//   process_share     the processing CPU time per record against the wire
//                     time per record.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CBaseDataSrcLogView.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "bench/BenchPelkLogger.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommTiming.h"
#include "comm/CLoggerLogLayout.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kComNumber = 13;
constexpr int kBaud = 115200;
constexpr int kRecords = 100000;
constexpr int kValues = 3;
constexpr int kRecordSize = 4 + 4 * kValues;
constexpr int kRecordsPerBlock = 255 / kRecordSize;
constexpr long kFirstStamp = 1600000200; // 2020-09-13 12:30:00 on the logger's clock
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr int kFrameBytes = 7; // sync, four header bytes, count, checksum
constexpr int kRequestArgs = 6;

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}


void BM_PelkInterrogation(benchmark::State& state)
{
    benchpelk::CLoggerUploadRig rig(kComNumber, kRecords, kFirstStamp, kBaud, 0x0b2c, "Bench");
    if (!rig.Failure().empty()) {
        state.SkipWithError(rig.Failure().c_str());
        return;
    }

    int uploaded = 0;
    double wall = 0;
    double processCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        uploaded = rig.Upload();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (uploaded < 0) {
            state.SkipWithError("cannot open the simulator's port");
            return;
        }
        const double cpuStart = CpuSeconds();
        if (!rig.Process()) {
            state.SkipWithError("processing failed");
            return;
        }
        processCpu += CpuSeconds() - cpuStart;
    }
    const double runs = static_cast<double>(state.iterations());
    const double blocks = static_cast<double>(kRecords) / kRecordsPerBlock + 1;
    const double wireBytes = static_cast<double>(kRecords) * kRecordSize + blocks * (2 * kFrameBytes + kRequestArgs);
    const double wirePerRecord = wall / runs / kRecords;
    const double processPerRecord = processCpu / runs / kRecords;
    state.counters["records"] = uploaded;
    state.counters["wire_bytes_per_s"] = wireBytes / (wall / runs);
    state.counters["line_use"] = wireBytes / (wall / runs) / kLineBytesPerSecond;
    state.counters["wire_us_per_rec"] = wirePerRecord * 1e6;
    state.counters["process_us_per_rec"] = processPerRecord * 1e6;
    state.counters["process_share"] = processPerRecord / wirePerRecord;
}

BENCHMARK(BM_PelkInterrogation)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
