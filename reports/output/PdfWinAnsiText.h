#pragma once
// The PDF writer's standard fonts take one byte a character in the Windows
// code page 1252 (WinAnsiEncoding), while the program's text is UTF-8: every
// string shown or measured goes through PdfWinAnsiText first, so that "°C"
// prints as typed and its width is that of the two characters printed.

#include <string>
#include <string_view>

// text in code page 1252: ASCII unchanged, every other character that the
// code page holds as its one byte, and '?' for a character it lacks and for
// each byte of a malformed UTF-8 sequence.
std::string PdfWinAnsiText(std::string_view text);
