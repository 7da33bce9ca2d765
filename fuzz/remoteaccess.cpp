// The command lines of the remote-access port as they arrive: the input is
// a run of chunks (a length byte and that many bytes), each what one step
// of the main frame's timer finds waiting on the port. After each chunk the
// port reads commands until none is complete, as steps in a row would.
//
// A command read is one of the port's keywords; the line being gathered
// never grows past the line buffer.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommQuorix.h"

#include <cstdlib>

namespace {

// The port on the far side of the main frame's open: bytes come from the
// input, replies go nowhere.
class CRemotePort : public fuzz::CFuzzLink<CCommQuorix> {
public:
    CRemotePort() : fuzz::CFuzzLink<CCommQuorix>(false) {}
    BOOL IsOpen() const override { return TRUE; }
};

void CheckCommand(const CRemotePort& port, int nCode)
{
    if (nCode < CCommQuorix::CMD_NONE || nCode >= CCommQuorix::CMD_COUNT || nCode == CCommQuorix::CMD_UNKNOWN)
        std::abort();
    if (nCode != CCommQuorix::CMD_NONE && LookupRemoteCommand(nCode) == nullptr)
        std::abort();
    if (port.GetPendingLine().size() >= static_cast<size_t>(CCommQuorix::kLineBufferSize))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    CRemotePort port;
    while (!input.Empty()) {
        const auto chunk = input.TakeCounted();
        port.Queue(chunk.data(), chunk.size());
        // Each call reads one complete line, or what is there of the next;
        // a chunk holds no more lines than bytes.
        for (size_t i = 0; i <= chunk.size(); ++i)
            CheckCommand(port, port.ReadCommand());
    }
    return 0;
}
