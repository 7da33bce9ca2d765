// The ASOS Pluvio's P1 and PD replies turned into its fifteen values, and
// replies that are not what they should be: the wrong reply, or one too
// short for its fields (cut at every length) is refused rather than read
// past its end.

#include "drivers/instruments/ott/CASOSPluvioParmSrc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// STX, the content, two hexadecimal digits of its 8-bit sum, ETX.
CString AsosFrame(const std::string& content)
{
    unsigned nSum = 0;
    for (char c : content)
        nSum += static_cast<unsigned char>(c);
    char digits[3];
    std::snprintf(digits, sizeof(digits), "%02X", nSum & 0xFF);
    return CString(("\x02" + content + digits + "\x03").c_str());
}

const std::string kP1 = "P1F00123 0456";
const std::string kPD = "PDFPFPFPF 0012 3.25-1.50N";

using Values = CASOSPluvioParmSrc::Values;

struct AsosRepliesCase {
    const char* name;
    std::string p1;
    std::string pd;
    Values expected;
};

void PrintTo(const AsosRepliesCase& c, std::ostream* os)
{
    *os << c.name;
}

const AsosRepliesCase kAsosRepliesCases[] = {
    {"Readings", kP1, kPD,
     {1.0F, 123.0F, 456.0F, 1.0F, 0.0F, 1.0F, 0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 12.0F, 3.25F, -1.5F, 0.0F}},
    {"OtherCharacters", "P1 ABCDE12.5x", "PDxyzFPFP  --- 1e2  +7  Y",
     {-1.0F, 0.0F, 12.5F, -1.0F, -1.0F, -1.0F, 1.0F, 0.0F, 1.0F, 0.0F, -1.0F, 0.0F, 100.0F, 7.0F, 1.0F}},
    {"LongerReplies", kP1 + "rest", kPD + "rest",
     {1.0F, 123.0F, 456.0F, 1.0F, 0.0F, 1.0F, 0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 12.0F, 3.25F, -1.5F, 0.0F}},
};

class AsosRepliesTest : public ::testing::TestWithParam<AsosRepliesCase> {};

TEST_P(AsosRepliesTest, GiveTheFifteenValues)
{
    const AsosRepliesCase& c = GetParam();
    Values values{};
    ASSERT_TRUE(CASOSPluvioParmSrc::parseReplies(AsosFrame(c.p1), AsosFrame(c.pd), values));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_FLOAT_EQ(values[i], c.expected[i]) << "value " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Replies, AsosRepliesTest, ::testing::ValuesIn(kAsosRepliesCases),
                         [](const ::testing::TestParamInfo<AsosRepliesCase>& info) {
                             return std::string(info.param.name);
                         });

// Each reply cut short, framed whole or cut off in mid-frame: refused,
// and the values of the caller stay as they were.
TEST(AsosRepliesRefusedTest, ShortRepliesAtEveryLength)
{
    Values untouched{};
    untouched.fill(42.0F);
    for (size_t n = 0; n < kP1.size(); ++n) {
        Values values = untouched;
        EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(AsosFrame(kP1.substr(0, n)), AsosFrame(kPD), values)) << n;
        EXPECT_EQ(values, untouched);
        EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(CString(("\x02" + kP1.substr(0, n)).c_str()), AsosFrame(kPD),
                                                      values))
            << n;
    }
    for (size_t n = 0; n < kPD.size(); ++n) {
        Values values = untouched;
        EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(AsosFrame(kP1), AsosFrame(kPD.substr(0, n)), values)) << n;
        EXPECT_EQ(values, untouched);
        EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(AsosFrame(kP1), CString(("\x02" + kPD.substr(0, n)).c_str()),
                                                      values))
            << n;
    }
}

TEST(AsosRepliesRefusedTest, WrongReplies)
{
    Values values{};
    EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(AsosFrame(kPD), AsosFrame(kPD), values));
    EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(AsosFrame(kP1), AsosFrame(kP1 + kPD), values));
    EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(AsosFrame("PX" + kP1.substr(2)), AsosFrame(kPD), values));
    EXPECT_FALSE(CASOSPluvioParmSrc::parseReplies(CString(), AsosFrame(kPD), values));
}

} // namespace
