// Secrets compare exactly, byte for byte, whatever their lengths.

#include "core/SecretCompare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SecretCompareTest, EqualOnlyWhenEveryByteIsEqual)
{
    struct Case {
        CString a;
        CString b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"Tide42", "Tide42", true},
        {"Tide42", "tide42", false},
        {"Tide42", "Tide4", false},
        {"Tide4", "Tide42", false},
        {"Tide42", "Tide42 ", false},
        {"", "x", false},
        {CString("a\0b", 3), CString("a\0c", 3), false},
        {CString("a\0b", 3), CString("a", 1), false},
        {CString(std::string(5000, 'k')), CString(std::string(5000, 'k')), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecretsEqual(c.a, c.b) != FALSE, c.equal) << c.a.GetString() << " / " << c.b.GetString();
        EXPECT_EQ(SecretsEqual(c.b, c.a) != FALSE, c.equal) << c.b.GetString() << " / " << c.a.GetString();
    }
}

} // namespace
