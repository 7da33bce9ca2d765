// The radar level sensor's replies: the input is what the sensor sends
// back. The first byte picks the operation: the wake-up, the setup command,
// a measurement into a reply buffer, or the measured value; its high bit
// picks whether the used-up input cancels the dialogue or lets it run into
// its time-outs (the sensor's retry pauses cost nothing on the virtual
// clock). The second byte is unused. Every byte written is swallowed; the
// rest of the input is the received stream.
//
// A measurement taken passes the reply's XOR check; a value read is one
// value, a whole number the reply's 16 bits can hold.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "platform/afx/CPtrArray.h"
#include "protocols/CCommKalesto.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

enum EOperation : int {
    OP_WAKE,
    OP_SETUP,
    OP_MEASURE,
    OP_VALUE,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};
// The header bytes outside the check.
constexpr int kCheckedOffset = 2;

void CheckValue(const CDWordArray& values)
{
    if (values.GetSize() != 1)
        std::abort();
    float fValue = 0.0F;
    const DWORD bits = values[0];
    std::memcpy(&fValue, &bits, sizeof fValue);
    if (!(fValue >= 0.0F && fValue <= 65535.0F) || std::floor(fValue) != fValue)
        std::abort();
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t)
{
    fuzz::CStreamLink<CCommKalesto> link(stream, flags, kTiming);
    switch (operation) {
    case OP_WAKE:
        link.KalestoWake();
        break;
    case OP_SETUP:
        link.SendKalestoCmd3A();
        break;
    case OP_MEASURE: {
        BYTE reply[CCommKalesto::ReplyLength] = {};
        if (link.KalestoMeasure(reply) &&
            !CCommKalesto::CheckKalestoXor(reply + kCheckedOffset, (CCommKalesto::ReplyLength - kCheckedOffset) / 2))
            std::abort();
        break;
    }
    default: {
        CDWordArray values;
        if (link.RdKalestoValue(values))
            CheckValue(values);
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
