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

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

enum ERead : uint8_t { READ_BYTE, READ_STRING, READ_BUFFER, READ_CLEAR };

// Each read's time-out. The peer has sent everything and closed before the
// reads start, so a read never waits for bytes on their way; a read past
// the end waits out its time-out as on a serial line, and a short one keeps
// that cheap.
constexpr DWORD kReadTimeoutMs = 1;
constexpr int kMaxReads = 16;

int g_listener = -1;
UINT g_port = 0;

void Listen()
{
    g_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (g_listener < 0 || ::bind(g_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(g_listener, 4) != 0
        || ::getsockname(g_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on the loopback interface");
    g_port = ntohs(address.sin_port);
}

// Sends the stream from the accepted end and closes it.
bool SendAndClose(const uint8_t* data, size_t size)
{
    const int peer = ::accept4(g_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return false;
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    ::close(peer);
    return sent == size;
}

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    Listen();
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
    if (!socket.Create() || !socket.Connect("127.0.0.1", g_port))
        std::abort();
    if (!SendAndClose(input.Data(), input.Size()))
        return 0;
    RunReads(socket, reads);
    // Whatever is left is drained and dropped.
    socket.Close();
    return 0;
}
