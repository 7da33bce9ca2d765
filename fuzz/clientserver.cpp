// The client/server messages as they arrive on a connection: a loopback
// peer sends the input's stream and closes, and the socket layer cuts it
// into frames ("%06d" and the body) the way both modes read them. With the
// selector's low bit the frames are requests, read into the server's buffer
// and answered; without it they are the server's replies, read into the
// client's buffer and taken as data replies.
//
// Input: a selector byte, the count of samples the client has room for,
// then the bytes the peer sends.
//
// Every body's text, made into a body again in its own encoding, reads back
// as the same text; a data reply read as good holds no more samples than
// there was room for.

#include "FuzzSupport.h"

#include "core/CTimeStampData.h"
#include "project/CQuorixDoc.h"
#include "project/CServerDataBoard.h"
#include "project/ClientServerProtocol.h"
#include "project/qsckSocket.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The peer has sent everything and closed before the first read, so no
// read waits for bytes on their way; the bound only keeps a fault from
// hanging the run.
constexpr int kFrameTimeoutMs = 1000;
constexpr int kMaxFrames = 64;
constexpr uint8_t kRequests = 0x01;

std::unique_ptr<fuzz::CLoopbackPeer> g_peer;
// The document the board answers for.
const int g_serving = 0;

// Two devices, so that a data request can meet its device, another type of
// it, or no device at all.
void PublishBoard()
{
    CServerDataBoard::Entry first;
    first.nDeviceID = 7;
    first.dwDevType = 0x00010002;
    first.strData = "NUMPARM=1;0x3A4F1C00;0x00000000;0x41480000\r\n";
    CServerDataBoard::Entry second;
    second.nDeviceID = 12;
    second.dwDevType = 0x00030001;
    second.strData = "NUMPARM=0\r\n";
    CServerDataBoard::Get().Publish(&g_serving, {first, second});
}

void CheckTextRoundTrip(const char* body, size_t nLength)
{
    const std::string text = clientserver::BodyToText(body, nLength);
    const std::vector<char> again =
        clientserver::TextToBody(text, clientserver::IsUtf16Body(body, nLength));
    if (clientserver::BodyToText(again.data(), again.size()) != text)
        std::abort();
}

void AnswerRequest(const char* body, size_t nLength)
{
    std::string tag;
    const clientserver::RequestAnswer answer =
        clientserver::AnswerRequest(clientserver::BodyToText(body, nLength), tag);
    if (tag.size() > clientserver::kTagLength || (answer.bReply && answer.strReply.empty()))
        std::abort();
    if (answer.bReply)
        clientserver::TextToBody(answer.strReply, clientserver::IsUtf16Body(body, nLength));
}

void ReadDataReply(const char* body, size_t nLength, int nCapacity)
{
    std::vector<CTimeStampData> samples(static_cast<size_t>(nCapacity) + 1);
    int nCount = -1;
    const int nCode = clientserver::ParseDataReply(clientserver::BodyToText(body, nLength), samples.data(),
                                                   nCapacity, nCount);
    if (nCode == clientserver::kReplyOK && (nCount < 0 || nCount > nCapacity))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    g_peer = std::make_unique<fuzz::CLoopbackPeer>();
    PublishBoard();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const bool bRequests = (input.TakeByte() & kRequests) != 0;
    const int nCapacity = input.TakeByte();

    qsckTcpSocket socket(static_cast<int>(g_peer->Port()));
    if (!socket.connectToServer("127.0.0.1", 1, kFrameTimeoutMs))
        std::abort();
    if (!g_peer->SendAndClose(input.Data(), input.Size()))
        return 0;
    // The client reads into a buffer a little larger than it lets a frame
    // fill; the server's buffer is its frame limit.
    const size_t nLimit = bRequests ? CQuorixDoc::kServerReceiveSize : CQuorixDoc::kClientReceiveSize;
    std::vector<char> buffer(bRequests ? nLimit : nLimit + 10);
    for (int i = 0; i < kMaxFrames; ++i) {
        const int nLength = socket.receiveMessage(buffer.data(), nLimit, kFrameTimeoutMs);
        if (nLength < 0)
            break;
        if (static_cast<size_t>(nLength) > nLimit)
            std::abort();
        const size_t nBody = static_cast<size_t>(nLength);
        CheckTextRoundTrip(buffer.data(), nBody);
        if (bRequests)
            AnswerRequest(buffer.data(), nBody);
        else
            ReadDataReply(buffer.data(), nBody, nCapacity);
    }
    return 0;
}
