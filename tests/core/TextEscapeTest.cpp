#include "core/TextEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEscape, XmlCharacterData)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Lake 2", "Lake 2"},
        {"pH & <T>", "pH &amp; &lt;T&gt;"},
        {"\"mg'L\"", "&quot;mg&apos;L&quot;"},
        {"&amp;", "&amp;amp;"},
        {"\xC2\xB5S/cm", "\xC2\xB5S/cm"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(EscapeXmlText(c.text), c.escaped) << c.text;
    EXPECT_STREQ(EscapeXmlText(nullptr), "");
}

// U+FFFD as UTF-8, for the table below.
#define XML10_FFFD "\xEF\xBF\xBD"

TEST(TextEscape, Xml10TextIsWellFormedUtf8WithOnlyAllowedCharacters)
{
    const struct {
        std::string text;
        std::string safe;
        int changed;
    } cases[] = {
        {"", "", 0},
        {"Lake 2 & <T>", "Lake 2 & <T>", 0},
        {"tab\tline\ncr\r", "tab\tline\ncr\r", 0},
        {"\xC2\xB5S/cm \xE2\x82\xAC \xF0\x9F\x8C\x8A", "\xC2\xB5S/cm \xE2\x82\xAC \xF0\x9F\x8C\x8A", 0},
        {"a\x01" "b\x1F\x0B\x0C", "a" XML10_FFFD "b" XML10_FFFD XML10_FFFD XML10_FFFD, 4},
        {std::string("nul\0x", 5), "nul" XML10_FFFD "x", 1},
        {"\x7F\xC2\x85", "\x7F\xC2\x85", 0},  // allowed, if discouraged
        {"Caf\xE9", "Caf" XML10_FFFD, 1},           // code page 1252, not UTF-8
        {"\xC0\xAF", XML10_FFFD XML10_FFFD, 2},      // overlong "/"
        {"\xE0\x80\xAF", XML10_FFFD XML10_FFFD XML10_FFFD, 3},
        {"\xED\xA0\x80x", XML10_FFFD XML10_FFFD XML10_FFFD "x", 3},  // lone high surrogate
        {"\xED\xBF\xBF", XML10_FFFD XML10_FFFD XML10_FFFD, 3},       // lone low surrogate
        {"\xEF\xBF\xBE\xEF\xBF\xBF", XML10_FFFD XML10_FFFD, 2},     // U+FFFE, U+FFFF
        {"\xF4\x90\x80\x80", XML10_FFFD XML10_FFFD XML10_FFFD XML10_FFFD, 4},  // past U+10FFFF
        {"cut \xE2\x82", "cut " XML10_FFFD XML10_FFFD, 2},
        {"\x80\xBF", XML10_FFFD XML10_FFFD, 2},
        {XML10_FFFD, XML10_FFFD, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        int changed = -1;
        const CString safe = MakeXml10Text(CString(c.text.data(), static_cast<int>(c.text.size())), &changed);
        EXPECT_EQ(std::string(safe.GetString(), static_cast<std::size_t>(safe.GetLength())), c.safe);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(TextEscape, CsvFields)
{
    const struct {
        const char* text;
        const char* field;
        const char* quoted;
    } cases[] = {
        {"", "", "\"\""},
        {"Temp (C)", "Temp (C)", "\"Temp (C)\""},
        {"Lake, North", "\"Lake, North\"", "\"Lake, North\""},
        {"Lake, \"North\"", "\"Lake, \"\"North\"\"\"", "\"Lake, \"\"North\"\"\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(MakeCsvField(c.text), c.field) << c.text;
        EXPECT_STREQ(QuoteCsvField(c.text), c.quoted) << c.text;
    }
    EXPECT_STREQ(MakeCsvField(nullptr), "");
    EXPECT_STREQ(QuoteCsvField(nullptr), "\"\"");
}

} // namespace
