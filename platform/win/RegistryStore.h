#pragma once
// The registry, as far as the program uses it: the recent-file lists that
// the application keeps under its registry key, and a few values under keys
// of their own (the browser's page margins). It is kept in an INI file beside
// the program ("registry.ini"): one section per key, named by the key's full
// path ("HKEY_CURRENT_USER\Software\Korvane\Quorix\Recent File List"), one
// line per value. Strings are stored in double quotes, so that blanks and
// quotes at their ends survive; numbers as "dword:" and eight hex digits, as
// registry exports write them. Key and value names ignore case, as in the
// registry. The file goes through the same checked cache as the profile
// functions, so it is safe from several threads and sees outside edits.

#include "platform/afx/AfxTypes.h"

#include <cstdint>
#include <optional>
#include <string>

class CRegistryStore {
public:
    // A store kept in iniPath.
    explicit CRegistryStore(std::string iniPath);

    const std::string& GetPath() const { return m_path; }

    // The application's key, as CWinApp::SetRegistryKey sets it: the profile
    // operations below then work under
    // "HKEY_CURRENT_USER\Software\<company>\<application>\<section>". Before
    // it is set, a section is used by its bare name.
    void SetRegistryKey(const std::string& company, const std::string& application);
    std::string GetApplicationKey() const;

    // The profile operations of the application object. A missing entry
    // (or a number where a string is asked for) reads as the default.
    std::string GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    // A missing entry, or one that holds no number, reads as the default.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);

    // Key-level access under full key paths (for the Reg functions).
    enum class ValueType { String, Number };
    struct Value {
        ValueType type;
        std::string text;    // String
        std::uint32_t number; // Number
    };
    // A key exists when it was created or holds, or has below it, a value.
    bool KeyExists(const std::string& keyPath) const;
    BOOL CreateKey(const std::string& keyPath);
    std::optional<Value> QueryValue(const std::string& keyPath, const std::string& name) const;
    // Values holding a line break are refused (ERROR_INVALID_PARAMETER).
    BOOL SetValue(const std::string& keyPath, const std::string& name, const Value& value);
    // FALSE with ERROR_FILE_NOT_FOUND when there is no such value.
    BOOL DeleteValue(const std::string& keyPath, const std::string& name);
    BOOL DeleteKey(const std::string& keyPath);

private:
    std::string SectionKey(LPCTSTR section) const;

    std::string m_path;
    std::string m_applicationKey;
};

// The store of the process, in the program folder's "registry.ini" unless
// one was installed.
CRegistryStore& AfxGetRegistryStore();

// Installs store for the Reg functions (nullptr restores the default). The
// caller keeps ownership and removes it before destroying it.
void AfxSetRegistryStore(CRegistryStore* store);

// The Win32 registry calls over AfxGetRegistryStore(). Results are
// ERROR_SUCCESS or a Win32 error code; REG_SZ and REG_DWORD values only.
using HKEY = struct HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000000)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000001)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000002)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::intptr_t>(0x80000003)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// ERROR_FILE_NOT_FOUND when the key does not exist.
LSTATUS RegOpenKeyEx(HKEY parent, LPCTSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCreateKeyEx(HKEY parent, LPCTSTR subKey, DWORD reserved, LPTSTR keyClass, DWORD options, REGSAM access,
                       void* security, PHKEY result, DWORD* disposition);
LSTATUS RegCloseKey(HKEY key);
// REG_SZ data is text (its NUL, when counted in size, is not stored);
// REG_DWORD data is four bytes. Other types: ERROR_INVALID_PARAMETER.
LSTATUS RegSetValueEx(HKEY key, LPCTSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// With null data, *size receives the size needed; a buffer too small gives
// ERROR_MORE_DATA and the size needed. REG_SZ sizes count the NUL.
LSTATUS RegQueryValueEx(HKEY key, LPCTSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegDeleteValue(HKEY key, LPCTSTR name);
