// A harness around the seeded faults: the first byte of the input picks
// one. "+": a sum past int's range; ">": a read of the byte after the
// input. Any other input passes untouched.

#include "tests/fuzz/SeededFaults.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    volatile int sink = 0;
    if (data[0] == '+')
        sink = SeededSum(INT_MAX, static_cast<int>(size));
    else if (data[0] == '>')
        sink = SeededByteAt(data, size);
    return sink * 0;
}
