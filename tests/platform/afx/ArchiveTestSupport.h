#pragma once
// Helpers of the archive tests: build a stream in memory, load one back, and
// catch the exception a load raises.

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

inline Bytes StoreBytes(const std::function<void(CArchive&)>& write, int nBufSize = 4096)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, nBufSize);
        write(ar);
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    BYTE* p = file.Detach();
    Bytes bytes(p, p + n);
    std::free(p);
    return bytes;
}

// The loader sees exactly these bytes: a read past them is a fault the
// sanitizer build reports.
inline void LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read, int nBufSize = 4096)
{
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load, nBufSize);
    read(ar);
}

constexpr int kNoException = -1;
constexpr int kOtherException = -2;

// The CArchiveException cause a load raises, kNoException when it succeeds.
inline int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        LoadBytes(bytes, read);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        return kOtherException;
    }
    return kNoException;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

inline Bytes Le16(unsigned v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
}

inline Bytes Le32(unsigned long v)
{
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

// The bytes of a new-class tag: 0xFFFF, schema, name length, name.
inline Bytes NewClassTag(unsigned schema, const std::string& name)
{
    return Concat({Le16(0xFFFF), Le16(schema), Le16(static_cast<unsigned>(name.size())), Text(name)});
}
