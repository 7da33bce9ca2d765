// The OTT logger link's dialogues: the input is what the logger sends back.
// The first byte picks the operation: the conversation's opening, the
// identification (F0000) and first-channel (F0001) replies, the record
// reads into a buffer, the K23 line check, the STX/ETX frames (P1, PD,
// PX), the F1000 and F10010 block reads with their sums, and the log
// uploads into a file; its high bit picks whether the used-up input
// cancels the dialogue or lets it run into its time-outs. The second byte
// is the channel. Every byte written is swallowed; the rest of the input is
// the received stream.

#include "FuzzLink.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "protocols/CCommOTT.h"

#include <string>
#include <vector>

namespace {

enum EOperation : int {
    OP_OPEN,
    OP_F0000,
    OP_F0001,
    OP_RECORDS,
    OP_K23,
    OP_P1,
    OP_PD,
    OP_PX,
    OP_F1000,
    OP_IMAGE,
    OP_LOG_BUFFER,
    OP_LOG_FILE,
    OP_F0001_FILE,
    OP_F0001_HEX_FILE,
    OP_DATED_LOG,
    OP_DATED_HEX_LOG,
    NUM_OPERATIONS,
};

// A counted buffer as the logger's parameter source hands the link: its
// capacity in bytes 2-3, the data from byte 4. An image fits in it too.
constexpr size_t kBufferBytes = 32776;

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};

std::string SavePath()
{
    return fuzz::ProgramFolder() + "ott.dat";
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommOTT> link(stream, flags, kTiming);
    CCommOTT::SetTransferAbandoned(FALSE);
    const int nChannel = 1 + detail % 8;
    const CTime start(2005, 1, 1, 0, 0, 0);
    const CTime end = start + CTimeSpan(1 + detail / 8, 0, 0, 0);
    std::vector<BYTE> buffer(kBufferBytes);
    const size_t capacity = kBufferBytes - 4;
    buffer[2] = static_cast<BYTE>(capacity & 0xFF);
    buffer[3] = static_cast<BYTE>(capacity >> 8);
    CString reply;
    switch (operation) {
    case OP_OPEN:
        link.OpenConversation();
        break;
    case OP_F0000:
        link.SendF0000(reply);
        break;
    case OP_F0001:
        link.SendF0001(reply, nChannel);
        break;
    case OP_RECORDS:
        link.SendF0001Records(buffer.data(), nChannel);
        break;
    case OP_K23: {
        char flag = 0;
        if (link.SendCmdGetLine(reply, "K23"))
            link.CheckK23Line(reply, &flag);
        break;
    }
    case OP_P1:
        link.SendP1(reply);
        break;
    case OP_PD:
        link.SendPD(reply);
        break;
    case OP_PX:
        link.SendPX(reply);
        break;
    case OP_F1000:
        link.RdF1000WithSum(buffer.data(), CCommOTT::kRecordBlockBytes);
        break;
    case OP_IMAGE:
        link.RdF10010Image(buffer.data());
        break;
    case OP_LOG_BUFFER:
        link.RdLogDataToBuffer(buffer.data(), nChannel, start, end);
        break;
    case OP_LOG_FILE:
        link.RdLogDataToFile(SavePath().c_str(), nChannel, start, end);
        break;
    case OP_F0001_FILE:
        link.UploadF0001ToFile(SavePath().c_str(), nChannel);
        break;
    case OP_F0001_HEX_FILE:
        link.UploadF0001HexToFile(SavePath().c_str(), nChannel);
        break;
    case OP_DATED_LOG:
        link.RdDatedLogToFile(SavePath().c_str(), nChannel, start, end);
        break;
    default:
        link.RdDatedHexLogToFile(SavePath().c_str(), nChannel, start, end);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    // The link reads the program's settings (its time-outs, the units).
    fuzz::UseProgramSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
