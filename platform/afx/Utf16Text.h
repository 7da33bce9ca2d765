#pragma once
// UTF-16LE text, as files and peers of the other platform write it, to the
// program's UTF-8.

#include <cstddef>
#include <string>

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);

// The UTF-8 form of nBytes of UTF-16LE; an unpaired surrogate becomes
// U+FFFD and an odd last byte is dropped.
std::string Utf16LeToUtf8(const char* bytes, std::size_t nBytes);
