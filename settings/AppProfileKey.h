#pragma once
// One key of the settings file as the section tables of CAppProfile list it:
// its name, the member it fills, its default and whether a save writes it.
// The tables hold the written keys in the order the save writes them, then
// the keys that are only read; sections with composite values (lists, hops)
// load and save those in code around the table.

#include "settings/CAppProfile.h"

struct AppProfileKey {
    enum class Type { Int, Long, Float, String, Color, Port, Size, Password, DWordList };

    const char* name;
    Type type;
    bool written;
    // Int and Long share the member type (LONG is 32 bits); they differ in
    // the read rule (the platform integer read, or "%ld" with the default
    // for anything that is not a number).
    int CAppProfile::* pInt = nullptr;
    float CAppProfile::* pFloat = nullptr;
    CString CAppProfile::* pString = nullptr;
    COLORREF CAppProfile::* pColor = nullptr;
    CCommPortInfo CAppProfile::* pPort = nullptr;
    CSize CAppProfile::* pSize = nullptr;
    CPassword CAppProfile::* pPassword = nullptr;
    CDWordArray CAppProfile::* pDWords = nullptr;
    // Defaults: Int, Long, the port index of Port, the preset count of a
    // DWord list (0: grow), cx of Size.
    int nDefault = 0;
    int nDefault2 = 0; // cy of Size
    float fDefault = 0;
    const char* szDefault = nullptr;
    // Defaults that depend on the program folder or the system.
    CString (*pfnDefault)() = nullptr;
    int (*pfnIntDefault)() = nullptr;
    COLORREF crDefault = 0;
    // The default list of a DWord list (nDefaultCount values).
    const DWORD* pdwDefault = nullptr;
    int nDefaultCount = 0;
    // A key stored in another section than its table's.
    const char* section = nullptr;
};

// Table entry makers; the last argument tells whether a save writes the key.
constexpr bool Written = true;
constexpr bool ReadOnly = false;

inline AppProfileKey IntKey(const char* name, int CAppProfile::* member, int def, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::Int, written};
    key.pInt = member;
    key.nDefault = def;
    return key;
}

inline AppProfileKey LongKey(const char* name, int CAppProfile::* member, int def, bool written)
{
    AppProfileKey key = IntKey(name, member, def, written);
    key.type = AppProfileKey::Type::Long;
    return key;
}

inline AppProfileKey ComputedLongKey(const char* name, int CAppProfile::* member, int (*def)(), bool written)
{
    AppProfileKey key = LongKey(name, member, 0, written);
    key.pfnIntDefault = def;
    return key;
}

inline AppProfileKey FloatKey(const char* name, float CAppProfile::* member, float def, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::Float, written};
    key.pFloat = member;
    key.fDefault = def;
    return key;
}

inline AppProfileKey StringKey(const char* name, CString CAppProfile::* member, const char* def, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::String, written};
    key.pString = member;
    key.szDefault = def;
    return key;
}

inline AppProfileKey ComputedStringKey(const char* name, CString CAppProfile::* member, CString (*def)(),
                                       bool written)
{
    AppProfileKey key = StringKey(name, member, nullptr, written);
    key.pfnDefault = def;
    return key;
}

inline AppProfileKey ColorKey(const char* name, COLORREF CAppProfile::* member, COLORREF def, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::Color, written};
    key.pColor = member;
    key.crDefault = def;
    return key;
}

// A missing or unreadable port key gives the logger defaults of the port
// index given.
inline AppProfileKey PortKey(const char* name, CCommPortInfo CAppProfile::* member, int portIndex, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::Port, written};
    key.pPort = member;
    key.nDefault = portIndex;
    return key;
}

inline AppProfileKey SizeKey(const char* name, CSize CAppProfile::* member, int cx, int cy, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::Size, written};
    key.pSize = member;
    key.nDefault = cx;
    key.nDefault2 = cy;
    return key;
}

// Stored in its scrambled form.
inline AppProfileKey PasswordKey(const char* name, CPassword CAppProfile::* member, bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::Password, written};
    key.pPassword = member;
    return key;
}

// An empty or unreadable list gives the default list.
template <std::size_t N>
AppProfileKey DWordListKey(const char* name, CDWordArray CAppProfile::* member, int presetCount,
                           const DWORD (&def)[N], bool written)
{
    AppProfileKey key{name, AppProfileKey::Type::DWordList, written};
    key.pDWords = member;
    key.nDefault = presetCount;
    key.pdwDefault = def;
    key.nDefaultCount = static_cast<int>(N);
    return key;
}

inline AppProfileKey InSection(AppProfileKey key, const char* section)
{
    key.section = section;
    return key;
}
