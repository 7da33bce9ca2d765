// The receive side of the TCP link socket: a loopback peer sends the input's
// stream and closes, and the link reads it the ways the device protocols
// do: byte by byte, up to a terminator, in counted blocks, with its ring
// cleared in between.
//
// Input: a count byte (at most 16 reads), that many read bytes (low two
// bits the kind of read, the rest its count or terminator), then the bytes
// the peer sends.

#include "FuzzSupport.h"

#include "comm/CCDPDSocket.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

enum ERead : uint8_t { READ_BYTE, READ_STRING, READ_BUFFER, READ_CLEAR };

// Each read's time-out. The peer has sent everything and closed before the
// reads start, so a read never waits for bytes on their way; a read past
// the end waits out its time-out as on a serial line, and a short one keeps
// that cheap.
constexpr DWORD kReadTimeoutMs = 1;
constexpr int kMaxReads = 16;

void RunReads(CCDPDSocket& socket, const std::vector<uint8_t>& reads)
{
    std::vector<BYTE> buffer(CCDPDSocket::RingSize + 64);
    for (const uint8_t read : reads) {
        const int count = 1 + (read >> 2) * 64 % static_cast<int>(buffer.size() - 1);
        int nRead = 0;
        switch (read & 3) {
        case READ_BYTE:
            socket.RdByte(kReadTimeoutMs);
            break;
        case READ_STRING:
            socket.ReadString(buffer.data(), count, static_cast<BYTE>(read >> 2 == 0 ? '\r' : read), kReadTimeoutMs,
                              &nRead);
            break;
        case READ_BUFFER:
            socket.ReadBuffer(buffer.data(), count, kReadTimeoutMs, &nRead);
            break;
        default:
            socket.ClearRxBuffer(FALSE);
            break;
        }
        if (nRead < 0 || nRead > count)
            std::abort();
        socket.GetRxCount();
        socket.IsExhausted();
    }
}

std::unique_ptr<fuzz::CLoopbackPeer> g_peer;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    g_peer = std::make_unique<fuzz::CLoopbackPeer>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int nReads = input.TakeByte() % (kMaxReads + 1);
    std::vector<uint8_t> reads;
    for (int i = 0; i < nReads && !input.Empty(); ++i)
        reads.push_back(input.TakeByte());

    CCDPDSocket socket;
    if (!socket.Create() || !socket.Connect("127.0.0.1", g_peer->Port()))
        std::abort();
    if (!g_peer->SendAndClose(input.Data(), input.Size()))
        return 0;
    RunReads(socket, reads);
    // Whatever is left is drained and dropped.
    socket.Close();
    return 0;
}
