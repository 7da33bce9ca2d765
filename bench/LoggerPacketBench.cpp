// Identification packets per second against the simulated logger over a
// pseudo-terminal, at 9600 and 115200 baud, with no transmit spacing.
//
// The simulator gives every byte its line time (10 bits a byte) in both
// directions, so the line is the only pace. One exchange puts 20 bytes on
// the wire (a 7-byte request, a 13-byte reply). The counter line_use is the
// share of the line's time those bytes take: near 1 the line is the limit,
// well below it the protocol code, the pty or the simulator is.

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kComNumber = 11;
constexpr double kBitsPerExchange = 20.0 * 10.0;

void BM_IdentifyOverPty(benchmark::State& state)
{
    const int nBaud = static_cast<int>(state.range(0));
    CSimProcess sim;
    std::string error;
    if (!sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                   {"--wire-rate", "--latency", "0", "--baud", std::to_string(nBaud)}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CScopedComPort mapping(kComNumber, sim.PtyPath());
    CCommOption chain; // one direct hop
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    info.SetBaudRate(nBaud);
    CCommKorvane comm;
    if (!OpenCommLink(&comm, &chain, info, nullptr)) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    comm.GetTiming().SetValue(CCommTiming::TX_CHAR_SPACING, 0);
    WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
    int failures = 0;
    for (auto _ : state) {
        int address = 1;
        if (!comm.IdentifyDevice(deviceID, model, firmware, hardware, address))
            ++failures;
    }
    state.counters["packets_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
    state.counters["line_use"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBitsPerExchange / nBaud,
                                                    benchmark::Counter::kIsRate);
    state.counters["failures"] = failures;
    comm.Close();
}

BENCHMARK(BM_IdentifyOverPty)->Arg(9600)->Arg(115200)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
