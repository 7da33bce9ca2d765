#include "reports/output/PdfWinAnsiText.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kMissingWinAnsi = '?';

// The code points of bytes 0x80 to 0x9F, where code page 1252 departs from
// Latin-1; 0 for the five bytes it leaves unassigned.
constexpr std::array<char32_t, 32> kWinAnsiHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char WinAnsiByteOf(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (std::size_t k = 0; k < kWinAnsiHighControls.size(); ++k) {
        if (kWinAnsiHighControls[k] != 0 && kWinAnsiHighControls[k] == code)
            return static_cast<char>(0x80 + k);
    }
    return kMissingWinAnsi;
}

// The length of the UTF-8 sequence that lead starts, 0 for a byte that
// starts none.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of the sequence of length n at text[at], or none when a
// byte after the lead is not a continuation byte or the form is overlong.
bool DecodeUtf8(std::string_view text, std::size_t at, std::size_t n, char32_t& code)
{
    if (at + n > text.size())
        return false;
    static constexpr std::array<unsigned char, 5> kLeadMask = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    code = static_cast<unsigned char>(text[at]) & kLeadMask[n];
    for (std::size_t k = 1; k < n; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if ((byte & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (byte & 0x3F);
    }
    return code >= kSmallest[n] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

}  // namespace

std::string PdfWinAnsiText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
        char32_t code = 0;
        if (n == 0 || !DecodeUtf8(text, at, n, code)) {
            out.push_back(kMissingWinAnsi);
            ++at;
            continue;
        }
        out.push_back(WinAnsiByteOf(code));
        at += n;
    }
    return out;
}
