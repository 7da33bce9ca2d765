#include "core/TextHelpers.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

char EscapedChar(char ch)
{
    switch (ch) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return ch; // \" \' \? \\ and every other character stand for themselves
    }
}

bool IsAsciiDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

} // namespace

CString UnescapeCString(const CString& text)
{
    const std::string& in = text.GetStdString();
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i < in.size())
            out += EscapedChar(in[i]);
    }
    return CString(std::move(out));
}

CString EscapeNonPrintable(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch == '\\')
            out += "\\\\";
        else if (ch >= 0x20 && ch <= 0x7E)
            out += static_cast<char>(ch);
        else
            out.AppendFormat("\\x%02X", ch);
    }
    return out;
}

CString MakeIdentifier(const CString& text)
{
    std::string out = text.GetStdString();
    for (char& ch : out) {
        const auto byte = static_cast<unsigned char>(ch);
        if (!std::isalnum(byte) && ch != '_')
            ch = '_';
    }
    return CString(std::move(out));
}

CString MakeNextName(const CString& name)
{
    const std::string& text = name.GetStdString();
    std::size_t digitsAt = text.size();
    while (digitsAt > 0 && IsAsciiDigit(text[digitsAt - 1]))
        --digitsAt;
    if (digitsAt == text.size())
        return CString(text + " 1");
    // A run too long for a number saturates instead of overflowing.
    const long long number = std::strtoll(text.c_str() + digitsAt, nullptr, 10);
    const long long next = number >= LLONG_MAX ? LLONG_MAX : number + 1;
    return CString(text.substr(0, digitsAt) + std::to_string(next));
}

int HexDigitValue(char ch)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (upper >= 'A')
        return upper - 'A' + 10;
    return upper - '0';
}

int ParseHexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

BYTE HexPairToByte(char high, char low)
{
    return static_cast<BYTE>(16 * HexDigitValue(high) + HexDigitValue(low));
}

BYTE RotateLeft8(BYTE value, int count)
{
    count &= 7;
    return static_cast<BYTE>((value << count) | (value >> ((8 - count) & 7)));
}

BYTE RotateRight8(BYTE value, int count)
{
    count &= 7;
    return static_cast<BYTE>((value >> count) | (value << ((8 - count) & 7)));
}

void LoadStringInto(CString& text, UINT id)
{
    if (!text.LoadString(id))
        text.Empty();
}
