// The Thalimedes configuration on bytes: the block's station name, level,
// pulley circumference, write time and commands in their units, and the
// K-record text.

#include "drivers/instruments/ott/COTTThaliConfig.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int ThaliWordAt(const BYTE* pBlock, int nOffset)
{
    return (pBlock[nOffset] << 8) | pBlock[nOffset + 1];
}

void PutThaliWord(BYTE* pBlock, int nOffset, int nValue)
{
    pBlock[nOffset] = static_cast<BYTE>((nValue >> 8) & 0xFF);
    pBlock[nOffset + 1] = static_cast<BYTE>(nValue & 0xFF);
}

TEST(ThaliConfigTest, StationNameKeepsTenCharacters)
{
    const struct {
        const char* name;
        const char* written;
    } rows[] = {
        {"ABCDEFGHIJKL", "ABCDEFGJKL"}, // first 7, last 3
        {"RIVR", "RIVR      "},
        {"0123456789", "0123456789"},
        {"", "          "},
        {"ABCDEFGHIJK", "ABCDEFGIJK"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COTTThaliConfig config;
        config.m_WriteBlock.fill(0xAA);
        config.SetStationName(row.name);
        EXPECT_EQ(std::string(row.written),
                  std::string(reinterpret_cast<const char*>(config.m_WriteBlock.data()), 10));
        EXPECT_EQ(0xAA, config.m_WriteBlock[10]); // nothing past the name
    }
    COTTThaliConfig config;
    std::copy_n("GAGE 12   ", 10, config.m_ReadBlock.begin());
    EXPECT_EQ(CString("GAGE 12   "), config.GetStationID());
}

TEST(ThaliConfigTest, LevelReadsInFeetFromEachUnit)
{
    const struct {
        int unit;
        int raw;
        int decimals;
        double feet;
    } rows[] = {
        {2, 1234, 2, 12.34},
        {0, 1234, 3, 1.234 / 0.3048}, // 4.0486 ft
        {1, 123, 0, 123 / 30.48},
        {2, -200, 2, -2.0}, // the word is signed
        {2, 0x7FFF, 0, 32767.0},
        {7, 55, 1, 5.5}, // an unknown unit is taken as it stands
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit * 100000 + row.raw);
        COTTThaliConfig config;
        config.m_ReadBlock[COTTThaliConfig::kUnitOffset] = static_cast<BYTE>(row.unit);
        config.m_ReadBlock[COTTThaliConfig::kDecimalsOffset] = static_cast<BYTE>(row.decimals);
        PutThaliWord(config.m_ReadBlock.data(), COTTThaliConfig::kLevelOffset, row.raw & 0xFFFF);
        EXPECT_NEAR(row.feet, config.GetLevel(), 1e-9);
    }
}

TEST(ThaliConfigTest, LevelWritesInTheWriteBlocksUnit)
{
    const struct {
        int unit;
        double feet;
        int raw;
        int decimals;
    } rows[] = {
        {0, 1.234 / 0.3048, 1234, 3}, // metres x 1000
        {1, 10.0, 304, 0},            // centimetres, fraction dropped
        {2, 12.345, 1234, 2},         // feet x 100
        {2, -3.5, -350, 2},
        {9, 12.9, 12, 0},
        {2, 400.0, 32767, 2},         // beyond the word: its end, not a wrapped value
        {2, -400.0, -32768, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit * 1000 + row.feet);
        COTTThaliConfig config;
        config.m_WriteBlock[COTTThaliConfig::kUnitOffset] = static_cast<BYTE>(row.unit);
        config.SetLevel(row.feet);
        EXPECT_EQ(row.raw & 0xFFFF, ThaliWordAt(config.m_WriteBlock.data(), COTTThaliConfig::kLevelOffset));
        EXPECT_EQ(row.decimals, config.m_WriteBlock[COTTThaliConfig::kDecimalsOffset]);
    }
}

TEST(ThaliConfigTest, PulleyCircumferenceInFeet)
{
    const struct {
        int unit;
        int raw;
        double feet;
    } reads[] = {{0, 3048, 1.0}, {1, 6096, 2.0}, {2, 1500, 1.5}, {9, 77, 77.0}, {2, 0xFFFF, 65.535}};
    for (const auto& row : reads) {
        SCOPED_TRACE(row.raw);
        COTTThaliConfig config;
        config.m_ReadBlock[COTTThaliConfig::kUnitOffset] = static_cast<BYTE>(row.unit);
        PutThaliWord(config.m_ReadBlock.data(), COTTThaliConfig::kPulleyOffset, row.raw);
        EXPECT_NEAR(row.feet, config.GetPulleyCircumference(), 1e-9);
    }
    const struct {
        int unit;
        double feet;
        int raw;
    } writes[] = {{0, 1.0, 3048}, {1, 0.5, 1524}, {2, 1.5, 1500}, {2, 1.9999, 1999}, {9, 3.0, 0x1234}, {2, 70.0, 0xFFFF}};
    for (const auto& row : writes) {
        SCOPED_TRACE(row.feet);
        COTTThaliConfig config;
        config.m_WriteBlock[COTTThaliConfig::kUnitOffset] = static_cast<BYTE>(row.unit);
        PutThaliWord(config.m_WriteBlock.data(), COTTThaliConfig::kPulleyOffset, 0x1234);
        config.SetPulleyCircumference(row.feet);
        EXPECT_EQ(row.raw, ThaliWordAt(config.m_WriteBlock.data(), COTTThaliConfig::kPulleyOffset));
    }
}

