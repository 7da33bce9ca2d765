#include "platform/afx/CString.h"
#include "platform/afx/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

TEST(CStringTest, ConstructionKeepsBytesAndConvertsToCString)
{
    EXPECT_STREQ(CString(static_cast<const char*>(nullptr)), "");
    EXPECT_STREQ(CString('-', 3), "---");
    EXPECT_STREQ(CString('-', -2), "");
    EXPECT_STREQ(CString(std::string("abc")), "abc");

    const char withNul[] = {'a', '\0', 'b'};
    const CString counted(withNul, 3);
    EXPECT_EQ(counted.GetLength(), 3);
    EXPECT_EQ(counted.GetAt(2), 'b');

    const CString text("h\xC3\xA9llo"); // UTF-8 stays as bytes
    EXPECT_EQ(text.GetLength(), 6);
    const LPCTSTR raw = text;
    EXPECT_EQ(std::strcmp(raw, "h\xC3\xA9llo"), 0);
}

TEST(CStringTest, OutOfRangeAccessIsHarmless)
{
    CString s("ab");
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s[std::size_t{1}], 'b');
    EXPECT_EQ(s[1L << 40], '\0'); // not truncated to a small int index
    EXPECT_EQ(s.GetAt(5), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    s.SetAt(7, 'x');
    s.SetAt(0, 'A');
    EXPECT_STREQ(s, "Ab");
}

TEST(CStringTest, ExtractionClampsCountsAndPositions)
{
    const CString s("abcdef");
    const struct {
        CString actual;
        const char* expected;
    } cases[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 3), "cde"},   {s.Mid(4, 10), "ef"},  {s.Mid(6), ""},
        {s.Mid(-3, 2), "ab"},   {s.Mid(1, -1), ""},     {s.Mid(99), ""},       {s.Left(2), "ab"},
        {s.Left(-1), ""},       {s.Left(99), "abcdef"}, {s.Right(2), "ef"},    {s.Right(99), "abcdef"},
        {s.Right(-4), ""},      {s.SpanIncluding("cba"), "abc"}, {s.SpanExcluding("dx"), "abc"},
        {s.SpanIncluding("z"), ""}, {s.SpanExcluding(""), "abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.actual, c.expected);
}

