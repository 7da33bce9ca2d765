#include "core/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using ByteOrderField = std::array<BYTE, 4>;

// One field of four bytes as each reader sees it.
struct ReadCase {
    ByteOrderField bytes;
    std::uint16_t le16, be16;
    std::int16_t sle16, sbe16;
    std::uint32_t le32, be32;
    std::int32_t sle32, sbe32;
};

const ReadCase kReadCases[] = {
    {{0x01, 0x02, 0x03, 0x04}, 0x0201, 0x0102, 0x0201, 0x0102, 0x04030201U, 0x01020304U, 0x04030201, 0x01020304},
    // The top bit set: the plain readers keep it, the Signed ones read a
    // negative number, and no byte spills into its neighbour.
    {{0xFE, 0xFF, 0xFF, 0xFF}, 0xFFFE, 0xFEFF, -2, -257, 0xFFFFFFFEU, 0xFEFFFFFFU, -2, -16777217},
    {{0x80, 0x00, 0x00, 0x80}, 0x0080, 0x8000, 128, INT16_MIN, 0x80000080U, 0x80000080U, INT32_MIN + 128,
     INT32_MIN + 128},
    {{0x00, 0x00, 0x00, 0x00}, 0, 0, 0, 0, 0, 0, 0, 0},
};

TEST(ByteOrder, ReadsEachOrderAndSignedness)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "bytes " << int(c.bytes[0]) << ' ' << int(c.bytes[1]) << ' '
                                          << int(c.bytes[2]) << ' ' << int(c.bytes[3]));
        const BYTE* p = c.bytes.data();
        EXPECT_EQ(GetLE16(p), c.le16);
        EXPECT_EQ(GetBE16(p), c.be16);
        EXPECT_EQ(GetSignedLE16(p), c.sle16);
        EXPECT_EQ(GetSignedBE16(p), c.sbe16);
        EXPECT_EQ(GetLE32(p), c.le32);
        EXPECT_EQ(GetBE32(p), c.be32);
        EXPECT_EQ(GetSignedLE32(p), c.sle32);
        EXPECT_EQ(GetSignedBE32(p), c.sbe32);
    }
}

// A float is its IEEE 754 pattern in the field's byte order; the writers
// touch only their own bytes.
struct FloatCase {
    float value;
    ByteOrderField be;
};

const FloatCase kFloatCases[] = {
    {1.0F, {0x3F, 0x80, 0x00, 0x00}},
    {-2.5F, {0xC0, 0x20, 0x00, 0x00}},
    {0.0F, {0x00, 0x00, 0x00, 0x00}},
    {123.456F, {0x42, 0xF6, 0xE9, 0x79}},
};

TEST(ByteOrder, FloatsInBothOrders)
{
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(c.value);
        const ByteOrderField le = {c.be[3], c.be[2], c.be[1], c.be[0]};
        EXPECT_EQ(GetFloatBE(c.be.data()), c.value);
        EXPECT_EQ(GetFloatLE(le.data()), c.value);

        std::array<BYTE, 6> out{};
        out.fill(0xAA);
        PutFloatBE(out.data() + 1, c.value);
        EXPECT_EQ(out, (std::array<BYTE, 6>{0xAA, c.be[0], c.be[1], c.be[2], c.be[3], 0xAA}));
        out.fill(0xAA);
        PutFloatLE(out.data() + 1, c.value);
        EXPECT_EQ(out, (std::array<BYTE, 6>{0xAA, le[0], le[1], le[2], le[3], 0xAA}));
    }
}

TEST(ByteOrder, WritersLayOutBytesAndKeepTheirNeighbours)
{
    std::array<BYTE, 6> out{};
    auto reset = [&out] { out.fill(0xAA); };

    reset();
    PutLE16(out.data() + 1, 0x1234);
    EXPECT_EQ(out, (std::array<BYTE, 6>{0xAA, 0x34, 0x12, 0xAA, 0xAA, 0xAA}));
    reset();
    PutBE16(out.data() + 1, 0x1234);
    EXPECT_EQ(out, (std::array<BYTE, 6>{0xAA, 0x12, 0x34, 0xAA, 0xAA, 0xAA}));
    reset();
    PutLE32(out.data() + 1, 0x12345678U);
    EXPECT_EQ(out, (std::array<BYTE, 6>{0xAA, 0x78, 0x56, 0x34, 0x12, 0xAA}));
    reset();
    PutBE32(out.data() + 1, 0x12345678U);
    EXPECT_EQ(out, (std::array<BYTE, 6>{0xAA, 0x12, 0x34, 0x56, 0x78, 0xAA}));
}

// Callers hand negative counts and wider integers: the field takes the low
// bits in two's complement, and reading it back as signed gives the number.
TEST(ByteOrder, NegativeAndWideValuesKeepTheirLowBits)
{
    BYTE out[4] = {};
    PutBE16(out, static_cast<std::uint16_t>(-300));
    EXPECT_EQ(GetSignedBE16(out), -300);
    PutLE16(out, static_cast<std::uint16_t>(0x12345));
    EXPECT_EQ(GetLE16(out), 0x2345);
    PutLE32(out, static_cast<std::uint32_t>(-70000L));
    EXPECT_EQ(GetSignedLE32(out), -70000);
    PutBE32(out, static_cast<std::uint32_t>(INT32_MIN));
    EXPECT_EQ(GetSignedBE32(out), INT32_MIN);
}

} // namespace
