// The K records of the OTT stations: each record's parser and the source's
// dispatch by record number, as tables of records and the fields they set,
// records that are refused (non-digits, cut short, out of range) and leave
// the configuration alone, and the pairs the stations send together.

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/CPluvioParmSrc.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using KParser = const char* (COTTConfig::*)(const char*, int&);

// Runs the parser over the text; how many characters it took, or -1 when
// it refused.
int ParseKText(COTTConfig& config, KParser parse, const std::string& text)
{
    int nRemain = static_cast<int>(text.size());
    const char* pEnd = (config.*parse)(text.c_str(), nRemain);
    if (pEnd == nullptr)
        return -1;
    EXPECT_EQ(pEnd - text.c_str(), static_cast<long>(text.size()) - nRemain);
    return static_cast<int>(text.size()) - nRemain;
}

CTime KDate(int nYear, int nMonth, int nDay)
{
    return CTime(nYear, nMonth, nDay, 0, 0, 0);
}

struct KAcceptCase {
    const char* name;
    KParser parse;
    std::string text;
    int nTaken;
    std::function<void(const COTTConfig&)> check;
};

void PrintTo(const KAcceptCase& c, std::ostream* os)
{
    *os << c.text;
}

class OTTKRecordAcceptTest : public ::testing::TestWithParam<KAcceptCase> {};

TEST_P(OTTKRecordAcceptTest, SetsItsFields)
{
    const KAcceptCase& c = GetParam();
    COTTConfig config;
    config.m_CalcHeader.m_nEntryCounter = 9;
    config.m_CalcHeader.m_nDecimals = 2;
    config.m_nChannelCount = 3;
    ASSERT_EQ(ParseKText(config, c.parse, c.text), c.nTaken);
    c.check(config);
}

INSTANTIATE_TEST_SUITE_P(
    Records, OTTKRecordAcceptTest,
    ::testing::Values(
        KAcceptCase{"K05", &COTTConfig::parseK05, "K05       12", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_nChannelCount, 12); }},
        KAcceptCase{"K06InRange", &COTTConfig::parseK06, "K063  17   2", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_nLastK06Kind, 3);
                        EXPECT_EQ(c.m_nLastK06Value, 17);
                        EXPECT_EQ(c.m_nLastK06Channel, 2);
                        EXPECT_EQ(c.m_ChannelKinds[1], 3);
                        EXPECT_EQ(c.m_ChannelValues[1], 17);
                    }},
        KAcceptCase{"K06BlankValue", &COTTConfig::parseK06, "K06x       3", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_nLastK06Kind, 0);
                        EXPECT_EQ(c.m_nLastK06Value, 0);
                        EXPECT_EQ(c.m_ChannelKinds[2], 0);
                    }},
        KAcceptCase{"K06OutsideChannels", &COTTConfig::parseK06, "K065  40  60", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_nLastK06Channel, 60);
                        EXPECT_EQ(c.m_ChannelValues[59], 0);
                    }},
        KAcceptCase{"K10", &COTTConfig::parseK10, "K10121345 0x", 12,
                    [](const COTTConfig& c) {
                        const std::array<int, 7> digits{1, 2, 1, 3, 4, 5, 0};
                        EXPECT_EQ(c.m_CalcHeader.m_FormatDigits, digits);
                    }},
        KAcceptCase{"K13", &COTTConfig::parseK13, "K13123456789", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_K13[0], 123456);
                        EXPECT_EQ(c.m_K13[1], 789);
                    }},
        KAcceptCase{"K18", &COTTConfig::parseK18, "K18 01 30 05", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_CalcHeader.m_nLogIntervalSeconds, 5405); }},
        KAcceptCase{"K20", &COTTConfig::parseK20, "K20        3", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_CalcHeader.m_nDecimals, 3); }},
        KAcceptCase{"K25ThisCentury", &COTTConfig::parseK25, "K25 17 03 70", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_K25Date, KDate(2070, 3, 17)); }},
        KAcceptCase{"K26LastCentury", &COTTConfig::parseK26, "K26 01 12 71", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_K26Date, KDate(1971, 12, 1)); }},
        KAcceptCase{"K27", &COTTConfig::parseK27, "K27 00 10 30", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_CalcHeader.m_nK27Seconds, 630); }},
        KAcceptCase{"K30ResetsCounter", &COTTConfig::parseK30, "K30 29 02 24", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_CalcHeader.m_BaseTime, KDate(2024, 2, 29));
                        EXPECT_EQ(c.m_CalcHeader.m_nEntryCounter, 0);
                    }},
        KAcceptCase{"K33ScaledByDecimals", &COTTConfig::parseK33, "K33      125", 12,
                    [](const COTTConfig& c) { EXPECT_DOUBLE_EQ(c.m_CalcHeader.m_dK33, 12500.0); }},
        KAcceptCase{"K34NegativeExponent", &COTTConfig::parseK34, "K34 -2   250", 12,
                    [](const COTTConfig& c) { EXPECT_DOUBLE_EQ(c.m_CalcHeader.m_dMultiplier, 2.5); }},
        KAcceptCase{"K35", &COTTConfig::parseK35, "K35     -120", 12,
                    [](const COTTConfig& c) { EXPECT_DOUBLE_EQ(c.m_CalcHeader.m_dOffset, -120.0); }},
        KAcceptCase{"K53", &COTTConfig::parseK53, "K53    12345", 12,
                    [](const COTTConfig& c) { EXPECT_EQ(c.m_nK53, 12345); }},
        KAcceptCase{"K80", &COTTConfig::parseK80, "K80 1223/456", 12,
                    [](const COTTConfig& c) {
                        const std::array<int, 3> values{122, 3, 456};
                        EXPECT_EQ(c.m_K80, values);
                    }},
        KAcceptCase{"K81", &COTTConfig::parseK81, "K81712 34567", 12,
                    [](const COTTConfig& c) {
                        const std::array<int, 5> values{7, 12, 3, 4, 567};
                        EXPECT_EQ(c.m_K81, values);
                    }},
        KAcceptCase{"K85TwoNumbers", &COTTConfig::parseK85, "K85  12   3 ", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_nK85, 12);
                        EXPECT_EQ(c.m_nLastK06Channel, 3);
                    }},
        KAcceptCase{"K85OneNumber", &COTTConfig::parseK85, "K85  12     ", 12,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_nK85, 12);
                        EXPECT_EQ(c.m_nLastK06Channel, 0);
                    }},
        KAcceptCase{"K011K012Pair", &COTTConfig::parseK011K012, "K011ABCDEFGHK012IJKLMNOP", 24,
                    [](const COTTConfig& c) { EXPECT_STREQ(c.m_strStationName, "IJKLMNOPABCDEFGH"); }},
        KAcceptCase{"K011K012PairTrimmed", &COTTConfig::parseK011K012, "K011   RIVERK012        ", 24,
                    [](const COTTConfig& c) { EXPECT_STREQ(c.m_strStationName, "RIVER"); }},
        KAcceptCase{"K25K26Pair", &COTTConfig::parseK25K26, "K25 01 06 23K26 30 06 23", 24,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_K25Date, KDate(2023, 6, 1));
                        EXPECT_EQ(c.m_K26Date, KDate(2023, 6, 30));
                    }},
        KAcceptCase{"K05K06", &COTTConfig::parseK05K06, "K05        2K061   5   1K062  10   2", 36,
                    [](const COTTConfig& c) {
                        EXPECT_EQ(c.m_nChannelCount, 2);
                        EXPECT_EQ(c.m_ChannelKinds[0], 1);
                        EXPECT_EQ(c.m_ChannelValues[0], 5);
                        EXPECT_EQ(c.m_ChannelKinds[1], 2);
                        EXPECT_EQ(c.m_ChannelValues[1], 10);
                    }}),
    [](const ::testing::TestParamInfo<KAcceptCase>& info) { return std::string(info.param.name); });

