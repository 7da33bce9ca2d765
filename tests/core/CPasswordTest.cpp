#include "core/CPassword.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

void ExpectStorable(const CString& stored)
{
    for (char ch : stored.GetStdString()) {
        const auto byte = static_cast<unsigned char>(ch);
        EXPECT_TRUE(byte >= 0x20 && byte <= 0x7E) << "unprintable byte " << int(byte);
        EXPECT_NE(ch, '"') << "a double quote would end a quoted configuration value";
    }
}

TEST(Password, RoundTripsAnyBytesThroughAPrintableQuoteFreeForm)
{
    std::string allBytes;
    for (int b = 1; b < 256; ++b)
        allBytes += static_cast<char>(b);
    const std::string cases[] = {
        "secret", "with \"quotes\" and \\backslashes\\", "\\\\\\\\", std::string(40, '"'), allBytes,
    };
    for (const auto& plain : cases) {
        CPassword password;
        password.SetPassword(CString(plain));
        EXPECT_NE(password.GetScrambled().GetStdString(), plain);
        ExpectStorable(password.GetScrambled());
        EXPECT_EQ(password.GetPassword().GetStdString(), plain);
        EXPECT_EQ(password.GetPasswordAscii().GetStdString(), plain);

        CPassword reloaded; // as an owner does with the stored form read from a file
        reloaded.SetScrambled(password.GetScrambled());
        EXPECT_EQ(reloaded.GetPassword().GetStdString(), plain);
    }

    // Every byte at every key position, in both rotation directions.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string plain(33, '\0');
        for (auto& ch : plain)
            ch = static_cast<char>(random());
        CPassword password;
        password.SetPassword(CString(plain.data(), static_cast<int>(plain.size())));
        ExpectStorable(password.GetScrambled());
        EXPECT_EQ(password.GetPassword().GetStdString(), plain);
    }
}

TEST(Password, EmptyStaysEmptyAndEscapesUseEightHexDigits)
{
    CPassword password;
    EXPECT_EQ(password.GetScrambled(), "");
    password.SetPassword("");
    EXPECT_EQ(password.GetScrambled(), "");
    EXPECT_EQ(password.GetPassword(), "");

    // Find a byte that scrambles to something unprintable at position 0.
    const auto& key = CPassword::GetScrambleKey();
    for (int b = 0; b < 256; ++b) {
        const BYTE scrambled = static_cast<BYTE>(((b << 4) | (b >> 4)) & 0xFF) ^ key[0];
        if (scrambled >= 0x20 && scrambled <= 0x7E && scrambled != '"')
            continue;
        char expected[16];
        std::snprintf(expected, sizeof expected, "\\%08x", scrambled);
        password.SetPassword(CString(std::string(1, static_cast<char>(b))));
        EXPECT_EQ(password.GetScrambled(), expected);
        break;
    }
}

TEST(Password, KeyIsASettingWithTheBuiltInDefault)
{
    EXPECT_EQ(CPassword::GetScrambleKey(), CPassword::GetDefaultScrambleKey());
    CPassword password;
    password.SetPassword("pump station 7");
    const CString withDefault = password.GetScrambled();

    CPassword::ScrambleKey other = CPassword::GetDefaultScrambleKey();
    other[0] ^= 0x55;
    CPassword::SetScrambleKey(other);
    password.SetPassword("pump station 7");
    EXPECT_NE(password.GetScrambled(), withDefault);
    EXPECT_EQ(password.GetPassword(), "pump station 7");
    CPassword::SetScrambleKey(CPassword::GetDefaultScrambleKey());
}

// A stored form cut inside an escape decodes without reading past its end.
TEST(Password, DamagedStoredFormDoesNotCrash)
{
    for (const char* damaged : {"\\", "\\0000", "ab\\zz", "\\\\\\"}) {
        CPassword password;
        password.SetScrambled(damaged);
        (void)password.GetPassword();
    }
}

} // namespace
