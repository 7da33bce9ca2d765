#pragma once
// The program's own version record, loaded once at start-up: its numbers
// and text form go into project, report and configuration files, the About
// box and the remote-access port, and the update check compares them.
//
// Windows reads it from the program file's version resource. Linux
// executables have none, so Load takes the numbers the build defines
// (core/ProgramVersion.h) and lays them out as the fixed version
// information does: major and minor in the high double word, the build
// number in the high word of the low double word.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

// The fixed part of a version record (the fields the program reads).
struct VS_FIXEDFILEINFO {
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
};

class CModuleVersion {
public:
    CModuleVersion() = default;
    CModuleVersion(const CModuleVersion&) = delete;
    CModuleVersion& operator=(const CModuleVersion&) = delete;

    // TRUE when the running program's version was read.
    BOOL Load();
    // Takes a version record as it stands (the numbers of another build,
    // for example one offered by the update check).
    BOOL Load(const VS_FIXEDFILEINFO& info);

    // The fixed version information, or null when nothing is loaded.
    const VS_FIXEDFILEINFO* GetFixedInfo() const { return m_pFixedInfo.get(); }

    DWORD GetFileVersionMS() const;
    DWORD GetFileVersionLS() const;
    DWORD GetProductVersionMS() const;
    DWORD GetProductVersionLS() const;

    int GetMajor() const;
    int GetMinor() const;
    int GetBuild() const;

    // "6.02.015" for major 6, minor 2, build 15.
    CString Format() const;
    // "Version 6.02.015".
    CString FormatVersion() const;
    // build + minor x 1000 + major x 100000: one number to compare.
    int GetNumber() const;

    // The record of product version major.minor.build, as a build of that
    // version carries it.
    static VS_FIXEDFILEINFO MakeFixedInfo(int nMajor, int nMinor, int nBuild);

private:
    std::unique_ptr<VS_FIXEDFILEINFO> m_pFixedInfo;
};
