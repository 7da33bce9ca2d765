// The special values of logged records and the weather sensors'
// plausibility limits, at their edges.

#include "drivers/korvane/loggers/PelkValueCodes.h"

#include "model/CParmNID.h"

#include <gtest/gtest.h>

namespace {

struct MarkerCase {
    double value;
    BOOL error;
    BOOL notValid;
    BOOL sdi12Error;
    BOOL keepPrevious;
};

TEST(PelkValueCodesTest, MarkersLieWithinTheirRanges)
{
    const MarkerCase cases[] = {
        {100000.0, TRUE, FALSE, FALSE, FALSE},
        {-100000.0, TRUE, FALSE, TRUE, TRUE},
        {99999.49, TRUE, FALSE, FALSE, FALSE},
        {99999.48, FALSE, FALSE, FALSE, FALSE},
        {100000.49, TRUE, FALSE, FALSE, FALSE},
        {100000.5, FALSE, FALSE, FALSE, FALSE},
        {-100000.3, TRUE, FALSE, TRUE, FALSE},
        {-99999.2, FALSE, FALSE, FALSE, TRUE},
        {-99999.6, TRUE, FALSE, TRUE, TRUE},
        {-100000.5, FALSE, FALSE, FALSE, FALSE},
        {-99999.5, TRUE, FALSE, FALSE, TRUE},
        {-200000.0, FALSE, TRUE, FALSE, FALSE},
        {-200000.5, FALSE, TRUE, FALSE, FALSE},
        {-199999.5, FALSE, TRUE, FALSE, FALSE},
        {-200000.6, FALSE, FALSE, FALSE, FALSE},
        {-9999999.0, FALSE, FALSE, FALSE, FALSE},
        {12.5, FALSE, FALSE, FALSE, FALSE},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsLoggerErrorValue(c.value), c.error);
        EXPECT_EQ(IsLoggerNotValidValue(c.value), c.notValid);
        EXPECT_EQ(IsSDI12ErrorReading(c.value), c.sdi12Error);
        EXPECT_EQ(IsSDI12KeepPreviousMarker(c.value), c.keepPrevious);
    }
}

struct PlausibleCase {
    int group;
    double value;
    BOOL plausible;
};

TEST(PelkValueCodesTest, PlausibilityLimitsByGroup)
{
    const PlausibleCase cases[] = {
        {38, -100.0, FALSE}, {38, -99.9, TRUE},   {38, 199.9, TRUE},   {38, 200.0, FALSE},
        {40, 1.0, FALSE},    {40, 1.1, TRUE},     {40, 499.9, TRUE},   {40, 500.0, FALSE},
        {41, 10.0, FALSE},   {41, 10.1, TRUE},    {41, 1000.0, TRUE},  {41, 1000.1, FALSE},
        {46, -0.1, FALSE},   {46, 0.0, TRUE},     {46, 32767.0, TRUE}, {46, 32767.1, FALSE},
        {97, -1.0, FALSE},   {416, 40000.0, FALSE}, {417, 5.0, TRUE},
        {47, 0.0, FALSE},    {47, 0.1, TRUE},     {47, 150.0, TRUE},   {47, 150.1, FALSE},
        {48, -0.1, FALSE},   {48, 0.0, TRUE},     {48, 359.9, TRUE},   {48, 360.0, FALSE},
        {48, 400.0, FALSE},
        // Outside the listed groups everything goes, except the logger's
        // error value.
        {3, -5000.0, TRUE},  {3, 100000.0, FALSE}, {38, -100000.0, FALSE},
    };
    for (const PlausibleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " value " << c.value);
        EXPECT_EQ(checkValuePlausible(c.value, MakeParmNID(c.group, 1)), c.plausible);
    }
}

// W = c0 << 18 | c1 << 5 | c2 >> 8, then B = c2 & 0xFF.
std::array<BYTE, kPackedNodeGroupBytes> PackGroup(WORD c0, WORD c1, WORD c2)
{
    const DWORD w = (static_cast<DWORD>(c0) << 18) | (static_cast<DWORD>(c1) << 5) | (c2 >> 8);
    return {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8), static_cast<BYTE>(w >> 16), static_cast<BYTE>(w >> 24),
            static_cast<BYTE>(c2 & 0xFF)};
}

TEST(PelkValueCodesTest, PackedGroupGivesItsThreeCodes)
{
    const auto group = PackGroup(0x1ABC, 0x0123, 0x1F0F);
    const auto codes = UnpackNodeCodes(group.data());
    EXPECT_EQ(codes[0], 0x1ABC);
    EXPECT_EQ(codes[1], 0x0123);
    EXPECT_EQ(codes[2], 0x1F0F);
    // The word is little-endian; bit 18 is c0's lowest bit, bit 5 c1's, and
    // c0 ends at bit 30.
    const BYTE c0Low[] = {0x00, 0x00, 0x04, 0x00, 0x00};
    EXPECT_EQ(UnpackNodeCodes(c0Low)[0], 1);
    const BYTE c1Low[] = {0x20, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(UnpackNodeCodes(c1Low)[1], 1);
    const BYTE topBit[] = {0x01, 0x00, 0x00, 0x80, 0x07};
    const auto codes2 = UnpackNodeCodes(topBit);
    EXPECT_EQ(codes2[0], 0);
    EXPECT_EQ(codes2[1], 0);
    EXPECT_EQ(codes2[2], (0x01 << 8) | 0x07);
}

struct PackedValueCase {
    int slot;
    WORD code;
    BOOL underflowToZero;
    double value;
};

TEST(PelkValueCodesTest, PackedCodesScaleBySlotAndSpecialCodesStandAlone)
{
    const PackedValueCase cases[] = {
        {0, 1234, FALSE, 2.34},     {1, 0, FALSE, -10.0},        {2, 1234, FALSE, 23.4},
        {2, 0, FALSE, -100.0},      {0, 8187, FALSE, 71.87},
        {0, 8190, FALSE, -9999999}, {2, 8190, TRUE, -9999999},
        {1, 8189, FALSE, -9999989}, {1, 8188, FALSE, -9999979},  {1, 8188, TRUE, 0.0},
        {2, 8188, TRUE, 0.0},       {0, 8191, TRUE, -9999969},
    };
    for (const PackedValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " code " << c.code);
        EXPECT_NEAR(PackedNodeValue(c.slot, c.code, c.underflowToZero), c.value, 1e-9);
    }
}

} // namespace
