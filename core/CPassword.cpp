#include "core/CPassword.h"

#include "core/TextHelpers.h"

#include <cstdio>

namespace {

constexpr CPassword::ScrambleKey kDefaultScrambleKey = {
    0x5A, 0x1C, 0xE3, 0x47, 0x9B, 0x2F, 0xD0, 0x66,
    0x81, 0x3E, 0xB5, 0x0D, 0x74, 0xC9, 0x18, 0xAF,
};

CPassword::ScrambleKey g_scrambleKey = kDefaultScrambleKey;

bool IsStorable(BYTE ch)
{
    return ch >= 0x20 && ch <= 0x7E && ch != '"';
}

bool IsAsciiHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Reads the "%08x" escape after a backslash at text[at]. A stored form cut
// short keeps the digits that are there, so damaged text decodes to
// something wrong rather than reading past its end.
BYTE ReadHexEscape(const std::string& text, std::size_t& at)
{
    unsigned value = 0;
    std::size_t digits = 0;
    while (digits < 8 && at < text.size() && IsAsciiHexDigit(text[at])) {
        value = value * 16 + static_cast<unsigned>(HexDigitValue(text[at]));
        ++at;
        ++digits;
    }
    return static_cast<BYTE>(value & 0xFF);
}

} // namespace

const CPassword::ScrambleKey& CPassword::GetDefaultScrambleKey()
{
    return kDefaultScrambleKey;
}

const CPassword::ScrambleKey& CPassword::GetScrambleKey()
{
    return g_scrambleKey;
}

void CPassword::SetScrambleKey(const ScrambleKey& key)
{
    g_scrambleKey = key;
}

void CPassword::SetPassword(const CString& plain)
{
    const std::string& text = plain.GetStdString();
    std::string stored;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<BYTE>(text[i]);
        const BYTE rotated = (i % 2) ? RotateRight8(byte, 3) : RotateLeft8(byte, 4);
        const BYTE scrambled = rotated ^ g_scrambleKey[i % 16];
        if (IsStorable(scrambled)) {
            stored += static_cast<char>(scrambled);
            if (scrambled == '\\')
                stored += '\\';
            continue;
        }
        char escape[16];
        std::snprintf(escape, sizeof escape, "\\%08x", static_cast<unsigned>(scrambled));
        stored += escape;
    }
    m_strScrambled = CString(std::move(stored));
}

CString CPassword::GetPassword() const
{
    const std::string& stored = m_strScrambled.GetStdString();
    std::string plain;
    std::size_t at = 0;
    for (std::size_t k = 0; at < stored.size(); ++k) {
        BYTE ch = static_cast<BYTE>(stored[at++]);
        if (ch == '\\') {
            if (at < stored.size() && stored[at] == '\\')
                ++at;
            else
                ch = ReadHexEscape(stored, at);
        }
        ch ^= g_scrambleKey[k % 16];
        plain += static_cast<char>((k % 2) ? RotateLeft8(ch, 3) : RotateRight8(ch, 4));
    }
    return CString(std::move(plain));
}