TEST(ThaliConfigTest, WriteTimeAndCommands)
{
    COTTThaliConfig config;
    config.SetWriteTime(CTime(2026, 3, 5, 7, 8, 9));
    const BYTE expected[] = {26, 3, 5, 7, 8, 9};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected),
                           config.m_WriteBlock.begin() + COTTThaliConfig::kTimeOffset));
    config.ClearWriteTime();
    for (int i = 0; i < COTTThaliConfig::kTimeLength; ++i)
        EXPECT_EQ(0, config.m_WriteBlock[static_cast<size_t>(COTTThaliConfig::kTimeOffset + i)]);

    const struct {
        int erase, calibrate, rotation;
        BYTE command;
    } rows[] = {{0, 0, 0, 0x00}, {1, 0, 0, 0x01}, {0, 1, 0, 0x02}, {0, 0, 1, 0x08}, {1, 1, 1, 0x0B}};
    for (const auto& row : rows) {
        config.m_bEraseStorage = row.erase;
        config.m_bCalibrate = row.calibrate;
        config.m_bChangeRotation = row.rotation;
        config.SetWriteCommands();
        EXPECT_EQ(row.command, config.m_WriteBlock[COTTThaliConfig::kCommandOffset]);
    }
}

TEST(ThaliConfigTest, LevelNIDFollowsTheUnitCode)
{
    const std::pair<int, DWORD> rows[] = {
        {0, MakeParmNID(60, 0)}, {1, MakeParmNID(60, 2)}, {2, MakeParmNID(60, 1)}, {3, MakeParmNID(60, 0)}};
    for (const auto& [unit, nid] : rows) {
        COTTThaliConfig config;
        config.m_ReadBlock[COTTThaliConfig::kUnitOffset] = static_cast<BYTE>(unit);
        EXPECT_EQ(nid, config.GetLevelNID());
    }
}

// ---- the K-record text

const char* const kThaliRecords = "K011GE      K012RIVER GAK05        1K061       7K24 14 05 09"
                                  "K25 01 12 26K26 17 12 26K28 17 12 26K80  1 2   3K85    0   4K23   6140 1";

TEST(ThaliKRecordTest, WholeTextFillsEveryField)
{
    COTTThaliConfig config;
    ASSERT_TRUE(ParseKRecords(config, kThaliRecords));
    EXPECT_EQ(4, config.m_nLogChannel);
    EXPECT_EQ(1, config.m_K80[0]);
    EXPECT_EQ(2, config.m_K80[1]);
    EXPECT_EQ(3, config.m_K80[2]);
    EXPECT_EQ(1, config.m_nK05);
    EXPECT_EQ(1, config.m_K06[0]);
    EXPECT_EQ(7, config.m_K06[1]);
    EXPECT_EQ(CTime(2026, 12, 17, 14, 5, 9), config.m_DeviceTime);
    EXPECT_EQ(CTime(2026, 12, 1, 0, 0, 0), config.m_K25Date);
    EXPECT_EQ(CTime(2026, 12, 17, 0, 0, 0), config.m_K26Date);
}

// A text that breaks a record fails there; what came before stays.
TEST(ThaliKRecordTest, BadRecordsFailTheParse)
{
    const std::string good = kThaliRecords;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        std::string text;
        bool channelRead;
        bool k25Read;
    } rows[] = {
        {"no K26", replaced("K26 17 12 26", ""), true, true},
        {"K85 first number not zero", replaced("K85    0   4", "K85    1   4"), false, false},
        {"non-digit in K80", replaced("K80  1 2   3", "K80  1 X   3"), true, false},
        {"month 13", replaced("K28 17 12 26", "K28 17 13 26"), true, false},
        {"hour 24", replaced("K24 14 05 09", "K24 24 05 09"), true, false},
        {"K25 day 0", replaced("K25 01 12 26", "K25 00 12 26"), true, false},
        {"cut inside K85", good.substr(0, good.find("K85") + 8), false, false},
        {"empty", "", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COTTThaliConfig config;
        config.m_nLogChannel = -1;
        EXPECT_FALSE(ParseKRecords(config, row.text.c_str()));
        EXPECT_EQ(row.channelRead ? 4 : -1, config.m_nLogChannel);
        EXPECT_EQ(row.k25Read, config.m_K25Date == CTime(2026, 12, 1, 0, 0, 0));
    }
}

TEST(ThaliKRecordTest, TwoDigitYearsAfterSeventyAreLastCentury)
{
    COTTThaliConfig config;
    std::string text = kThaliRecords;
    text.replace(text.find("K25 01 12 26"), 12, "K25 01 12 71");
    ASSERT_TRUE(ParseKRecords(config, text.c_str()));
    EXPECT_EQ(1971, config.m_K25Date.GetYear());
    text.replace(text.find("K25 01 12 71"), 12, "K25 01 12 70");
    ASSERT_TRUE(ParseKRecords(config, text.c_str()));
    EXPECT_EQ(2070, config.m_K25Date.GetYear());
}

} // namespace
