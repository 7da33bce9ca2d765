#include "platform/win/RegistryStore.h"

#include "platform/win/IniFileCache.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinError.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <strings.h>

struct HKEY__ {
    std::string path;
};

namespace {

constexpr const char* kDwordPrefix = "dword:";
// The name under which a key's unnamed (default) value is kept, as
// registry exports write it.
constexpr const char* kDefaultValueName = "@";

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A key path or value name that can stand in the file as a section header
// or a key without being read back as something else.
bool IsStorableKeyPath(const std::string& path)
{
    return !HasLineBreak(path) && path.find(']') == std::string::npos;
}

bool IsStorableValueName(const std::string& name)
{
    return !HasLineBreak(name) && name.find('=') == std::string::npos &&
           (name.empty() || (name.front() != ';' && name.front() != '['));
}

std::string Encode(const CRegistryStore::Value& value)
{
    if (value.type == CRegistryStore::ValueType::Number) {
        char text[20];
        std::snprintf(text, sizeof text, "%s%08x", kDwordPrefix, value.number);
        return text;
    }
    return "\"" + value.text + "\"";
}

std::optional<CRegistryStore::Value> Decode(const std::string& stored)
{
    size_t prefix = std::strlen(kDwordPrefix);
    if (stored.size() > prefix && strncasecmp(stored.c_str(), kDwordPrefix, prefix) == 0) {
        char* end = nullptr;
        unsigned long number = std::strtoul(stored.c_str() + prefix, &end, 16);
        if (end != nullptr && *end == '\0' && number <= 0xFFFFFFFFUL) {
            return CRegistryStore::Value{CRegistryStore::ValueType::Number, {}, static_cast<std::uint32_t>(number)};
        }
    }
    std::string text = stored;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    return CRegistryStore::Value{CRegistryStore::ValueType::String, text, 0};
}

std::string ValueName(const std::string& name)
{
    return name.empty() ? std::string(kDefaultValueName) : name;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && strncasecmp(text.c_str(), start.c_str(), start.size()) == 0;
}

std::mutex g_storeLock;
CRegistryStore* g_installedStore = nullptr;

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

const char* RootName(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT) {
        return kRootNames[0];
    }
    if (key == HKEY_CURRENT_USER) {
        return kRootNames[1];
    }
    if (key == HKEY_LOCAL_MACHINE) {
        return kRootNames[2];
    }
    if (key == HKEY_USERS) {
        return kRootNames[3];
    }
    return nullptr;
}

// The full path of parent's sub-key; false for a handle that is no key.
bool KeyPath(HKEY parent, LPCTSTR subKey, std::string& path)
{
    if (parent == nullptr) {
        return false;
    }
    const char* root = RootName(parent);
    path = root != nullptr ? root : parent->path;
    std::string below = subKey != nullptr ? subKey : "";
    while (!below.empty() && below.front() == '\\') {
        below.erase(0, 1);
    }
    while (!below.empty() && below.back() == '\\') {
        below.pop_back();
    }
    if (!below.empty()) {
        path += "\\" + below;
    }
    return true;
}

} // namespace

CRegistryStore::CRegistryStore(std::string iniPath) : m_path(std::move(iniPath)) {}

void CRegistryStore::SetRegistryKey(const std::string& company, const std::string& application)
{
    m_applicationKey = "HKEY_CURRENT_USER\\Software\\" + company + "\\" + application;
}

std::string CRegistryStore::GetApplicationKey() const
{
    return m_applicationKey;
}

std::string CRegistryStore::SectionKey(LPCTSTR section) const
{
    std::string name = section != nullptr ? section : "";
    return m_applicationKey.empty() ? name : m_applicationKey + "\\" + name;
}

std::string CRegistryStore::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    std::string fallback = defaultValue != nullptr ? defaultValue : "";
    if (section == nullptr || entry == nullptr) {
        return fallback;
    }
    std::optional<Value> value = QueryValue(SectionKey(section), entry);
    return value && value->type == ValueType::String ? value->text : fallback;
}

UINT CRegistryStore::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    if (section == nullptr || entry == nullptr) {
        return static_cast<UINT>(defaultValue);
    }
    std::optional<Value> value = QueryValue(SectionKey(section), entry);
    return value && value->type == ValueType::Number ? value->number : static_cast<UINT>(defaultValue);
}

BOOL CRegistryStore::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (section == nullptr) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    if (entry == nullptr) {
        return DeleteKey(SectionKey(section));
    }
    if (value == nullptr) {
        return DeleteValue(SectionKey(section), entry) || GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    return SetValue(SectionKey(section), entry, Value{ValueType::String, value, 0});
}

BOOL CRegistryStore::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    if (section == nullptr || entry == nullptr) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    return SetValue(SectionKey(section), entry, Value{ValueType::Number, {}, static_cast<std::uint32_t>(value)});
}

bool CRegistryStore::KeyExists(const std::string& keyPath) const
{
    for (const char* root : kRootNames) {
        if (strcasecmp(keyPath.c_str(), root) == 0) {
            return true; // a root key always exists
        }
    }
    bool exists = false;
    std::string below = keyPath + "\\";
    CIniFileCache::Instance().Read(m_path, [&](const CIniDocument& document) {
        for (const std::string& section : document.SectionNames()) {
            if (strcasecmp(section.c_str(), keyPath.c_str()) == 0 || StartsWithIgnoringCase(section, below)) {
                exists = true;
                return;
            }
        }
    });
    return exists;
}

BOOL CRegistryStore::CreateKey(const std::string& keyPath)
{
    if (!IsStorableKeyPath(keyPath)) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    return CIniFileCache::Instance().Modify(m_path, [keyPath](CIniDocument& document) {
        if (document.HasSection(keyPath)) {
            return false;
        }
        document.ReplaceSection(keyPath, {});
        return true;
    });
}

