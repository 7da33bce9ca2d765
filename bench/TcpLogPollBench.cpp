// One log poll of 25 records from the simulated logger, over a loopback TCP
// link (a logger's cellular or Ethernet module) and over a pseudo-terminal
// at 115200 baud whose line the simulator paces (10 bits a byte). The TCP
// poll should cost about what the fast serial one costs: an exchange that
// succeeds never waits for the line to go quiet.
//
// Counters:
//   records      records written by the poll (25 when all went well);
//   quiet_waits  waits for a quiet line on the TCP link during the polls.

#include "comm/CCDPDSocket.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/CommChain.h"
#include "tests/comm/LoggerLogRecords.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace loggerlog;

constexpr int kComNumber = 13;
constexpr int kBaud = 115200;
constexpr int kRecords = 25;
constexpr int kRecordsPerBlock = 4;
constexpr long kFirstTime = 1700000000;
const char* const kLogPath = "/tmp/quorix-tcppoll-bench.bin";
const char* const kRawPath = "/tmp/quorix-tcppoll-bench.raw";

enum ELink : int64_t { LINK_PTY = 0, LINK_TCP = 1 };

void WriteLog()
{
    std::ofstream file(kLogPath, std::ios::binary);
    for (int i = 0; i < kRecords; ++i) {
        const int32_t t = static_cast<int32_t>(kFirstTime + 600L * i);
        const float value = static_cast<float>(i) / 10.0F;
        file.write(reinterpret_cast<const char*>(&t), 4);
        file.write(reinterpret_cast<const char*>(&value), 4);
    }
}

void BM_LogPoll25(benchmark::State& state)
{
    const bool bTcp = state.range(0) == LINK_TCP;
    WriteLog();
    std::vector<std::string> args = {"--latency", "0", "--baud", std::to_string(kBaud), "--device",
                                      std::string("addr=1,log=") + kLogPath + ",recsize=8,block="
                                          + std::to_string(kRecordsPerBlock)};
    args.insert(args.begin(), bTcp ? "--tcp" : "--wire-rate");
    CSimProcess sim;
    std::string error;
    if (!sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/orra_sim.py", args, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<CScopedComPort> mapping;
    CCommOption chain; // one direct hop
    if (bTcp) {
        // A cellular packet-data hop in its place: its address and port
        // make the link TCP.
        auto* pHop = new CCommConnection(CONN_CELL_TCP);
        pHop->SetNumber("127.0.0.1");
        pHop->SetIPPort(sim.TcpPort());
        chain.SetSingleConnection(pHop);
    } else {
        mapping = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
    }
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    info.SetBaudRate(kBaud);
    CCommOrra comm;
    if (!OpenCommLink(&comm, &chain, info, nullptr)) {
        state.SkipWithError("cannot open the simulator's link");
        return;
    }
    comm.GetTiming().SetValue(CCommTiming::TX_CHAR_SPACING, 0);
    const CLoggerLogLayout layout = FloatLayout();
    int written = 0;
    for (auto _ : state)
        written = comm.pollPelkLogData(kRawPath, "", 1, WallClock(kFirstTime), layout);
    state.counters["records"] = written;
    if (bTcp)
        state.counters["quiet_waits"] = comm.GetSocket()->GetQuietWaitCount();
    comm.Close();
    std::remove(kLogPath);
    std::remove(kRawPath);
}

BENCHMARK(BM_LogPoll25)->ArgName("tcp")->Arg(LINK_PTY)->Arg(LINK_TCP)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
