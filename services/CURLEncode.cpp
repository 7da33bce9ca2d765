#include "services/CURLEncode.h"

#include <cstring>
#include <string>

namespace {

// The characters that are escaped although they are printable ASCII, in the
// order of the program's table.
constexpr char kReserved[] = "\"<>%\\^[]`+$,@:;/!#?=&";
constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

CString CURLEncode::EncodeString(LPCTSTR text) const
{
    if (!text)
        return CString();
    const std::size_t length = std::strlen(text);
    std::string out;
    // Each escaped byte grows by two: reserve for the common case of a few.
    out.reserve(length + length / 4);
    for (const char* p = text; *p; ++p) {
        if (NeedsEscape(*p))
            out += EscapeChar(*p).GetString();
        else
            out += *p;
    }
    return CString(out.c_str());
}

BOOL CURLEncode::NeedsEscape(char ch)
{
    if (ch != '\0' && std::strchr(kReserved, ch))
        return TRUE;
    // Taken as signed, so the bytes 0x80 to 0xFF fall below the space too.
    const auto value = static_cast<signed char>(ch);
    return value <= 32 || value >= 123;
}

CString CURLEncode::EscapeChar(char ch)
{
    const auto value = static_cast<unsigned char>(ch);
    const char escape[4] = {'%', kHexDigits[value >> 4], kHexDigits[value & 0x0F], '\0'};
    return CString(escape);
}
