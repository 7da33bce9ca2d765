// The particle counter's replies: the input is what the counter sends
// back. The first byte picks the operation: the presence poll, a poll of
// the counts of the station the second byte names, or the reply parsed as
// it stands (the rest of the input as one reply line); its high bit picks
// whether the used-up input cancels the dialogue or lets it run into its
// time-outs (the retry pause costs nothing on the virtual clock). Every
// byte written is swallowed; the rest of the input is the received stream.
//
// Counts read are the counter's eight.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommATIPartCounter.h"
#include "comm/CCommTiming.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <cstdlib>

namespace {

enum EOperation : int {
    OP_PRESENT,
    OP_COUNTS,
    OP_PARSE,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};
constexpr int kStations = 100;

void CheckCounts(BOOL bRead, const CDWordArray& counts)
{
    if (bRead && counts.GetSize() != CCommATIPartCounter::CountsPerReply)
        std::abort();
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommATIPartCounter> link(stream, flags, kTiming);
    const int nStation = detail % kStations;
    CDWordArray counts;
    switch (operation) {
    case OP_PRESENT:
        link.IsPresent();
        break;
    case OP_COUNTS:
        CheckCounts(link.RdCounts(counts, nStation), counts);
        break;
    default: {
        const CString reply(fuzz::AsCString(stream.Data(), stream.Size()).c_str());
        CheckCounts(link.ParseCounts(counts, reply, nStation), counts);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
