#pragma once
// Paths as stored settings and device libraries spell them may use '\'
// between folders. Every file function of the platform layer reads a path
// through AfxNormalizePath first, so a path that one function finds is a
// path that every other one opens.

#include <string>
#include <string_view>

// path with every '\' turned into '/'; "" for a null path.
std::string AfxNormalizePath(const char* path);
std::string AfxNormalizePath(std::string_view path);