TEST(CStringTest, SearchReturnsMinusOneOutsideTheString)
{
    const CString s("a.b.c");
    const struct {
        int actual;
        int expected;
    } cases[] = {
        {s.Find('.'), 1},      {s.Find('.', 2), 3},   {s.Find('.', 4), -1},  {s.Find('.', -1), -1},
        {s.Find('x'), -1},     {s.Find("b.c"), 2},    {s.Find("b", 3), -1},  {s.Find("", 5), 5},
        {s.Find("", 6), -1},   {s.Find(static_cast<const char*>(nullptr)), -1},
        {s.ReverseFind('.'), 3}, {s.ReverseFind('x'), -1}, {s.FindOneOf("cb"), 2}, {s.FindOneOf(""), -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(CStringTest, TrimVariants)
{
    const struct {
        CString actual;
        const char* expected;
    } cases[] = {
        {CString(" \t a b \r\n").Trim(), "a b"},
        {CString("  a  ").TrimLeft(), "a  "},
        {CString("  a  ").TrimRight(), "  a"},
        {CString("xxaxx").Trim('x'), "a"},
        {CString("xxaxx").TrimLeft('x'), "axx"},
        {CString("-+a+-").Trim("+-"), "a"},
        {CString("-+a+-").TrimRight("+-"), "-+a"},
        {CString("   ").Trim(), ""},
        {CString("\xC2\xA0x").Trim(), "\xC2\xA0x"}, // non-ASCII bytes are not blanks
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.actual, c.expected);
}

TEST(CStringTest, EditingOperationsReturnCountsOrLengths)
{
    CString s("a-b-c");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_STREQ(s, "a+b+c");

    s = "aXa";
    EXPECT_EQ(s.Replace("a", "aa"), 2); // replacement containing the pattern must not loop
    EXPECT_STREQ(s, "aaXaa");
    EXPECT_EQ(s.Replace("", "y"), 0);
    EXPECT_EQ(s.Replace("aa", ""), 2);
    EXPECT_STREQ(s, "X");
    EXPECT_EQ(s.Replace("nothing", "y"), 0);

    s = "banana";
    EXPECT_EQ(s.Remove('a'), 3);
    EXPECT_STREQ(s, "bnn");

    s = "ace";
    EXPECT_EQ(s.Insert(1, 'b'), 4);
    EXPECT_EQ(s.Insert(99, "fg"), 6);
    EXPECT_EQ(s.Insert(-5, s), 12); // inserting itself
    EXPECT_STREQ(s, "abcefgabcefg");

    EXPECT_EQ(s.Delete(3, 3), 9);
    EXPECT_EQ(s.Delete(7, 100), 7);
    EXPECT_EQ(s.Delete(50), 7);
    EXPECT_EQ(s.Delete(0, 0), 7);
    EXPECT_STREQ(s, "abcabce");

    s.Truncate(3);
    EXPECT_STREQ(s, "abc");
    s.Truncate(10);
    EXPECT_STREQ(s, "abc");
}

TEST(CStringTest, CaseMappingAndComparison)
{
    CString s("Caf\xC3\xA9 Ab1");
    EXPECT_STREQ(CString(s).MakeUpper(), "CAF\xC3\xA9 AB1");
    EXPECT_STREQ(CString(s).MakeLower(), "caf\xC3\xA9 ab1");
    EXPECT_STREQ(CString("abc").MakeReverse(), "cba");

    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    EXPECT_EQ(CString("b").Compare("abc"), 1);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("ab").CompareNoCase("ABC"), -1);
    EXPECT_EQ(CString("abc").Compare(nullptr), 1);

    const CString b("b");
    EXPECT_TRUE(b == "b");
    EXPECT_TRUE("b" == b);
    EXPECT_TRUE(b != "a");
    EXPECT_TRUE(b > "a");
    EXPECT_TRUE("a" < b);
    EXPECT_TRUE(b <= CString("b"));
    EXPECT_TRUE(b >= "b");
    EXPECT_FALSE(b == CString("B"));

    // Usable as an ordered key.
    std::map<CString, int> ordered{{"b", 2}, {"a", 1}};
    EXPECT_STREQ(ordered.begin()->first, "a");
}

TEST(CStringTest, ConcatenationWithEveryOperandKind)
{
    CString s = CString("a") + "b" + 'c' + CString("d");
    s = "<" + s + '>';
    s += std::string("!");
    s += '?';
    EXPECT_STREQ(s, "<abcd>!?");
    s = 'x' + s;
    EXPECT_STREQ(s, "x<abcd>!?");
}

TEST(CStringTest, BufferAccessFollowsReleaseBuffer)
{
    CString s("old");
    char* p = s.GetBuffer(16);
    std::strcpy(p, "written");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 7);
    EXPECT_STREQ(s, "written");

    p = s.GetBuffer(0);
    p[0] = 'W';
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "Wri");

    p = s.GetBufferSetLength(5);
    std::memcpy(p, "12345", 5);
    s.ReleaseBuffer(99); // longer than the buffer: clamped
    EXPECT_STREQ(s, "12345");
}

TEST(CStringTest, TokenizeSkipsEmptyFieldsAndEnds)
{
    const CString s(",a,,b;c;");
    std::vector<CString> tokens;
    int pos = 0;
    for (CString t = s.Tokenize(",;", pos); pos != -1; t = s.Tokenize(",;", pos))
        tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_STREQ(tokens[0], "a");
    EXPECT_STREQ(tokens[1], "b");
    EXPECT_STREQ(tokens[2], "c");

    // Without separators the rest is one token and the walk still ends.
    pos = 2;
    EXPECT_STREQ(s.Tokenize("", pos), ",,b;c;");
    EXPECT_TRUE(s.Tokenize("", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
}

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetStringResolver([](UINT id) -> std::optional<std::string> {
            switch (id) {
            case 100: return std::string("Dialing %1...");
            case 101: return std::string("%2 of %1 (%3)");
            case 102: return std::string("%d samples");
            default: return std::nullopt;
            }
        });
    }
    void TearDown() override { AfxSetStringResolver(nullptr); }
};

TEST_F(StringTableTest, LoadStringUsesTheResolverAndKeepsTextOnUnknownIds)
{
    CString s("kept");
    EXPECT_FALSE(s.LoadString(999));
    EXPECT_STREQ(s, "kept");
    EXPECT_TRUE(s.LoadString(100));
    EXPECT_STREQ(s, "Dialing %1...");

    AfxSetStringResolver(nullptr);
    EXPECT_FALSE(s.LoadString(100));
}

TEST_F(StringTableTest, FormatFromStringIds)
{
    CString s;
    s.Format(102u, 7);
    EXPECT_STREQ(s, "7 samples");

    AfxFormatString1(s, 100, "555-0100");
    EXPECT_STREQ(s, "Dialing 555-0100...");
    AfxFormatString2(s, 101, "ten", "two");
    EXPECT_STREQ(s, "two of ten (%3)"); // placeholder without a string stays
    AfxFormatString1(s, 999, "x");
    EXPECT_TRUE(s.IsEmpty());
}

} // namespace
