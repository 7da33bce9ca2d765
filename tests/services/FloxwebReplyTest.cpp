// How the client reads the service's replies, apart from the transfer:
// lines as the reply reader cuts them, the brace-enclosed key and value,
// and the TStamp value read as UTC.

#include "services/CFloxwebLIVE.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(FloxwebReplyTest, LinesAreCutAt1397AndReadingStopsAfter10240Characters)
{
    // A line longer than 11 pieces of 127 comes back in two.
    const std::string longLine(1500, 'a');
    auto lines = SplitFloxwebReplyLines(longLine + "\nend\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].GetLength(), 1397);
    EXPECT_EQ(lines[1].GetLength(), 1500 - 1397);
    EXPECT_STREQ(lines[2].GetString(), "end");

    // Reading stops once 10,240 characters (line feeds not counted) were
    // taken: the line that crosses the mark is the last one.
    std::string reply;
    for (int i = 0; i < 30; ++i)
        reply += std::string(999, 'x') + "\n";
    lines = SplitFloxwebReplyLines(reply);
    EXPECT_EQ(lines.size(), 11u);

    // Empty lines count nothing but are lines.
    lines = SplitFloxwebReplyLines("\n\nlast\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0].GetString(), "");
}

TEST(FloxwebReplyTest, AnUnfinishedLastLineIsNotUsed)
{
    const auto lines = SplitFloxwebReplyLines("first\n{\"TStamp\":\"2011-06-30 14:00:00\"}");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_STREQ(lines[0].GetString(), "first");
    EXPECT_TRUE(SplitFloxwebReplyLines("").empty());
}

struct KeyCase {
    const char* line;
    bool found;
    const char* value;
};

TEST(FloxwebReplyTest, KeyLookupTakesTheFirstQuotedNameInsideTheFirstBraces)
{
    const std::string farKey = "{" + std::string(130, ' ') + "\"TStamp\":\"2011-06-30 14:00:00\"}";
    const KeyCase cases[] = {
        {"{\"TStamp\":\"2011-06-30 14:00:00\"}", true, "2011-06-30 14:00:00"},
        {"reply: {\"TStamp\" : \"x\", \"other\":\"y\"} tail", true, "x"},
        {"{\"result\":\"ok\",\"TStamp\":\"2011-06-30 14:00:00\"}", false, ""},
        {"{\"tstamp\":\"2011-06-30 14:00:00\"}", false, ""},
        {"{\"TStamp\":\"\"}", false, ""},
        {"\"TStamp\":\"2011-06-30 14:00:00\"", false, ""},
        {"{}", false, ""},
        {"{\"TStamp\":\"2011-06-30 14:00:00\"", true, "2011-06-30 14:00:00"},  // unclosed brace
        {"{\"TStamp\":\"2011-06-30", false, ""},                                  // unclosed quote
        {"{\"TStamp\"} \"late\"", false, ""},                                     // value outside the braces
        {"{\"TStamp", false, ""},
        {farKey.c_str(), false, ""},                                              // beyond 128 characters
    };
    for (const auto& c : cases) {
        CString value = "before";
        EXPECT_EQ(FindFloxwebReplyValue(c.line, "TStamp", value), c.found ? TRUE : FALSE) << c.line;
        EXPECT_STREQ(value.GetString(), c.found ? c.value : "before") << c.line;
    }
}

struct TStampCase {
    const char* text;
    bool ok;
    long long utc;
};

TEST(FloxwebReplyTest, TStampIsReadAsUtcAndBadOnesLeaveTheTimeAlone)
{
    const TStampCase cases[] = {
        {"2011-06-30 14:00:00", true, 1309442400},
        {"2011-01-15 00:00:01", true, 1295049601},
        {"1970-01-01 00:00:00", true, 0},
        {"2011-06-30 14:00", false, 0},
        {"", false, 0},
        {"2011/06/30 14:00:00", false, 0},
        {"2011-06-31 14:00:00", false, 0},
        {"2011-13-01 00:00:00", false, 0},
        {"2011-06-30 24:00:00", false, 0},
        {"2011-06-30 14:60:00", false, 0},
        {"1969-12-31 23:59:59", false, 0},
        {"abcd", false, 0},
        {"99999999999-06-30 14:00:00", false, 0},
        {"2011-06-30 14:00:99999999999", false, 0},
        {" 2011-6-30 14:0:0", true, 1309442400},
    };
    for (const auto& c : cases) {
        time_t out = 42;
        EXPECT_EQ(ParseFloxwebTStamp(c.text, out), c.ok ? TRUE : FALSE) << c.text;
        EXPECT_EQ(static_cast<long long>(out), c.ok ? c.utc : 42) << c.text;
    }
}

TEST(FloxwebReplyTest, TStampAgreesWithPythonCalendarTimegm)
{
    FILE* pipe = popen("python3 -c \"import calendar, time; "
                       "print(calendar.timegm(time.strptime('2011-06-30 14:00:00', '%Y-%m-%d %H:%M:%S')))\"",
                       "r");
    ASSERT_NE(pipe, nullptr);
    long long python = 0;
    ASSERT_EQ(std::fscanf(pipe, "%lld", &python), 1);
    pclose(pipe);
    time_t ours = 0;
    ASSERT_TRUE(ParseFloxwebTStamp("2011-06-30 14:00:00", ours));
    EXPECT_EQ(static_cast<long long>(ours), python);
}

TEST(FloxwebReplyTest, DeviceUidHasFourLowerCaseHexDigits)
{
    EXPECT_STREQ(MakeFloxwebDevUID("uuid", 0x1A).GetString(), "uuid_0x001a");
    EXPECT_STREQ(MakeFloxwebDevUID("uuid", 0x12ABC).GetString(), "uuid_0x2abc");
    EXPECT_STREQ(MakeFloxwebDevUID("uuid", 0xFFFF).GetString(), "uuid_0xffff");
    EXPECT_STREQ(MakeFloxwebDevUID("uuid", -1).GetString(), "uuid_0xffff");
}

} // namespace
