// Bytes per second through the communication object, over a pseudo-terminal
// pair set to 115200 baud and over a loopback TCP connection.
//
// A pseudo-terminal does not pace bytes at its baud rate, so the serial
// figures are what the layer itself can move. The counter line_rate_share
// puts them against the line: the part of the line time at 115200 baud
// (11520 bytes/s with 8N1 framing) that the layer spends per byte. It should
// stay well below 0.05. Over TCP the rate should not fall below 10 MB/s.

#include "comm/CCommBase.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/TcpPeer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComNumber = 9;
constexpr int kChunk = 4096;
constexpr int kPeerMs = 5000;
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;

// A COM port on one end of a pty pair, the peer on the other.
struct SerialLink {
    CPtyPair pair;
    std::unique_ptr<CScopedComPort> mapping;
    CPtyPeer peer;
    CCommBase comm;

    bool Open(std::string& error)
    {
        if (!pair.Start(error))
            return false;
        mapping = std::make_unique<CScopedComPort>(kComNumber, pair.EndA());
        if (!peer.Open(pair.EndB(), error))
            return false;
        CCommPortInfo info;
        info.SetDefaultsLogger(kComNumber - 1);
        info.SetBaudRate(115200);
        comm.CopyPortInfo(info);
        if (comm.Open() != 1) {
            error = "cannot open the COM port: " + std::string(GetCommErrorText(comm.GetLastResult()));
            return false;
        }
        return true;
    }
};

// A TCP link to a loopback peer.
struct TcpLink {
    CTcpPeer peer;
    CCommBase comm;

    bool Open(std::string& error)
    {
        if (!peer.Listen(error))
            return false;
        CCommPortInfo info;
        info.SetIPAddr("127.0.0.1");
        info.SetIPPort(peer.Port());
        comm.CopyPortInfo(info);
        if (comm.Open() != 1 || !peer.Accept(kPeerMs)) {
            error = "cannot connect to the loopback peer";
            return false;
        }
        return true;
    }
};

void ReportLineShare(benchmark::State& state)
{
    // The line time of the bytes moved, as a rate over the time taken and
    // inverted: time taken per second of line time.
    double lineSeconds = static_cast<double>(state.iterations()) * kChunk / kLineBytesPerSecond;
    state.counters["line_rate_share"] =
        benchmark::Counter(lineSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Link>
void ReadByteByByte(benchmark::State& state, Link& link, bool (*send)(Link&, const std::string&))
{
    const std::string chunk(kChunk, 'r');
    for (auto _ : state) {
        if (!send(link, chunk)) {
            state.SkipWithError("the peer could not send");
            return;
        }
        BYTE byte = 0;
        for (int i = 0; i < kChunk; ++i) {
            if (link.comm.ReadChar(byte, 1000) < 0) {
                state.SkipWithError("a read failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * kChunk);
}

template <class Link>
void ReadInBlocks(benchmark::State& state, Link& link, bool (*send)(Link&, const std::string&))
{
    const std::string chunk(kChunk, 'b');
    std::vector<BYTE> buffer(kChunk);
    for (auto _ : state) {
        if (!send(link, chunk)) {
            state.SkipWithError("the peer could not send");
            return;
        }
        if (link.comm.ReadBuffer(buffer.data(), kChunk, 1000) != kChunk) {
            state.SkipWithError("a block read failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kChunk);
}

template <class Link>
void WriteInBlocks(benchmark::State& state, Link& link)
{
    const std::vector<BYTE> chunk(kChunk, 'w');
    for (auto _ : state) {
        if (link.comm.WriteBuffer(chunk.data(), kChunk, 1000) != 0 ||
            link.peer.Read(kChunk, kPeerMs).size() != static_cast<size_t>(kChunk)) {
            state.SkipWithError("a block write failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kChunk);
}

bool SendSerial(SerialLink& link, const std::string& bytes) { return link.peer.Write(bytes); }
bool SendTcp(TcpLink& link, const std::string& bytes) { return link.peer.Send(bytes); }

template <class Link>
bool OpenOrSkip(benchmark::State& state, Link& link)
{
    std::string error;
    if (link.Open(error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_SerialReadChar(benchmark::State& state)
{
    SerialLink link;
    if (!OpenOrSkip(state, link))
        return;
    ReadByteByByte(state, link, &SendSerial);
    ReportLineShare(state);
}

void BM_SerialReadBuffer(benchmark::State& state)
{
    SerialLink link;
    if (!OpenOrSkip(state, link))
        return;
    ReadInBlocks(state, link, &SendSerial);
    ReportLineShare(state);
}

void BM_SerialWriteBuffer(benchmark::State& state)
{
    SerialLink link;
    if (!OpenOrSkip(state, link))
        return;
    WriteInBlocks(state, link);
    ReportLineShare(state);
}

void BM_TcpReadChar(benchmark::State& state)
{
    TcpLink link;
    if (!OpenOrSkip(state, link))
        return;
    ReadByteByByte(state, link, &SendTcp);
    link.peer.CloseConnection();
}

void BM_TcpReadBuffer(benchmark::State& state)
{
    TcpLink link;
    if (!OpenOrSkip(state, link))
        return;
    ReadInBlocks(state, link, &SendTcp);
    link.peer.CloseConnection();
}

void BM_TcpWriteBuffer(benchmark::State& state)
{
    TcpLink link;
    if (!OpenOrSkip(state, link))
        return;
    WriteInBlocks(state, link);
    link.peer.CloseConnection();
}

} // namespace

BENCHMARK(BM_SerialReadChar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialReadBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialWriteBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcpReadChar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcpReadBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcpWriteBuffer)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
