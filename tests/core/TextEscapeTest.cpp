#include "core/TextEscape.h"

#include <gtest/gtest.h>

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