// The texts each parser refuses: the configuration keeps every field as it
// was. Records cut short are refused rather than read past their end.
struct KRefuseCase {
    const char* name;
    KParser parse;
    std::string text;
};

void PrintTo(const KRefuseCase& c, std::ostream* os)
{
    *os << c.text;
}

class OTTKRecordRefuseTest : public ::testing::TestWithParam<KRefuseCase> {};

TEST_P(OTTKRecordRefuseTest, LeavesTheConfigurationAlone)
{
    const KRefuseCase& c = GetParam();
    COTTConfig config;
    config.m_nChannelCount = 2;
    config.m_strStationName = "KEPT";
    const CTime baseTime = config.m_CalcHeader.m_BaseTime;
    EXPECT_EQ(ParseKText(config, c.parse, c.text), -1);
    EXPECT_EQ(config.m_nChannelCount, 2);
    EXPECT_STREQ(config.m_strStationName, "KEPT");
    EXPECT_EQ(config.m_CalcHeader.m_BaseTime, baseTime);
    EXPECT_EQ(config.m_CalcHeader.m_nLogIntervalSeconds, 1);
    EXPECT_EQ(config.m_K25Date, CTime());
    EXPECT_EQ(config.m_nK85, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, OTTKRecordRefuseTest,
    ::testing::Values(KRefuseCase{"K05Letters", &COTTConfig::parseK05, "K05       AB"},
                      KRefuseCase{"K05PastTheChannels", &COTTConfig::parseK05, "K05       65"},
                      KRefuseCase{"K05Negative", &COTTConfig::parseK05, "K05       -1"},
                      KRefuseCase{"K05CutShort", &COTTConfig::parseK05, "K05       1"},
                      KRefuseCase{"K06LetterValue", &COTTConfig::parseK06, "K061 AB    1"},
                      KRefuseCase{"K06NoChannel", &COTTConfig::parseK06, "K061   5    "},
                      KRefuseCase{"K10Letter", &COTTConfig::parseK10, "K10121x45 0 "},
                      KRefuseCase{"K18Letters", &COTTConfig::parseK18, "K18 AB 30 00"},
                      KRefuseCase{"K18MissingSeconds", &COTTConfig::parseK18, "K18 00 3X 00"},
                      KRefuseCase{"K18CutShort", &COTTConfig::parseK18, "K18 00 30"},
                      KRefuseCase{"K20Letter", &COTTConfig::parseK20, "K20        x"},
                      KRefuseCase{"K25Month13", &COTTConfig::parseK25, "K25 01 13 23"},
                      KRefuseCase{"K25February30", &COTTConfig::parseK25, "K25 30 02 23"},
                      KRefuseCase{"K30Letters", &COTTConfig::parseK30, "K30 aa 01 23"},
                      KRefuseCase{"K33Letters", &COTTConfig::parseK33, "K33ABCDEFGHI"},
                      KRefuseCase{"K34OneNumber", &COTTConfig::parseK34, "K34 -2 ABCDE"},
                      KRefuseCase{"K81Letters", &COTTConfig::parseK81, "K81x12 34567"},
                      KRefuseCase{"K85NoNumber", &COTTConfig::parseK85, "K85 ABC     "},
                      KRefuseCase{"K011K012Reversed", &COTTConfig::parseK011K012, "K012IJKLMNOPK011ABCDEFGH"},
                      KRefuseCase{"K011K012CutShort", &COTTConfig::parseK011K012, "K011ABCDEFGHK012IJKL"},
                      KRefuseCase{"K25K26SecondBad", &COTTConfig::parseK25K26, "K25 01 06 23K26 xx 06 23"},
                      KRefuseCase{"K05K06ChannelZero", &COTTConfig::parseK05K06, "K05        1K061   5   0"},
                      KRefuseCase{"K05K06ChannelPastCount", &COTTConfig::parseK05K06,
                                  "K05        1K061   5   2"},
                      KRefuseCase{"K05K06MissingK06", &COTTConfig::parseK05K06, "K05        2K061   5   1"}),
    [](const ::testing::TestParamInfo<KRefuseCase>& info) { return std::string(info.param.name); });

// The single name records build the name half by half, in either order of
// arrival after the first.
TEST(OTTKRecordNameTest, HalvesMakeOneName)
{
    COTTConfig config;
    ASSERT_EQ(ParseKText(config, &COTTConfig::parseK01x, "K011ABCDEFGH"), 12);
    EXPECT_STREQ(config.m_strStationName, "ABCDEFGH");
    ASSERT_EQ(ParseKText(config, &COTTConfig::parseK01x, "K012IJKLMNOP"), 12);
    EXPECT_STREQ(config.m_strStationName, "IJKLMNOPABCDEFGH");
    // A new first half replaces the second eight characters.
    ASSERT_EQ(ParseKText(config, &COTTConfig::parseK01x, "K011QRSTUVWX"), 12);
    EXPECT_STREQ(config.m_strStationName, "IJKLMNOPQRSTUVWX");
    // A blank second half leaves the first half, trimmed.
    ASSERT_EQ(ParseKText(config, &COTTConfig::parseK01x, "K012        "), 12);
    EXPECT_STREQ(config.m_strStationName, "QRSTUVWX");
    EXPECT_EQ(ParseKText(config, &COTTConfig::parseK01x, "K013ABCDEFGH"), -1);
}

// The source's dispatch: known numbers go to their parser, unknown ones
// are left for the caller, a malformed known record nulls the cursor.
TEST(OTTKRecordDispatchTest, ByRecordNumber)
{
    CPluvioParmSrc source;
    auto& config = dynamic_cast<COTTConfig&>(*source.GetDevConfig());
    const std::string text = "K18 00 15 00K23 12345 6xK18 0x 15 00";
    const char* p = text.c_str();
    int nRemain = static_cast<int>(text.size());

    EXPECT_TRUE(source.parseKRecord(18, p, nRemain));
    ASSERT_EQ(p, text.c_str() + 12);
    EXPECT_EQ(nRemain, 24);
    EXPECT_EQ(config.m_CalcHeader.m_nLogIntervalSeconds, 900);

    EXPECT_FALSE(source.parseKRecord(23, p, nRemain));
    EXPECT_EQ(p, text.c_str() + 12);
    EXPECT_EQ(nRemain, 24);

    p += 12;
    nRemain -= 12;
    EXPECT_TRUE(source.parseKRecord(18, p, nRemain));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(config.m_CalcHeader.m_nLogIntervalSeconds, 900);
}

TEST(OTTKRecordDispatchTest, KnowsTheStationRecords)
{
    CPluvioParmSrc source;
    for (int nRecord = 0; nRecord < 100; ++nRecord) {
        const std::string text(12, '?');
        const char* p = text.c_str();
        int nRemain = 12;
        const bool bKnown = source.parseKRecord(nRecord, p, nRemain) != FALSE;
        const bool bExpected = nRecord == 1 || nRecord == 5 || nRecord == 6 || nRecord == 10 || nRecord == 13 ||
                               nRecord == 18 || nRecord == 20 || nRecord == 25 || nRecord == 26 || nRecord == 27 ||
                               nRecord == 30 || nRecord == 33 || nRecord == 34 || nRecord == 35 || nRecord == 80 ||
                               nRecord == 81 || nRecord == 85;
        EXPECT_EQ(bKnown, bExpected) << "K" << nRecord;
    }
}

} // namespace
