#include "platform/afx/PathNames.h"

#include <algorithm>

std::string AfxNormalizePath(const char* path)
{
    return path == nullptr ? std::string() : AfxNormalizePath(std::string_view(path));
}

std::string AfxNormalizePath(std::string_view path)
{
    std::string normalized(path);
    std::replace(normalized.begin(), normalized.end(), '\\', '/');
    return normalized;
}
