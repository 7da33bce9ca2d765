// UTF-8 turned into the one-byte code page of the PDF writer's fonts.

#include "reports/output/PdfWinAnsiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WinAnsiCase {
    const char* what;
    std::string utf8;
    std::string winAnsi;
};

TEST(PdfWinAnsiText, EachCharacterBecomesItsByteOrAQuestionMark)
{
    const WinAnsiCase cases[] = {
        {"ASCII", "Probe 7: 100% ~{}\r\n", "Probe 7: 100% ~{}\r\n"},
        {"Latin-1 half", "( °C ) µS/cm ÄÖÜß éàç ÿ ±½", "( \xB0" "C ) \xB5S/cm \xC4\xD6\xDC\xDF \xE9\xE0\xE7 \xFF \xB1\xBD"},
        {"no-break space", "1\u00A0m", "1\xA0m"},
        {"code page's own 0x80..0x9F", "€ ‚ƒ„…†‡ˆ‰Š‹Œ Ž ‘’“”•–—˜™š›œ žŸ",
         "\x80 \x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C \x8E \x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C \x9E\x9F"},
        {"outside the code page", "Ω → 温度 😀 \u0081", "? ? ?? ? ?"},
        {"malformed", "a\xC3" "b \xB0 \xC0\xAF \xED\xA0\x80 \xF5 \xE2\x82", "a?b ? ?? ??? ? ??"},
        {"empty", "", ""},
    };
    for (const WinAnsiCase& c : cases) {
        EXPECT_EQ(PdfWinAnsiText(c.utf8), c.winAnsi) << c.what;
    }
}

}  // namespace
