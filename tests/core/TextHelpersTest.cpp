#include "core/TextHelpers.h"
#include "platform/afx/StringTable.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(TextHelpers, UnescapeCString)
{
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {R"(a\tb\nc)", "a\tb\nc"},
        {R"(\a\b\f\r\v)", "\a\b\f\r\v"},
        {R"(\"q\" \'s\' \? \\)", "\"q\" 's' ? \\"},
        {R"(\x\y)", "xy"},   // unknown escape: the character is kept
        {R"(end\)", "end"},  // trailing backslash dropped
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeCString(c.in).GetStdString(), c.out) << c.in;
}

TEST(TextHelpers, MakeIdentifierAndMakeNextName)
{
    EXPECT_EQ(MakeIdentifier("a-b c"), "a_b_c");
    EXPECT_EQ(MakeIdentifier("Temp_2 (\xB0""C)"), "Temp_2___C_");

    const struct {
        const char* in;
        const char* out;
    } names[] = {
        {"Logger", "Logger 1"}, {"Logger 1", "Logger 2"}, {"Pump9", "Pump10"},
        {"007", "8"},           {"", " 1"},               {"Site 099", "Site 100"},
    };
    for (const auto& n : names)
        EXPECT_EQ(MakeNextName(n.in), n.out) << n.in;
}

// Text from a device: anything but a hex digit is refused, also the letters
// and signs next to the digit ranges.
TEST(TextHelpers, ParseHexDigitRefusesWhatIsNoHexDigit)
{
    const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
                                          {'g', -1}, {'G', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1},
                                          {' ', -1}, {'\0', -1}, {'\xff', -1}};
    for (const auto& [ch, value] : cases)
        EXPECT_EQ(ParseHexDigit(ch), value) << static_cast<int>(ch);
}

TEST(TextHelpers, HexDigitsAndRotations)
{
    EXPECT_EQ(HexDigitValue('7'), 7);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexPairToByte('a', '5'), 0xA5);
    EXPECT_EQ(HexPairToByte('0', 'F'), 0x0F);

    EXPECT_EQ(RotateLeft8(0x81, 1), 0x03);
    EXPECT_EQ(RotateLeft8(0x12, 4), 0x21);
    EXPECT_EQ(RotateRight8(0x03, 1), 0x81);
    EXPECT_EQ(RotateRight8(0xB4, 3), 0x96);
    EXPECT_EQ(RotateLeft8(0x5A, 0), 0x5A);
    EXPECT_EQ(RotateLeft8(0x5A, 8), 0x5A);
    for (int v = 0; v < 256; ++v)
        for (int n = 0; n < 8; ++n)
            ASSERT_EQ(RotateRight8(RotateLeft8(static_cast<BYTE>(v), n), n), v);
}

TEST(TextHelpers, LoadStringIntoReplacesOrEmpties)
{
    AfxSetStringResolver([](UINT id) -> std::optional<std::string> {
        if (id == 62597)
            return std::string("Data buffer full.");
        return std::nullopt;
    });
    CString text = "old";
    LoadStringInto(text, 62597);
    EXPECT_EQ(text, "Data buffer full.");
    LoadStringInto(text, 1);
    EXPECT_EQ(text, "");
    AfxSetStringResolver({});
}

} // namespace
