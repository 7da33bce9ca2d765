// Escaping of form values: the table of cases, the set of bytes that pass,
// and every byte value read back by Python's decoder, which knows nothing
// of our code.

#include "services/CURLEncode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace {

struct EncodeCase {
    const char* input;
    const char* expected;
};

TEST(URLEncodeTest, TableOfCases)
{
    const EncodeCase cases[] = {
        {"", ""},
        {"a b", "a%20b"},
        {"x+y=z&w", "x%2By%3Dz%26w"},
        {"~", "%7E"},
        {"{", "%7B"},
        {"'()*-._", "'()*-._"},
        {"\t", "%09"},
        {"\xE9", "%E9"},
        {"\x7F", "%7F"},
        {"%41", "%2541"},
        {"\n", "%0A"},
        {"\"<>%\\^[]`+$,@:;/!#?=&",
         "%22%3C%3E%25%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26"},
        {"|}", "%7C%7D"},
        {"AZaz09", "AZaz09"},
    };
    CURLEncode encoder;
    for (const auto& c : cases)
        EXPECT_STREQ(encoder.EncodeString(c.input).GetString(), c.expected) << "input \"" << c.input << "\"";
}

TEST(URLEncodeTest, InputEndsAtTheFirstNul)
{
    const char text[] = {'a', ' ', '\0', ' ', 'b', '\0'};
    EXPECT_STREQ(CURLEncode().EncodeString(text).GetString(), "a%20");
    EXPECT_STREQ(CURLEncode().EncodeString(nullptr).GetString(), "");
}

TEST(URLEncodeTest, ExactlyLettersDigitsAndSevenMarksPass)
{
    const std::string passing = "'()*-._";
    for (int value = 1; value < 256; ++value) {
        const char ch = static_cast<char>(value);
        const bool alnum = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        const bool expectedPass = alnum || passing.find(ch) != std::string::npos;
        EXPECT_EQ(CURLEncode::NeedsEscape(ch), expectedPass ? FALSE : TRUE) << "byte " << value;
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", value);
        EXPECT_STREQ(CURLEncode::EscapeChar(ch).GetString(), escape);
    }
}

TEST(URLEncodeTest, EveryByteDecodesBackByPythonUnquote)
{
    std::string all;
    for (int value = 1; value < 256; ++value)
        all += static_cast<char>(value);
    all += "text with spaces & marks";
    const CString encoded = CURLEncode().EncodeString(all.c_str());
    for (int i = 0; i < encoded.GetLength(); ++i)
        ASSERT_LT(static_cast<unsigned char>(encoded[i]), 0x80) << "a raw non-ASCII byte in the escaped text";

    const std::string folder = testing::TempDir() + "/urlencode-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string encodedPath = folder + "/urlencode_in.txt";
    const std::string decodedPath = folder + "/urlencode_out.bin";
    std::ofstream(encodedPath, std::ios::binary) << encoded.GetString();
    const std::string command = "python3 -c \"import sys, urllib.parse; "
                                "open(sys.argv[2], 'wb').write(urllib.parse.unquote_to_bytes(open(sys.argv[1]).read()))\" '" +
                                encodedPath + "' '" + decodedPath + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(decodedPath, std::ios::binary);
    const std::string decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(decoded, all);
}

} // namespace
