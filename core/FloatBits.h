#pragma once
// A 32-bit float and its bit pattern: how devices and the current-value
// arrays carry floating-point readings in a DWORD.

#include "platform/afx/AfxTypes.h"

#include <bit>

inline float FloatOfBits(DWORD bits)
{
    return std::bit_cast<float>(bits);
}

inline DWORD BitsOfFloat(float value)
{
    return std::bit_cast<DWORD>(value);
}
