// One log poll of 25 records from the simulated logger, over a loopback TCP
// link (a logger's cellular or Ethernet module) and over a pseudo-terminal
// at 115200 baud whose line the simulator paces (10 bits a byte). The TCP
// poll should cost about what the fast serial one costs: an exchange that
// succeeds never waits for the line to go quiet.
//
// Counters:
//   records      records written by the poll (25 when all went well);
//   quiet_waits  waits for a quiet line on the TCP link during the polls.
//
// The TCP poll against its floor (BM_LogPoll25AgainstFloor): the exchanges
// of one poll are taken down once through a relay between the program and
// the simulator; then a plain peer in this process answers them as taken
// down, each answer in one send, to the program's poll and, in turn, to a
// plain loop that sends each request in one send, reads its whole answer
// and writes the 25 records to a file in one write, the least the same
// exchanges need. Counters: ours_ms, floor_ms, ratio_to_floor (goal: at
// most 3), exchanges, records and unexpected (requests of the program's
// polls that differ from the ones taken down: 0 when the floor is the same
// work).

#include "comm/CCDPDSocket.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/CommChain.h"
#include "tests/comm/LoggerLogRecords.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "tests/sim/TcpPeer.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// ---- The TCP poll against its floor

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kPeerWaitMs = 5000;

struct SExchange {
    std::string request;
    std::string answer;
};

// A loopback socket connected to port, without Nagle's delay; -1 on failure.
int ConnectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A socket listening on 127.0.0.1 at a port the system picks; -1 on failure.
int ListenLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Relays one connection between the program and the simulator and takes
// down its exchanges: what the program sends until an answer comes is a
// request, what comes back until the program sends again its answer.
class CExchangeRecorder {
public:
    bool Start(int simPort, std::string& error)
    {
        m_listener = ListenLoopback(m_port);
        if (m_listener < 0) {
            error = "cannot listen on the loopback interface";
            return false;
        }
        m_simPort = simPort;
        m_thread = std::thread([this] { Relay(); });
        return true;
    }
    ~CExchangeRecorder()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    int Port() const { return m_port; }
    // Where the exchanges taken down from now on start.
    std::size_t Mark()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_exchanges.size();
    }
    // The request of an exchange taken down; empty past the last.
    std::string Request(std::size_t index)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return index < m_exchanges.size() ? m_exchanges[index].request : std::string();
    }
    // The exchanges from first up to end, once the program closed its link.
    std::vector<SExchange> Exchanges(std::size_t first, std::size_t end)
    {
        if (m_thread.joinable())
            m_thread.join();
        return {m_exchanges.begin() + static_cast<std::ptrdiff_t>(first),
                m_exchanges.begin() + static_cast<std::ptrdiff_t>(end)};
    }

private:
    void Relay()
    {
        pollfd listening{m_listener, POLLIN, 0};
        if (::poll(&listening, 1, kPeerWaitMs) <= 0)
            return;
        const int program = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        const int sim = program < 0 ? -1 : ConnectLoopback(m_simPort);
        while (program >= 0 && sim >= 0) {
            pollfd watched[] = {{program, POLLIN, 0}, {sim, POLLIN, 0}};
            if (::poll(watched, 2, kPeerWaitMs) <= 0 || !Forward(watched[0], sim, true) ||
                !Forward(watched[1], program, false))
                break;
        }
        if (sim >= 0)
            ::close(sim);
        if (program >= 0)
            ::close(program);
    }
    // Passes on what came on from to the other end; false when from closed.
    bool Forward(const pollfd& from, int to, bool fromProgram)
    {
        if (from.revents == 0)
            return true;
        char chunk[65536];
        const ssize_t n = ::recv(from.fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        const std::string bytes(chunk, static_cast<std::size_t>(n));
        Note(bytes, fromProgram);
        return SendAll(to, bytes);
    }
    void Note(const std::string& bytes, bool fromProgram)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (fromProgram && (m_exchanges.empty() || !m_exchanges.back().answer.empty()))
            m_exchanges.emplace_back();
        if (m_exchanges.empty())
            return; // the simulator spoke first: nothing asked it
        (fromProgram ? m_exchanges.back().request : m_exchanges.back().answer) += bytes;
    }

    int m_listener = -1;
    int m_port = 0;
    int m_simPort = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<SExchange> m_exchanges;
};

// A plain peer on its own thread answering the exchanges taken down to one
// connection at a time, with one send an answer: a link's first poll's
// once, then the steady poll's over again. It counts the requests that
// differ from those taken down.
class CReplayPeer {
public:
    CReplayPeer(std::vector<SExchange> first, const std::vector<SExchange>& steady)
        : m_exchanges(std::move(first)), m_steadyStart(m_exchanges.size())
    {
        m_exchanges.insert(m_exchanges.end(), steady.begin(), steady.end());
    }
    bool Start(std::string& error)
    {
        if (!m_peer.Listen(error))
            return false;
        m_thread = std::thread([this] { Serve(); });
        return true;
    }
    ~CReplayPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int Port() const { return m_peer.Port(); }
    long Unexpected() const { return m_unexpected; }

private:
    void Serve()
    {
        while (!m_stop) {
            if (!m_peer.Accept(100))
                continue;
            for (std::size_t i = 0; !m_stop; i = i + 1 < m_exchanges.size() ? i + 1 : m_steadyStart) {
                const SExchange& exchange = m_exchanges[i];
                const std::string request = m_peer.Read(exchange.request.size(), kPeerWaitMs);
                if (request.size() != exchange.request.size())
                    break; // the connection closed
                if (request != exchange.request)
                    ++m_unexpected;
                if (!m_peer.Send(exchange.answer))
                    break;
            }
            m_peer.CloseConnection();
        }
    }

