#include "comm/CCommBase.h"
#include "comm/CCommRxRing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void PushText(CCommRxRing& ring, const std::string& text)
{
    for (char c : text)
        ring.Push(static_cast<BYTE>(c));
}

} // namespace

TEST(CommRxRing, EndsWithComparesTheNewestBytes)
{
    CCommRxRing ring;
    PushText(ring, "OK");
    EXPECT_TRUE(ring.EndsWith("OK"));
    EXPECT_TRUE(ring.EndsWith("K"));
    EXPECT_TRUE(ring.EndsWith(""));
    EXPECT_FALSE(ring.EndsWith("KO"));
    EXPECT_FALSE(ring.EndsWith("OK\r"));

    PushText(ring, "\r\nNO CARRIER");
    EXPECT_TRUE(ring.EndsWith("NO CARRIER"));
    EXPECT_FALSE(ring.EndsWith("OK"));
}

TEST(CommRxRing, HistoryKeepsThirtyTwoBytesAcrossTheWrap)
{
    CCommRxRing ring;
    const std::string first = "A" + std::string(31, 'x');
    PushText(ring, first);
    EXPECT_TRUE(ring.EndsWith(first.c_str()));
    ring.Push('y');
    // The first byte has left the history.
    EXPECT_FALSE(ring.EndsWith(first.c_str()));
    const std::string newest = std::string(31, 'x') + "y";
    EXPECT_TRUE(ring.EndsWith(newest.c_str()));
    EXPECT_FALSE(ring.EndsWith(("A" + newest).c_str())); // longer than the history
    EXPECT_EQ(ring.GetRecent(0), 'y');
    EXPECT_EQ(ring.GetRecent(31), 'x');
}

TEST(CommRxRing, KermitPacketZeroStartIsRecognised)
{
    struct Case {
        std::string bytes;
        bool expected;
    };
    const Case cases[] = {
        {std::string("\x01") + "#" + " " + "S", false},   // length 3
        {std::string("\x01") + "+" + " " + "S", true},    // length 11
        {std::string("\x01") + "_" + " " + "S", true},    // length 63
        {std::string("\x01") + "*" + " " + "S", false},   // length 10
        {std::string("\x01") + "`" + " " + "S", false},   // length 64
        {std::string("\x01") + "+" + "!" + "S", false},   // packet number 1
        {std::string("\x02") + "+" + " " + "S", false},   // no SOH
        {std::string("\x01") + "+" + " ", false},         // type not yet there
    };
    for (const Case& c : cases) {
        CCommRxRing ring;
        PushText(ring, "noise" + c.bytes);
        EXPECT_EQ(ring.IsKermitInit() != FALSE, c.expected) << c.bytes;
    }
}

TEST(CommErrorText, NamesTheSerialCodesAndNothingElse)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, "Success"},         {-1, "General error"}, {-2, "In vport"},   {-3, "In use"},
        {-8, "Buf empty"},      {-9, "Buf full"},      {-10, "Timeout"},   {-24, "Not supported"},
        {-31, "Overflow"},      {-36, "Handshake block"}, {-42, "Packing error"},
        {1, "Unknow ecode"},    {-43, "Unknow ecode"}, {-9999, "Unknow ecode"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetCommErrorText(c.code), c.text) << c.code;
}
