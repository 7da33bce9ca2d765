#pragma once
// Stores objects into a memory archive and hands back the bytes, or loads
// objects from given bytes: enough to check archive layouts byte by byte,
// and the archive error a damaged record raises.

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/SerializedBytes.h"

#include <cstring>
#include <functional>
#include <vector>

namespace archivebytes {

inline std::vector<BYTE> Store(const std::function<void(CArchive&)>& write)
{
    return StoreToBytes(write);
}

inline void Load(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& read)
{
    LoadFromBytes(bytes, read);
}

// The bytes of one object's record.
template <class T>
std::vector<BYTE> Stored(T& object)
{
    return Store([&](CArchive& ar) { object.Serialize(ar); });
}

// The cause of the archive error the call raises, or -1 when it raises none.
inline int ArchiveFailure(const std::function<void()>& call)
{
    try {
        call();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// The cause of the archive error loading the object from the bytes raises;
// -1 when the load succeeds. File errors of the memory file count as end of
// stream.
template <class T>
int LoadFailure(T& object, const std::vector<BYTE>& bytes)
{
    return ArchiveFailure([&] { Load(bytes, [&](CArchive& ar) { object.Serialize(ar); }); });
}

// Little-endian builders for expected layouts.
inline void PutInt(std::vector<BYTE>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}
inline void PutWord(std::vector<BYTE>& out, std::uint16_t v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}
inline void PutDouble(std::vector<BYTE>& out, double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

} // namespace archivebytes
