#include "shell/CModuleVersion.h"

#include "core/ProgramVersion.h"

namespace {

WORD HighWord(DWORD value)
{
    return static_cast<WORD>(value >> 16);
}

WORD LowWord(DWORD value)
{
    return static_cast<WORD>(value & 0xFFFF);
}

DWORD MakeLong(int nLow, int nHigh)
{
    return (static_cast<DWORD>(static_cast<WORD>(nHigh)) << 16) | static_cast<WORD>(nLow);
}

} // namespace

VS_FIXEDFILEINFO CModuleVersion::MakeFixedInfo(int nMajor, int nMinor, int nBuild)
{
    VS_FIXEDFILEINFO info;
    info.dwProductVersionMS = MakeLong(nMinor, nMajor);
    info.dwProductVersionLS = MakeLong(0, nBuild);
    info.dwFileVersionMS = info.dwProductVersionMS;
    info.dwFileVersionLS = info.dwProductVersionLS;
    return info;
}

BOOL CModuleVersion::Load()
{
    const ProgramVersion version = GetBuildProgramVersion();
    return Load(MakeFixedInfo(version.nMajor, version.nMinor, version.nBuild));
}

BOOL CModuleVersion::Load(const VS_FIXEDFILEINFO& info)
{
    m_pFixedInfo = std::make_unique<VS_FIXEDFILEINFO>(info);
    return TRUE;
}

DWORD CModuleVersion::GetFileVersionMS() const
{
    return m_pFixedInfo ? m_pFixedInfo->dwFileVersionMS : 0;
}

DWORD CModuleVersion::GetFileVersionLS() const
{
    return m_pFixedInfo ? m_pFixedInfo->dwFileVersionLS : 0;
}

DWORD CModuleVersion::GetProductVersionMS() const
{
    return m_pFixedInfo ? m_pFixedInfo->dwProductVersionMS : 0;
}

DWORD CModuleVersion::GetProductVersionLS() const
{
    return m_pFixedInfo ? m_pFixedInfo->dwProductVersionLS : 0;
}

int CModuleVersion::GetMajor() const
{
    return HighWord(GetProductVersionMS());
}

int CModuleVersion::GetMinor() const
{
    return LowWord(GetProductVersionMS());
}

int CModuleVersion::GetBuild() const
{
    return HighWord(GetProductVersionLS());
}

CString CModuleVersion::Format() const
{
    CString text;
    text.Format("%1d.%02d.%03d", GetMajor(), GetMinor(), GetBuild());
    return text;
}

CString CModuleVersion::FormatVersion() const
{
    CString text("Version ");
    text += Format();
    return text;
}

int CModuleVersion::GetNumber() const
{
    return GetBuild() + GetMinor() * 1000 + GetMajor() * 100000;
}
