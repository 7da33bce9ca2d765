#include "core/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// RFC 4648's test vectors, both ways.
TEST(Base64, StandardVectorsBothWays)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xFF\xFE\x3E\x3F", 5), "AP/+Pj8="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        std::string decoded = "stale";
        EXPECT_TRUE(DecodeBase64(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes) << text;
    }
}

// A mail body arrives cut into lines, sometimes with a blank at the end.
TEST(Base64, WhiteSpaceAnywhereIsSkipped)
{
    const char* cases[] = {"Zm9v\r\nYmFy\r\n", " Zm9vYmFy", "Zm9v\tYm\nFy ", "Zm9vYg=\r\n=", "\r\n"};
    const char* expected[] = {"foobar", "foobar", "foobar", "foob", ""};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string decoded;
        EXPECT_TRUE(DecodeBase64(cases[i], decoded)) << i;
        EXPECT_EQ(decoded, expected[i]) << i;
    }
}

TEST(Base64, TextThatIsNotBase64FailsAndGivesNothing)
{
    const char* cases[] = {
        "not base64!", // stray characters
        "Zm9",         // length not whole
        "Zg",          // padding missing
        "Zg===",       // one pad too many
        "Z===",        // three pads
        "Zg==Zm8=",    // data after the padding
        "Zm-v",        // the URL-safe alphabet is not this one
        "Zh==",        // unused bits not zero
    };
    for (const char* text : cases) {
        std::string decoded = "stale";
        EXPECT_FALSE(DecodeBase64(text, decoded)) << text;
        EXPECT_TRUE(decoded.empty()) << text;
    }
}

} // namespace
