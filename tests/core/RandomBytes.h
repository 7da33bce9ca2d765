#pragma once
// Bytes that look like nothing in particular, the same for the same seed.

#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <random>
#include <vector>

inline std::vector<BYTE> RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<BYTE> bytes(count);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(random());
    return bytes;
}