std::optional<CRegistryStore::Value> CRegistryStore::QueryValue(const std::string& keyPath,
                                                                const std::string& name) const
{
    std::optional<Value> value;
    CIniFileCache::Instance().Read(m_path, [&](const CIniDocument& document) {
        if (const std::string* stored = document.FindValue(keyPath, ValueName(name))) {
            value = Decode(*stored);
        }
    });
    return value;
}

BOOL CRegistryStore::SetValue(const std::string& keyPath, const std::string& name, const Value& value)
{
    if (!IsStorableKeyPath(keyPath) || !IsStorableValueName(name) || HasLineBreak(value.text)) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    return CIniFileCache::Instance().Modify(m_path, [keyPath, name, value](CIniDocument& document) {
        document.SetValue(keyPath, ValueName(name), Encode(value));
        return true;
    });
}

BOOL CRegistryStore::DeleteValue(const std::string& keyPath, const std::string& name)
{
    auto found = std::make_shared<bool>(false);
    BOOL written = CIniFileCache::Instance().Modify(m_path, [keyPath, name, found](CIniDocument& document) {
        *found = document.DeleteKey(keyPath, ValueName(name));
        return *found;
    });
    if (!written) {
        return FALSE;
    }
    return *found ? TRUE : FailWithError(ERROR_FILE_NOT_FOUND);
}

BOOL CRegistryStore::DeleteKey(const std::string& keyPath)
{
    std::string below = keyPath + "\\";
    return CIniFileCache::Instance().Modify(m_path, [keyPath, below](CIniDocument& document) {
        bool removed = false;
        for (const std::string& section : document.SectionNames()) {
            if (strcasecmp(section.c_str(), keyPath.c_str()) == 0 || StartsWithIgnoringCase(section, below)) {
                removed = document.DeleteSection(section) || removed;
            }
        }
        return removed;
    });
}

CRegistryStore& AfxGetRegistryStore()
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    if (g_installedStore != nullptr) {
        return *g_installedStore;
    }
    static CRegistryStore programStore(ProgramFilePath("registry.ini"));
    return programStore;
}

void AfxSetRegistryStore(CRegistryStore* store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    g_installedStore = store;
}

LSTATUS RegOpenKeyEx(HKEY parent, LPCTSTR subKey, DWORD /*options*/, REGSAM /*access*/, PHKEY result)
{
    std::string path;
    if (result == nullptr || !KeyPath(parent, subKey, path)) {
        return ERROR_INVALID_HANDLE;
    }
    if (!AfxGetRegistryStore().KeyExists(path)) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY parent, LPCTSTR subKey, DWORD /*reserved*/, LPTSTR /*keyClass*/, DWORD /*options*/,
                       REGSAM /*access*/, void* /*security*/, PHKEY result, DWORD* disposition)
{
    std::string path;
    if (result == nullptr || !KeyPath(parent, subKey, path)) {
        return ERROR_INVALID_HANDLE;
    }
    CRegistryStore& store = AfxGetRegistryStore();
    bool existed = store.KeyExists(path);
    if (!existed && !store.CreateKey(path)) {
        return static_cast<LSTATUS>(GetLastError());
    }
    if (disposition != nullptr) {
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    }
    *result = new HKEY__{path};
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (RootName(key) == nullptr) {
        delete key;
    }
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY key, LPCTSTR name, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD size)
{
    std::string path;
    if (!KeyPath(key, nullptr, path)) {
        return ERROR_INVALID_HANDLE;
    }
    CRegistryStore::Value value{CRegistryStore::ValueType::String, {}, 0};
    if (type == REG_SZ) {
        const char* text = reinterpret_cast<const char*>(data);
        value.text = text != nullptr ? std::string(text, strnlen(text, size)) : std::string();
    } else if (type == REG_DWORD && data != nullptr && size == sizeof(DWORD)) {
        value.type = CRegistryStore::ValueType::Number;
        std::memcpy(&value.number, data, sizeof value.number);
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    if (!AfxGetRegistryStore().SetValue(path, name != nullptr ? name : "", value)) {
        return static_cast<LSTATUS>(GetLastError());
    }
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY key, LPCTSTR name, DWORD* /*reserved*/, DWORD* type, BYTE* data, DWORD* size)
{
    std::string path;
    if (!KeyPath(key, nullptr, path)) {
        return ERROR_INVALID_HANDLE;
    }
    std::optional<CRegistryStore::Value> value = AfxGetRegistryStore().QueryValue(path, name != nullptr ? name : "");
    if (!value) {
        return ERROR_FILE_NOT_FOUND;
    }
    bool isNumber = value->type == CRegistryStore::ValueType::Number;
    if (type != nullptr) {
        *type = isNumber ? REG_DWORD : REG_SZ;
    }
    DWORD needed = isNumber ? sizeof(DWORD) : static_cast<DWORD>(value->text.size() + 1);
    if (data == nullptr || size == nullptr) {
        if (size != nullptr) {
            *size = needed;
        }
        return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (isNumber) {
        std::memcpy(data, &value->number, sizeof value->number);
    } else {
        std::memcpy(data, value->text.c_str(), needed);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValue(HKEY key, LPCTSTR name)
{
    std::string path;
    if (!KeyPath(key, nullptr, path)) {
        return ERROR_INVALID_HANDLE;
    }
    if (!AfxGetRegistryStore().DeleteValue(path, name != nullptr ? name : "")) {
        return static_cast<LSTATUS>(GetLastError());
    }
    return ERROR_SUCCESS;
}
