#include "core/MD5Digest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct DigestCase {
    std::string input;
    const char* hex;
};

// The test suite of RFC 1321, appendix A.5.
const DigestCase kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5Digest, Rfc1321SuiteThroughBothInterfaces)
{
    for (const auto& c : kRfc1321Suite) {
        MD5Digest digest;
        EXPECT_EQ(digest.GetHexDigest(), nullptr) << "no result before Final";
        EXPECT_EQ(digest.Update(c.input.data(), c.input.size()), 0);
        EXPECT_EQ(digest.Final(), 0);
        EXPECT_STREQ(digest.GetHexDigest().get(), c.hex) << '"' << c.input << '"';
        EXPECT_EQ(BytesToHex(digest.GetRawDigest().get(), 16), c.hex);

        MD5Context context;
        MD5Init(&context);
        MD5Update(&context, c.input.data(), c.input.size());
        BYTE raw[16];
        MD5Final(raw, &context);
        EXPECT_EQ(BytesToHex(raw, 16), c.hex) << '"' << c.input << '"';
        EXPECT_FALSE(context.evp) << "MD5Final clears the context";
    }
}

TEST(MD5Digest, ChunksEqualOneWholeAndFinalFreezesTheDigest)
{
    const std::string text = kRfc1321Suite[6].input;
    MD5Digest digest;
    // Chunks that straddle the 64-byte block boundary.
    for (std::size_t at = 0; at < text.size(); at += 13)
        digest.Update(text.data() + at, std::min<std::size_t>(13, text.size() - at));
    digest.Final();
    EXPECT_STREQ(digest.GetHexDigest().get(), kRfc1321Suite[6].hex);

    EXPECT_EQ(digest.Update("more", 4), 1);
    EXPECT_EQ(digest.Final(), 1);
    EXPECT_STREQ(digest.GetHexDigest().get(), kRfc1321Suite[6].hex);
}

struct HmacCase {
    std::string key;
    std::string data;
    const char* hex;
};

// RFC 2202, section 2 (test cases 1 to 7).
TEST(HmacMd5, Rfc2202Vectors)
{
    const HmacCase cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19",
         std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
        {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const auto& c : cases) {
        BYTE digest[16];
        HmacMd5(c.key.data(), c.key.size(), c.data.data(), c.data.size(), digest);
        EXPECT_EQ(BytesToHex(digest, 16), c.hex) << c.data;
    }
}

TEST(CramMd5, Rfc2195ExampleAndBadChallenge)
{
    EXPECT_EQ(CramMd5Response("tim", "tanstaaftanstaaf",
                              "PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+"),
              "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
    EXPECT_EQ(CramMd5Response("tim", "tanstaaftanstaaf", "not base64!"), "");
    EXPECT_EQ(CramMd5Response("tim", "tanstaaftanstaaf", ""), "");
}

} // namespace
