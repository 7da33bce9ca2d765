// The ISCO sampler and flow logger link's dialogues: the input is what the
// instrument sends back. The first byte picks the operation: the binary
// packets (wake-up and conversation, status, a memory partition's status,
// the primary device, a data block, a partition's upload into a file) or
// the ASCII menu (identification banner, the "DATA" line's ids and values,
// a sample); its high bit picks whether the used-up input cancels the
// dialogue or lets it run into its time-outs. The second byte is the
// partition or block number asked for. Every byte written is swallowed;
// the rest of the input is the received stream.

#include "FuzzLink.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "model/CISCOConfig.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "protocols/CCommISCO6700.h"

#include <string>

namespace {

enum EOperation : int {
    OP_CONNECT,
    OP_STATUS,
    OP_PARTITION,
    OP_PRIMARY_DEVICE,
    OP_DATA_BLOCK,
    OP_UPLOAD,
    OP_BANNER,
    OP_DATA_IDS,
    OP_DATA_VALUES,
    OP_SAMPLE,
    NUM_OPERATIONS,
};

constexpr int kPacketTimeoutMs = 2000;
constexpr int kValueCapacity = 64;

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 2000, 0, 0};

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommISCO6700> link(stream, flags, kTiming);
    CISCOPartition partition;
    partition.m_Status[0] = detail;
    switch (operation) {
    case OP_CONNECT:
        link.Connect();
        link.EndConversation();
        break;
    case OP_STATUS: {
        CISCOConfig config;
        link.StatusCmd(config, kPacketTimeoutMs);
        break;
    }
    case OP_PARTITION:
        link.PartitionStatusCmd(partition, kPacketTimeoutMs);
        break;
    case OP_PRIMARY_DEVICE: {
        CISCODevice device;
        link.PrimaryDevCmd(device, kPacketTimeoutMs);
        break;
    }
    case OP_DATA_BLOCK: {
        CISCODataBlock block;
        block.m_Block[0] = 1;
        block.m_Block[2] = detail;
        link.DataBlockCmd(block, kPacketTimeoutMs);
        break;
    }
    case OP_UPLOAD:
        link.pollLogData((fuzz::ProgramFolder() + "isco.dat").c_str(), partition);
        break;
    case OP_BANNER: {
        CString model, hardware, software, id;
        link.GetIdentity(model, hardware, software, id);
        break;
    }
    case OP_DATA_IDS: {
        CDWordArray ids;
        link.RdParmIDs(ids);
        break;
    }
    case OP_DATA_VALUES: {
        double values[kValueCapacity] = {};
        link.RdParmValues(values, 1 + detail % kValueCapacity);
        break;
    }
    default: {
        CString reply;
        link.GrabSample(reply, detail % 30, 100);
        break;
    }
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
