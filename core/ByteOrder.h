#pragma once
// 16- and 32-bit numbers and IEEE 754 single floats read from and written to
// byte buffers in a stated byte order, whatever the host's. Devices, data
// files and peers each fix the order of their fields; the code that speaks
// them names the order here rather than shifting bytes by hand.
//
// The readers return unsigned values; the Signed forms read a two's-
// complement field. A float is its 32-bit pattern in the same byte order.
// Modbus registers that split a 32-bit value over two words in a chosen
// word order are the Modbus code's concern (its own word-order helpers).

#include "platform/afx/AfxTypes.h"

#include <bit>
#include <cstdint>

inline std::uint16_t GetLE16(const BYTE* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint16_t GetBE16(const BYTE* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t GetLE32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint32_t GetBE32(const BYTE* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16)
           | (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

inline std::int16_t GetSignedLE16(const BYTE* p)
{
    return static_cast<std::int16_t>(GetLE16(p));
}

inline std::int16_t GetSignedBE16(const BYTE* p)
{
    return static_cast<std::int16_t>(GetBE16(p));
}

inline std::int32_t GetSignedLE32(const BYTE* p)
{
    return static_cast<std::int32_t>(GetLE32(p));
}

inline std::int32_t GetSignedBE32(const BYTE* p)
{
    return static_cast<std::int32_t>(GetBE32(p));
}

inline float GetFloatLE(const BYTE* p)
{
    return std::bit_cast<float>(GetLE32(p));
}

inline float GetFloatBE(const BYTE* p)
{
    return std::bit_cast<float>(GetBE32(p));
}

// The writers keep the low 16 or 32 bits of the value: a negative number is
// written in two's complement.
inline void PutLE16(BYTE* p, std::uint16_t value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}

inline void PutBE16(BYTE* p, std::uint16_t value)
{
    p[0] = static_cast<BYTE>(value >> 8);
    p[1] = static_cast<BYTE>(value);
}

inline void PutLE32(BYTE* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}

inline void PutBE32(BYTE* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * (3 - i)));
}

inline void PutFloatLE(BYTE* p, float value)
{
    PutLE32(p, std::bit_cast<std::uint32_t>(value));
}

inline void PutFloatBE(BYTE* p, float value)
{
    PutBE32(p, std::bit_cast<std::uint32_t>(value));
}
