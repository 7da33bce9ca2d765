#include "datasrc/BackupPaths.h"

#include "platform/win/WinFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsersMarker = "/USERS/";

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<std::string> SplitParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool IsSafePart(const std::string& part)
{
    return !part.empty() && part != "." && part != ".." && part.find(':') == std::string::npos;
}

bool IsLink(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

} // namespace

std::string CanonicalPath(LPCTSTR path)
{
    const std::string normal = NormalizeWinPath(path);
    if (normal.empty())
        return {};
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(normal, error), error);
    if (error)
        return {};
    std::string text = canonical.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

BOOL IsSamePath(LPCTSTR a, LPCTSTR b)
{
    const std::string ca = CanonicalPath(a);
    return !ca.empty() && ca == CanonicalPath(b);
}

BOOL IsPathWithin(LPCTSTR inner, LPCTSTR outer)
{
    const std::string ci = CanonicalPath(inner);
    const std::string co = CanonicalPath(outer);
    if (ci.empty() || co.empty())
        return FALSE;
    if (ci == co)
        return TRUE;
    const std::string prefix = co == "/" ? co : co + "/";
    return ci.compare(0, prefix.size(), prefix) == 0;
}

BOOL PathsOverlap(LPCTSTR a, LPCTSTR b)
{
    return IsPathWithin(a, b) || IsPathWithin(b, a);
}

BOOL ResolveRestoreTarget(const std::string& storedName, LPCTSTR usersFolder, CString& target)
{
    const std::string name = NormalizeWinPath(storedName.c_str());
    const size_t marker = Upper(name).find(kUsersMarker);
    if (marker == std::string::npos || marker == 0)
        return FALSE; // a name outside any Users folder cannot land inside ours
    const std::string rest = name.substr(marker + std::strlen(kUsersMarker));
    const std::vector<std::string> parts = SplitParts(rest);
    if (!std::all_of(parts.begin(), parts.end(), IsSafePart))
        return FALSE;
    fs::path walk(NormalizeWinPath(usersFolder));
    for (const std::string& part : parts) {
        walk /= part;
        if (IsLink(walk))
            return FALSE;
    }
    if (!IsPathWithin(walk.string().c_str(), usersFolder))
        return FALSE;
    target = walk.string().c_str();
    return TRUE;
}

BOOL IsDrivePath(LPCTSTR path)
{
    return path != nullptr && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}
