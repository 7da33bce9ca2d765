#include "core/TextEscape.h"

#include "platform/afx/Utf16Text.h"

#include <cstring>
#include <string>

CString EscapeXmlText(LPCTSTR text)
{
    CString escaped;
    for (LPCTSTR p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        switch (*p) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += *p; break;
        }
    }
    return escaped;
}

CString QuoteCsvField(LPCTSTR text)
{
    CString quoted("\"");
    for (LPCTSTR p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '"')
            quoted += '"';
        quoted += *p;
    }
    quoted += '"';
    return quoted;
}

CString MakeCsvField(LPCTSTR text)
{
    const char* field = text != nullptr ? text : "";
    if (std::strpbrk(field, ",\"\r\n") == nullptr)
        return CString(field);
    return QuoteCsvField(field);
}

namespace {

constexpr char32_t kXmlReplacementChar = 0xFFFD;

// The code point of the well-formed UTF-8 sequence at text[at], and its
// length in n; 0 in n when the bytes there are no shortest-form sequence
// of a scalar value.
char32_t DecodeXmlUtf8At(const unsigned char* text, std::size_t size, std::size_t at, std::size_t& n)
{
    n = 0;
    const unsigned char lead = text[at];
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        n = 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > size)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[at + i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (text[at + i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    n = length;
    return c;
}

bool IsXml10Char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

} // namespace

CString MakeXml10Text(const CString& text, int* pnChanged)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.GetString());
    const std::size_t size = static_cast<std::size_t>(text.GetLength());
    std::string out;
    out.reserve(size);
    int nChanged = 0;
    for (std::size_t at = 0; at < size;) {
        std::size_t n = 0;
        const char32_t c = DecodeXmlUtf8At(bytes, size, at, n);
        if (n == 0 || !IsXml10Char(c)) {
            AppendUtf8(out, kXmlReplacementChar);
            ++nChanged;
            at += n == 0 ? 1 : n;
            continue;
        }
        out.append(reinterpret_cast<const char*>(bytes + at), n);
        at += n;
    }
    if (pnChanged != nullptr)
        *pnChanged = nChanged;
    return nChanged == 0 ? text : CString(out.data(), static_cast<int>(out.size()));
}