    CTcpPeer m_peer;
    std::vector<SExchange> m_exchanges;
    std::size_t m_steadyStart = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_unexpected{0};
};

// The least a client does for the same poll: each request in one send, its
// whole answer read, and the records written to their file in one write.
class CPlainPollLoop {
public:
    CPlainPollLoop(const std::vector<SExchange>& exchanges, std::string records)
        : m_exchanges(exchanges), m_records(std::move(records))
    {
    }
    bool Connect(int port)
    {
        m_fd = ConnectLoopback(port);
        return m_fd >= 0;
    }
    ~CPlainPollLoop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool Poll()
    {
        char chunk[65536];
        for (const SExchange& exchange : m_exchanges) {
            if (!SendAll(m_fd, exchange.request))
                return false;
            std::size_t got = 0;
            while (got < exchange.answer.size()) {
                const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                got += static_cast<std::size_t>(n);
            }
        }
        const int file = ::open(kRawPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = file >= 0 && ::write(file, m_records.data(), m_records.size()) ==
                                              static_cast<ssize_t>(m_records.size());
        if (file >= 0)
            ::close(file);
        return written;
    }

private:
    const std::vector<SExchange>& m_exchanges;
    std::string m_records;
    int m_fd = -1;
};

// A TCP link of the program to port, ready to poll; false when it did not open.
bool OpenTcpPoller(CCommOrra& comm, CCommOption& chain, int port)
{
    auto* pHop = new CCommConnection(CONN_CELL_TCP);
    pHop->SetNumber("127.0.0.1");
    pHop->SetIPPort(port);
    chain.SetSingleConnection(pHop);
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    info.SetBaudRate(kBaud);
    if (!OpenCommLink(&comm, &chain, info, nullptr))
        return false;
    comm.GetTiming().SetValue(CCommTiming::TX_CHAR_SPACING, 0);
    return true;
}

// The most polls taken down for the steady ones.
constexpr int kMostRecordedPolls = 1024;

// The exchanges of a link's first poll and of the polls after it until
// their requests come round again (the frames carry a running sequence
// number), taken down through a relay to the simulator; empty when a poll
// failed or they never came round.
std::pair<std::vector<SExchange>, std::vector<SExchange>> RecordPollExchanges(const CSimProcess& sim,
                                                                             std::string& error)
{
    CExchangeRecorder recorder;
    if (!recorder.Start(sim.TcpPort(), error))
        return {};
    CCommOption chain;
    CCommOrra comm;
    if (!OpenTcpPoller(comm, chain, recorder.Port())) {
        error = "cannot open the relay's link";
        return {};
    }
    const CLoggerLogLayout layout = FloatLayout();
    bool polled = comm.pollPelkLogData(kRawPath, "", 1, WallClock(kFirstTime), layout) == kRecords;
    const std::size_t steady = recorder.Mark();
    std::size_t end = 0;
    for (int n = 0; polled && end == 0 && n < kMostRecordedPolls; ++n) {
        const std::size_t start = recorder.Mark();
        polled = comm.pollPelkLogData(kRawPath, "", 1, WallClock(kFirstTime), layout) == kRecords;
        if (n > 0 && recorder.Request(start) == recorder.Request(steady))
            end = start; // this poll begins the round again
    }
    comm.Close();
    if (!polled || end == 0) {
        error = "the polls through the relay did not write every record";
        return {};
    }
    return {recorder.Exchanges(0, steady), recorder.Exchanges(steady, end)};
}

std::string ReadFileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BM_LogPoll25AgainstFloor(benchmark::State& state)
{
    WriteLog();
    CSimProcess sim;
    std::string error;
    const std::vector<std::string> args = {"--tcp", "--latency", "0", "--baud", std::to_string(kBaud), "--device",
                                           std::string("addr=1,log=") + kLogPath + ",recsize=8,block="
                                               + std::to_string(kRecordsPerBlock)};
    if (!sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/orra_sim.py", args, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto [first, steady] = RecordPollExchanges(sim, error);
    if (steady.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One peer for the program's link and one for the plain loop's: each
    // waits while the other works.
    CReplayPeer oursPeer(first, steady);
    CReplayPeer floorPeer({}, steady);
    if (!oursPeer.Start(error) || !floorPeer.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CCommOption chain;
    CCommOrra comm;
    CPlainPollLoop plain(steady, ReadFileBytes(kRawPath));
    const CLoggerLogLayout layout = FloatLayout();
    // The program's first poll on its link is not timed, as the relay's
    // first was not taken as the steady one.
    if (!OpenTcpPoller(comm, chain, oursPeer.Port()) ||
        comm.pollPelkLogData(kRawPath, "", 1, WallClock(kFirstTime), layout) != kRecords || !plain.Connect(floorPeer.Port())) {
        state.SkipWithError("cannot open and poll the plain peers' links");
        return;
    }
    double ours = 0;
    double floor = 0;
    int written = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        written = comm.pollPelkLogData(kRawPath, "", 1, WallClock(kFirstTime), layout);
        const double seconds = Seconds(start);
        ours += seconds;
        state.SetIterationTime(seconds);
        start = Clock::now();
        if (written != kRecords || !plain.Poll()) {
            state.SkipWithError("a poll of a plain peer failed");
            break;
        }
        floor += Seconds(start);
    }
    comm.Close();
    state.counters["records"] = written;
    state.counters["exchanges"] = static_cast<double>(steady.size());
    state.counters["unexpected"] = static_cast<double>(oursPeer.Unexpected() + floorPeer.Unexpected());
    if (written != kRecords || floor == 0)
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["floor_ms"] = floor / runs * 1e3;
    state.counters["ratio_to_floor"] = ours / floor;
    std::remove(kLogPath);
    std::remove(kRawPath);
}
BENCHMARK(BM_LogPoll25AgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
