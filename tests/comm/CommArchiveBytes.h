#pragma once
// Stores objects into a memory archive and hands back the bytes, or loads
// objects from given bytes; with little-endian builders for hand-made
// records.

#include "platform/afx/CArchive.h"
#include "platform/afx/SerializedBytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace commbytes {

using Bytes = std::vector<BYTE>;

inline Bytes Store(const std::function<void(CArchive&)>& write)
{
    return StoreToBytes(write);
}

inline void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    LoadFromBytes(bytes, read);
}

inline void PutInt(Bytes& out, std::int32_t value)
{
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Archive string form for texts below 255 bytes: length byte, characters.
inline void PutShortString(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace commbytes
