#include "comm/CLoggerLogLayout.h"
#include "comm/LoggedValueScaling.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

DWORD BitsOf(float value)
{
    DWORD raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

CLoggerChannelLayout Channel(int nType, std::vector<DWORD> nids, int nSubType = 0, double fFirst = 0, double fSecond = 0)
{
    CLoggerChannelLayout channel;
    channel.nAdType = nType;
    channel.nSubType = nSubType;
    channel.parmNIDs = std::move(nids);
    channel.fFirstSetting = fFirst;
    channel.fSecondSetting = fSecond;
    return channel;
}

} // namespace

TEST(LoggedValueScaling, WordsScaleByTheTableAndTheTwoRules)
{
    struct Case {
        DWORD nid;
        short word;
        int type;
        double expect;
    };
    const Case cases[] = {
        {0x30000, 3500, -1, 25.0},
        {0x30000, -500, -1, -15.0},
        {0xA0000, 812, -1, 8.12},
        {0x230000, 126, -1, 12.6},
        {0x2E0002, 254, -1, 0.254},
        {(201u << 16), 250, -1, 2.5},      // group range: signed / 100
        {(263u << 16) | 7, -250, 3, -2.5}, // any channel type
        {0x123456, 3500, 5, 25.0},         // internal temperature channel
        {0x123456, 3500, 19, 25.0},        // thermistor channel
        {0x123456, 3500, -1, kInvalidScaledValue},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ScaleWord(c.nid, c.word, c.type), c.expect, 1e-9) << std::hex << c.nid << " " << std::dec << c.word;
}

TEST(LoggedValueScaling, LoggedValuesOfOldAndNewFirmware)
{
    // Old firmware: the low bits unsigned.
    EXPECT_NEAR(ScaleLoggedValue(0x30000, 0x0000FFFF, 750, -1), 645.35, 1e-9);
    EXPECT_NEAR(ScaleLoggedValue(0x230000, 0xAB7E, 750, -1), 12.6, 1e-9); // low byte 0x7E = 126
    EXPECT_NEAR(ScaleLoggedValue(200u << 16, 0xFF9C, 750, -1), -1.0, 1e-9);
    // Four- and six-byte entries keep their whole count instead of 0.
    EXPECT_DOUBLE_EQ(ScaleLoggedValue(0x790000, 123456, 750, -1), 123456.0);
    EXPECT_DOUBLE_EQ(ScaleLoggedValue(0x80000000, 70000, 799, -1), 70000.0);
    EXPECT_DOUBLE_EQ(ScaleLoggedValue(0x80040000, 0xFFFFFFFF, 700, -1), 4294967295.0);
    // Unknown NID below 8.00, and every NID from 8.00: the bits are a float.
    EXPECT_FLOAT_EQ(static_cast<float>(ScaleLoggedValue(0x777777, BitsOf(2.5F), 750, -1)), 2.5F);
    EXPECT_FLOAT_EQ(static_cast<float>(ScaleLoggedValue(0x30000, BitsOf(24.5F), 800, -1)), 24.5F);
    EXPECT_NEAR(ScaleReal(0x30000, 3500.0, -1), 25.0, 1e-12);
    EXPECT_NEAR(ScaleReal(0x777777, 3.25, -1), 3.25, 1e-12);
}

TEST(LoggedValueScaling, ValueSizes)
{
    EXPECT_EQ(ValueSizeOfNID(0x30000, -1), 2);
    EXPECT_EQ(ValueSizeOfNID(0x230000, -1), 1);
    EXPECT_EQ(ValueSizeOfNID(0x80000000, -1), 6);
    EXPECT_EQ(ValueSizeOfNID(0x555555, -1), 4);
    EXPECT_EQ(ValueSizeOfNID(0x555555, 19), 2);
    EXPECT_EQ(ValueSizeOfNID(0x230000, 5), 2);
    EXPECT_EQ(ValueSizeOfNID(201u << 16, 11), 2);
    std::vector<BYTE> sizes;
    EXPECT_EQ(ValueSizesOfList({0x30000, 0x230000, 0x555555}, &sizes), 7);
    EXPECT_EQ(sizes, (std::vector<BYTE>{2, 1, 4}));
}

TEST(LoggedValueScaling, LoggerRecordSizesByChannelType)
{
    CLoggerLogLayout layout;
    layout.nFirmware = 750;
    layout.channels = {
        Channel(0, {0x230000, 0x30000}),          // first NID only: 1
        Channel(3, {0x30000, 0x555555}),          // each NID: 2 + 4
        Channel(12, {0x1, 0x2}, 12, 0, 3),        // 36 + 27 + 1
        Channel(10, {0x1, 0x2, 0x3}, 21),         // 42
        Channel(11, {0x30000, 0x230000}, 26),     // each: 2 + 1
        Channel(12, {0x30000}, 9),                // firmware 718..799: 2
        Channel(8, {0x30000, 0x30000}, 1),        // 4 per NID
        Channel(27, {}, 0, 2),                    // 5 x 2, six zero entries
    };
    std::vector<BYTE> sizes;
    EXPECT_EQ(LoggerDataSize(layout, &sizes), 1 + 6 + 64 + 42 + 3 + 2 + 8 + 10);
    EXPECT_EQ(sizes, (std::vector<BYTE>{1, 2, 4, 4, 4, 2, 1, 2, 4, 4, 0, 0, 0, 0, 0, 0}));

    layout.nFirmware = 700; // below 7.18 the type 12 / subtype 9 channel is 4 per NID
    EXPECT_EQ(LoggerDataSize(layout), 1 + 6 + 64 + 42 + 3 + 4 + 8 + 10);

    layout.nFirmware = 800; // 32-bit floats throughout
    sizes.clear();
    EXPECT_EQ(LoggerDataSize(layout, &sizes), 4 * 14);
    EXPECT_EQ(sizes.size(), 14u);

    layout.nFirmware = 750;
    layout.channels.push_back(Channel(4, {0x30000}));
    sizes.clear();
    EXPECT_EQ(LoggerDataSize(layout, &sizes), 0);
    EXPECT_TRUE(sizes.empty());
}

TEST(LoggedValueScaling, LayoutFlags)
{
    CLoggerLogLayout layout;
    layout.channels = {Channel(11, {0x1})};
    EXPECT_FALSE(layout.HasRDIWorkhorse());
    layout.channels[0].parmNIDs.push_back(0x43F0000);
    EXPECT_TRUE(layout.HasRDIWorkhorse());
    EXPECT_FALSE(layout.HasWaveGauge());
    layout.channels.push_back(Channel(24, {}));
    EXPECT_TRUE(layout.HasWaveGauge());
}

TEST(LoggedValueScaling, ThermistorCounts)
{
    const std::pair<int, double> cases[] = {
        {1971, 19.0}, {2000, 19.0 + 29.0 / 86.0}, {3, -5.0}, {4, -5.0}, {5000, 50.0}, {4150, 50.0},
        {381, 0.0},   {5, -5.0 + 1.0 / 73.0},     {4149, 49.0 + 52.0 / 53.0},
    };
    for (const auto& [nCount, expect] : cases)
        EXPECT_NEAR(ThermistorCountsToC(nCount), expect, 1e-9) << nCount;
}
