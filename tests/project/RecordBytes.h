#pragma once
// Builders of the byte layouts the project file's records hold, for
// comparing what a record stores with what its table says, and the
// archive error loading a record raises.

#include "tests/core/ArchiveBytes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace recordbytes {

using Bytes = std::vector<BYTE>;

inline Bytes Ints(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        archivebytes::PutInt(bytes, static_cast<std::uint32_t>(v));
    return bytes;
}

// A CString of fewer than 255 bytes: its length byte, then the bytes.
inline Bytes Str(const std::string& text)
{
    Bytes bytes(1 + text.size());
    bytes[0] = static_cast<BYTE>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

// A string record of the alarm block: a 32-bit length, then the bytes.
inline Bytes StdStr(const std::string& text)
{
    Bytes bytes = Ints({static_cast<int>(text.size())});
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

inline Bytes Cut(const Bytes& bytes, std::size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// The record of an interrogation schedule with its daily and cell parts at
// their defaults: version 2, the enabled flag, the daily part (hourly over
// the whole day, every day), the next part, the cell part (always on).
inline Bytes DefaultInterrogateSch(int bEnabled, int bNextValid, int nNextTime)
{
    return Join({Ints({2, bEnabled}),
                 Ints({2, 0, 3600, 0, 86399, 4, -1, -1, -1, -1, 7, 1, 1, 1, 1, 1, 1, 1, 0}),
                 Ints({1, bNextValid, nNextTime}),
                 Ints({3, 4, -1, 0, -1, 0, -1, 0, -1, 0, 0, 0})});
}

} // namespace recordbytes
