#include "platform/win/PrivateProfile.h"

#include "platform/afx/PathNames.h"
#include "platform/win/IniFileCache.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinError.h"
#include "platform/win/WinFiles.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string ProfilePath(LPCTSTR fileName)
{
    std::string path = AfxNormalizePath(fileName);
    if (path.find('/') == std::string::npos) {
        return ProgramFilePath(path);
    }
    return path;
}

std::optional<std::string> OptionalText(LPCTSTR text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

bool HasLineBreak(LPCTSTR text)
{
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

// A value as a read returns it: one pair of matching quotes removed.
std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string DefaultText(LPCTSTR defaultValue)
{
    std::string text = defaultValue != nullptr ? defaultValue : "";
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

DWORD CopyString(std::string_view text, LPTSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<DWORD>(count);
}

// Copies strings as a double-NUL-terminated list; a list too long for the
// buffer is cut, ends with two NULs and gives size - 2.
DWORD CopyList(const std::vector<std::string>& items, LPTSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string list;
    for (const std::string& item : items) {
        list += item;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size > 1) {
            buffer[1] = '\0';
        }
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Parses the blanks, optional sign and decimal digits at the start of text; the
// result wraps to 32 bits, as the platform's conversion does.
UINT LeadingDecimal(std::string_view text)
{
    bool negative = false;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i; // blanks kept inside quotes
    }
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    UINT value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<UINT>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

} // namespace

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName)
{
    if (fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CopyString(DefaultText(defaultValue), buffer, size);
    }
    std::vector<std::string> list;
    std::string value;
    bool found = false;
    bool exists = CIniFileCache::Instance().Read(ProfilePath(fileName), [&](const CIniDocument& document) {
        if (section == nullptr) {
            list = document.SectionNames();
        } else if (key == nullptr) {
            list = document.KeyNames(section);
        } else if (const std::string* stored = document.FindValue(section, key)) {
            value = Unquoted(*stored);
            found = true;
        }
    });
    SetLastError(exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    if (section == nullptr || key == nullptr) {
        return CopyList(list, buffer, size);
    }
    return CopyString(found ? value : DefaultText(defaultValue), buffer, size);
}

UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName)
{
    if (section == nullptr || key == nullptr || fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<UINT>(defaultValue);
    }
    std::string value;
    bool found = false;
    CIniFileCache::Instance().Read(ProfilePath(fileName), [&](const CIniDocument& document) {
        if (const std::string* stored = document.FindValue(section, key)) {
            value = Unquoted(*stored);
            found = true;
        }
    });
    return found ? LeadingDecimal(value) : static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName)
{
    if (section == nullptr || fileName == nullptr || *fileName == '\0') {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    // The edit owns copies: a batch replays it when it commits.
    std::string sectionName(section);
    std::optional<std::string> keyName = OptionalText(key);
    std::optional<std::string> newValue = OptionalText(value);
    return CIniFileCache::Instance().Modify(ProfilePath(fileName), [sectionName, keyName, newValue](CIniDocument& document) {
        if (!keyName) {
            return document.DeleteSection(sectionName);
        }
        if (!newValue) {
            return document.DeleteKey(sectionName, *keyName);
        }
        document.SetValue(sectionName, *keyName, *newValue);
        return true;
    });
}

DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR buffer, DWORD size, LPCTSTR fileName)
{
    if (section == nullptr || fileName == nullptr || *fileName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return CopyList({}, buffer, size);
    }
    std::vector<std::string> entries;
    bool exists = CIniFileCache::Instance().Read(
        ProfilePath(fileName), [&](const CIniDocument& document) { entries = document.SectionEntries(section); });
    SetLastError(exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return CopyList(entries, buffer, size);
}

BOOL WritePrivateProfileSection(LPCTSTR section, LPCTSTR entries, LPCTSTR fileName)
{
    if (section == nullptr || fileName == nullptr || *fileName == '\0' || HasLineBreak(section)) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    std::vector<std::string> lines;
    for (LPCTSTR entry = entries; entry != nullptr && *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (HasLineBreak(entry)) {
            return FailWithError(ERROR_INVALID_PARAMETER);
        }
        lines.emplace_back(entry);
    }
    std::string sectionName(section);
    const bool deleteSection = entries == nullptr;
    return CIniFileCache::Instance().Modify(ProfilePath(fileName),
                                            [sectionName, deleteSection, lines](CIniDocument& document) {
                                                if (deleteSection) {
                                                    return document.DeleteSection(sectionName);
                                                }
                                                document.ReplaceSection(sectionName, lines);
                                                return true;
                                            });
}

DWORD GetPrivateProfileSectionNames(LPTSTR buffer, DWORD size, LPCTSTR fileName)
{
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

CProfileWriteBatch::CProfileWriteBatch(LPCTSTR fileName)
{
    if (fileName == nullptr || *fileName == '\0') {
        return;
    }
    m_path = ProfilePath(fileName);
    m_open = CIniFileCache::Instance().BeginBatch(m_path);
}

CProfileWriteBatch::~CProfileWriteBatch()
{
    Commit();
}

BOOL CProfileWriteBatch::Commit()
{
    if (!m_open) {
        return TRUE;
    }
    m_open = false;
    return CIniFileCache::Instance().CommitBatch(m_path);
}
