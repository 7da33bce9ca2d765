#pragma once
// Support for the data-source tests: archive helpers that fail the test
// with the archive's cause, and a parameter library loaded from files in a
// throw-away program folder.

#include "tests/core/ArchiveBytes.h"
#include "tests/model/ParmTestSupport.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace datasrctest {

using archivebytes::Load;
using archivebytes::PutDouble;
using archivebytes::PutInt;
using archivebytes::Store;

template <class T>
std::vector<BYTE> StoreObject(T& object)
{
    return Store([&](CArchive& ar) { object.Serialize(ar); });
}

template <class T>
void LoadObject(const std::vector<BYTE>& bytes, T& object)
{
    Load(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

// The archive error's cause when loading the bytes throws one, else -1.
template <class T>
int LoadCause(const std::vector<BYTE>& bytes, T& object)
{
    return archivebytes::LoadFailure(object, bytes);
}

// An archive string of fewer than 255 bytes: its length byte, then the bytes.
inline void PutShortString(std::vector<BYTE>& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Record layouts built by hand: 32-bit values, short strings, and parts
// joined in order.
inline std::vector<BYTE> Ints(std::initializer_list<int> values)
{
    std::vector<BYTE> bytes;
    for (int v : values)
        PutInt(bytes, static_cast<std::uint32_t>(v));
    return bytes;
}

inline std::vector<BYTE> ArchiveText(const std::string& text)
{
    std::vector<BYTE> bytes(text.size() + 1);
    bytes[0] = static_cast<BYTE>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

inline std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Every bad form of a good record: each shorter cut, and the versions the
// class does not know written over the 32-bit version at versionAt. Each is
// refused with the archive error of its kind and leaves the object's record
// as it was before.
template <class T>
void ExpectBadRecordsRefused(T& object, const std::vector<BYTE>& good, std::initializer_list<int> unknownVersions,
                             std::size_t versionAt = 0)
{
    const std::vector<BYTE> before = StoreObject(object);
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(LoadCause(cut, object), CArchiveException::endOfFile);
        EXPECT_EQ(StoreObject(object), before);
    }
    for (int version : unknownVersions) {
        SCOPED_TRACE("version " + std::to_string(version) + " at byte " + std::to_string(versionAt));
        std::vector<BYTE> changed = good;
        const std::vector<BYTE> versionBytes = Ints({version});
        std::copy(versionBytes.begin(), versionBytes.end(), changed.begin() + static_cast<std::ptrdiff_t>(versionAt));
        EXPECT_EQ(LoadCause(changed, object), CArchiveException::badSchema);
        EXPECT_EQ(StoreObject(object), before);
    }
}

// A record whose version the reader reads and does not test: any value at
// versionAt loads like the good record, and the object stores the good one.
template <typename T>
void ExpectVersionIgnored(T& object, const std::vector<BYTE>& good, std::initializer_list<int> versions,
                          std::size_t versionAt = 0)
{
    for (int version : versions) {
        SCOPED_TRACE("version " + std::to_string(version) + " at byte " + std::to_string(versionAt));
        std::vector<BYTE> changed = good;
        const std::vector<BYTE> versionBytes = Ints({version});
        std::copy(versionBytes.begin(), versionBytes.end(), changed.begin() + static_cast<std::ptrdiff_t>(versionAt));
        EXPECT_EQ(LoadCause(changed, object), -1);
        EXPECT_EQ(StoreObject(object), good);
    }
}

// The library of SampleGroups (temperature in C, F and K, calibratable;
// pressure in kPa and psi; battery in V, no unit short names beyond the
// unit) loaded and registered for the test's lifetime.
class CLoadedParmLibrary {
public:
    CLoadedParmLibrary()
    {
        WriteLibrary(m_home, SampleGroups(), 6);
        m_loaded = m_parmDB.Load();
    }
    bool Loaded() const { return m_loaded; }

private:
    CParmTestShell m_shell;
    CParmTempHome m_home;
    CParmDB m_parmDB;
    CParmTestServices m_services{m_parmDB};
    bool m_loaded = false;
};

} // namespace datasrctest
