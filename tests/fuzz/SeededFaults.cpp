#include "tests/fuzz/SeededFaults.h"

int SeededSum(int a, int b)
{
    return a + b;
}

int SeededByteAt(const uint8_t* data, size_t i)
{
    return data[i];
}
