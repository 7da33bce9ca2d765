#pragma once
// Support for the data-source tests: archive helpers that fail the test
// with the archive's cause, and a parameter library loaded from files in a
// throw-away program folder.

#include "tests/core/ArchiveBytes.h"
#include "tests/model/ParmTestSupport.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <functional>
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
