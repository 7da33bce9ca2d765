#include "settings/CBaseProfile.h"

#include "SettingsTestHome.h"

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "platform/afx/CGeometry.h"
#include "platform/win/PrivateProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BaseProfileTest : public ::testing::Test {
protected:
    // Stores a raw value, as someone editing the file would.
    void Put(const char* key, const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString("S", key, value, Ini()));
    }
    // The value as it stands in the file, untrimmed.
    std::string Stored(const char* key)
    {
        std::string text = CCoreTempDir::ReadFile(home.Path("t.ini"));
        std::string head = std::string(key) + "=";
        auto at = text.find(head);
        if (at == std::string::npos)
            return "<missing>";
        auto end = text.find("\r\n", at);
        return text.substr(at + head.size(), end - at - head.size());
    }
    const char* Ini()
    {
        m_path = home.Path("t.ini");
        return m_path.c_str();
    }

    CSettingsTestHome home;
    std::string m_path;
};

template <class Array>
std::vector<unsigned long> Values(const Array& array)
{
    std::vector<unsigned long> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(static_cast<unsigned long>(array[i]));
    return values;
}

TEST_F(BaseProfileTest, NumberListRules)
{
    struct Case {
        const char* stored;
        int preset;
        bool dword;
        bool ok;
        std::vector<unsigned long> values;
    };
    const Case cases[] = {
        // A short word list repeats its last number; a DWORD list must match.
        {"10 20", 4, false, true, {10, 20, 20, 20}},
        {"10 20", 4, true, false, {10, 20, 0, 0}},
        {"1 2 3 ", 3, true, true, {1, 2, 3}},
        {"1 2 3 4", 3, false, true, {1, 2, 3}},
        {"1 2 3 4", 3, true, false, {1, 2, 3}},
        {"1 x 3", 3, false, false, {1, 0, 0}},
        {"", 2, false, false, {0, 0}},
        // Grow mode stops at the first token that is not a number.
        {"5 6 x 7", 0, true, true, {5, 6}},
        {"x", 0, false, true, {}},
        // Words keep 16 bits, DWORDs 32; a negative DWORD wraps.
        {"70000", 1, false, true, {4464}},
        {"-1", 1, true, true, {4294967295ul}},
    };
    for (const Case& c : cases) {
        Put("K", c.stored);
        BOOL ok = FALSE;
        std::vector<unsigned long> got;
        if (c.dword) {
            CDWordArray a;
            a.SetSize(c.preset);
            ok = CBaseProfile::GetDWordList(Ini(), "S", "K", a);
            got = Values(a);
        } else {
            CWordArray a;
            a.SetSize(c.preset);
            ok = CBaseProfile::GetWordList(Ini(), "S", "K", a);
            got = Values(a);
        }
        EXPECT_EQ(ok != FALSE, c.ok) << c.stored << " preset " << c.preset;
        EXPECT_EQ(got, c.values) << c.stored << " preset " << c.preset;
    }
}

TEST_F(BaseProfileTest, ScalarReadRules)
{
    Put("Letters", "abc");
    Put("Empty", "");
    Put("Num", " -42 ");
    Put("Huge", "99999999999");
    Put("Real", "2.5x");
    EXPECT_EQ(CBaseProfile::GetLong(Ini(), "S", "Letters", 7), 7);
    EXPECT_EQ(CBaseProfile::GetInt(Ini(), "S", "Letters", 7), 0);
    EXPECT_EQ(CBaseProfile::GetInt(Ini(), "S", "Missing", 7), 7);
    EXPECT_EQ(CBaseProfile::GetString(Ini(), "S", "Empty", "dflt"), "dflt");
    EXPECT_EQ(CBaseProfile::GetString(Ini(), "S", "Empty", nullptr), "");
    EXPECT_EQ(CBaseProfile::GetLong(Ini(), "S", "Num", 0), -42);
    EXPECT_EQ(CBaseProfile::GetLong(Ini(), "S", "Huge", 3), 3);
    EXPECT_FLOAT_EQ(CBaseProfile::GetFloat(Ini(), "S", "Real", 0), 2.5f);
    EXPECT_FLOAT_EQ(CBaseProfile::GetFloat(Ini(), "S", "Letters", 1.25f), 1.25f);
    EXPECT_EQ(CBaseProfile::GetColor(Ini(), "S", "Letters", RGB(1, 2, 3)), RGB(1, 2, 3));
    // A missing file reads as defaults too.
    EXPECT_EQ(CBaseProfile::GetString(home.Path("none.ini").c_str(), "S", "K", "d"), "d");
}

TEST_F(BaseProfileTest, StringListStoredFormAndReadBack)
{
    CStringArray list;
    list.Add("a");
    list.Add("b");
    ASSERT_TRUE(CBaseProfile::WriteStringList(Ini(), "S", "L", list));
    EXPECT_EQ(Stored("L"), "\"\"a\" \"b\" \"");
    CStringArray grow;
    ASSERT_TRUE(CBaseProfile::GetStringList(Ini(), "S", "L", grow));
    ASSERT_EQ(grow.GetSize(), 2);
    EXPECT_EQ(grow[0], "a");
    EXPECT_EQ(grow[1], "b");
    CStringArray fixed;
    fixed.SetSize(3);
    EXPECT_FALSE(CBaseProfile::GetStringList(Ini(), "S", "L", fixed));

    // An element with a quote could not be read back: refused, old value kept.
    list.Add("say \"hi\"");
    EXPECT_FALSE(CBaseProfile::WriteStringList(Ini(), "S", "L", list));
    EXPECT_NE(std::string(CBaseProfile::GetLastWriteError()).find("double quote"), std::string::npos);
    EXPECT_EQ(Stored("L"), "\"\"a\" \"b\" \"");
}

TEST_F(BaseProfileTest, EveryWrittenValueReadsBack)
{
    const char* texts[] = {"plain", "  two blanks", "tail ", "\"quoted\"", "'single'", "\"open", "a=b;c"};
    for (const char* text : texts) {
        ASSERT_TRUE(CBaseProfile::WriteString(Ini(), "S", "T", text)) << text;
        EXPECT_EQ(CBaseProfile::GetString(Ini(), "S", "T", "dflt"), text);
    }
    for (float value : {0.05f, 760.0f, -3.25f, 1.0e-7f, 123456.789f, 3.0e20f}) {
        ASSERT_TRUE(CBaseProfile::WriteFloat(Ini(), "S", "F", value));
        EXPECT_EQ(CBaseProfile::GetFloat(Ini(), "S", "F", -1), value) << Stored("F");
    }
    ASSERT_TRUE(CBaseProfile::WriteFloat(Ini(), "S", "F", 760.0f));
    EXPECT_EQ(Stored("F"), "760.000000");
    ASSERT_TRUE(CBaseProfile::WriteLong(Ini(), "S", "L", -2147483647 - 1));
    EXPECT_EQ(CBaseProfile::GetLong(Ini(), "S", "L", 0), -2147483647 - 1);

    // A window on a screen left of the main one.
    CRect rect(-1280, -20, -5, 700);
    ASSERT_TRUE(CBaseProfile::WriteRect(Ini(), "S", "R", rect));
    CRect back;
    ASSERT_TRUE(CBaseProfile::GetRect(Ini(), "S", "R", back));
    EXPECT_EQ(back, rect);

    CCommPortInfo port;
    port.SetPortIndex(-1);
    port.SetBaudRate(115200);
    port.SetParity('E');
    port.SetDataBits(7);
    port.SetStopBits(2);
    port.SetHandshake(HANDSHAKE_RTSCTS);
    port.SetXferProtocol(XFER_ZMODEM);
    ASSERT_TRUE(CBaseProfile::WritePortInfo(Ini(), "S", "P", port));
    EXPECT_EQ(Stored("P"), "4294967295 115200 69 7 2 2 3 ");
    CCommPortInfo portBack;
    ASSERT_TRUE(CBaseProfile::GetPortInfo(Ini(), "S", "P", portBack));
    EXPECT_TRUE(portBack.IsSame(port));
}

TEST_F(BaseProfileTest, UnreadableValuesAreRefusedAndTheOldValueKept)
{
    ASSERT_TRUE(CBaseProfile::WriteString(Ini(), "S", "T", "old"));
    std::string tooLong(CBaseProfile::MaxValueLength + 1, 'x');
    const std::string refused[] = {tooLong, "two\nlines"};
    for (const std::string& text : refused) {
        CString reason;
        EXPECT_FALSE(CBaseProfile::CanStoreText(text.c_str(), &reason));
        EXPECT_FALSE(reason.IsEmpty());
        EXPECT_FALSE(CBaseProfile::WriteString(Ini(), "S", "T", text.c_str()));
        EXPECT_FALSE(CBaseProfile::GetLastWriteError().IsEmpty());
        EXPECT_EQ(CBaseProfile::GetString(Ini(), "S", "T", ""), "old");
    }
    std::string longest(CBaseProfile::MaxValueLength, 'y');
    EXPECT_TRUE(CBaseProfile::CanStoreText(longest.c_str()));
    ASSERT_TRUE(CBaseProfile::WriteString(Ini(), "S", "T", longest.c_str()));
    EXPECT_EQ(std::string(CBaseProfile::GetString(Ini(), "S", "T", "")), longest);
    EXPECT_TRUE(CBaseProfile::GetLastWriteError().IsEmpty());
    // The log names the key, never the value.
    EXPECT_NE(home.Log().find("Setting [S] T not written"), std::string::npos);
    EXPECT_EQ(home.Log().find(tooLong), std::string::npos);
}

TEST_F(BaseProfileTest, ConnectionLayouts)
{
    struct Case {
        const char* stored;
        bool ok;
        int tcpPort, type, relayPort, loggerPort;
        const char* name;
        const char* number;
    };
    // The hop starts as type 3 with TCP port 77, relay port 4, logger port 5.
    const Case cases[] = {
        {"500 12 2 1 \"Landline\" \"555 0100\"", true, 500, 12, 2, 1, "Landline", "555 0100"},
        {"12 2 1 \"Landline\" \"\"", true, 77, 12, 2, 1, "Landline", ""},
        {"7 \"Pelk\" \"4\"", true, 77, 7, 4, 5, "Pelk", "4"},
        {"1 2 \"a\" \"b\"", false, 77, 3, 4, 5, "", ""},
        {"1 2 3 4 \"a\"", false, 77, 3, 4, 5, "", ""},
        {"1 2 3 4 \"a\" 9", false, 77, 3, 4, 5, "", ""},
        {"\"a\" \"b\"", false, 77, 3, 4, 5, "", ""},
        {"", false, 77, 3, 4, 5, "", ""},
    };
    for (const Case& c : cases) {
        Put("C", c.stored);
        CCommConnection hop(3);
        hop.SetIPPort(77);
        hop.SetPortNo(4);
        hop.SetPortParam(5);
        CString nameBefore = hop.GetTypeName();
        EXPECT_EQ(CBaseProfile::GetConnection(Ini(), "S", "C", hop) != FALSE, c.ok) << c.stored;
        EXPECT_EQ(hop.GetIPPort(), c.tcpPort) << c.stored;
        EXPECT_EQ(hop.GetType(), c.type) << c.stored;
        EXPECT_EQ(hop.GetPortNo(), c.relayPort) << c.stored;
        EXPECT_EQ(hop.GetLoggerPort(), c.loggerPort) << c.stored;
        EXPECT_EQ(hop.GetTypeName(), c.ok ? CString(c.name) : nameBefore) << c.stored;
        if (c.ok) {
            EXPECT_EQ(hop.GetNumber(), c.number) << c.stored;
        }
    }
}

TEST_F(BaseProfileTest, ConnectionWriteReadBackAndRefusal)
{
    CCommConnection hop(28);
    hop.SetIPPort(4001);
    hop.SetNumber("10.0.0.7");
    hop.SetPortNo(3);
    ASSERT_TRUE(CBaseProfile::WriteConnection(Ini(), "S", "C", hop));
    CCommConnection back(0);
    ASSERT_TRUE(CBaseProfile::GetConnection(Ini(), "S", "C", back));
    EXPECT_TRUE(back.IsSame(hop));
    EXPECT_EQ(back.GetTypeName(), hop.GetTypeName());
    EXPECT_EQ(back.GetRelayFlag1(), hop.GetRelayFlag1());

    hop.SetNumber("555 \"0100\"");
    EXPECT_FALSE(CBaseProfile::WriteConnection(Ini(), "S", "C", hop));
    hop.SetNumber(std::string(200, '9').c_str());
    EXPECT_FALSE(CBaseProfile::WriteConnection(Ini(), "S", "C", hop));
    ASSERT_TRUE(CBaseProfile::GetConnection(Ini(), "S", "C", back));
    EXPECT_EQ(back.GetNumber(), "10.0.0.7");
}

TEST_F(BaseProfileTest, CompositeValues)
{
    CDWordArray colors;
    colors.Add(RGB(255, 0, 128));
    colors.Add(RGB(1, 2, 3));
    ASSERT_TRUE(CBaseProfile::WriteColorList(Ini(), "S", "CL", colors));
    EXPECT_EQ(Stored("CL"), "255 0 128 1 2 3 ");
    CDWordArray back;
    back.Add(7); // the read appends
    ASSERT_TRUE(CBaseProfile::GetColorList(Ini(), "S", "CL", back));
    EXPECT_EQ(Values(back), (std::vector<unsigned long>{7, RGB(255, 0, 128), RGB(1, 2, 3)}));
    Put("CL", "1 2 3 4");
    EXPECT_FALSE(CBaseProfile::GetColorList(Ini(), "S", "CL", back));

    CDWordRecord record;
    for (int i = 0; i < CDWordRecord::NumFields; ++i)
        record.m_dwField[i] = 100u + static_cast<DWORD>(i);
    Put("R", "1 2 3 4 5 6 7 8");
    CDWordRecord eight = record;
    ASSERT_TRUE(CBaseProfile::GetDWordRecord(Ini(), "S", "R", eight));
    EXPECT_EQ(eight.m_dwField[7], 8u);
    EXPECT_EQ(eight.m_dwField[8], 108u);
    Put("R", "1 2 3 4 5 6 7");
    EXPECT_FALSE(CBaseProfile::GetDWordRecord(Ini(), "S", "R", eight));

    CArray<float, float> floats;
    floats.SetSize(3);
    Put("FL", "1.5 2 -0.25 ");
    ASSERT_TRUE(CBaseProfile::GetFloatList(Ini(), "S", "FL", floats));
    EXPECT_EQ(floats[2], -0.25f);
    floats.SetSize(4);
    EXPECT_FALSE(CBaseProfile::GetFloatList(Ini(), "S", "FL", floats));

    CSize size(536, 0);
    ASSERT_TRUE(CBaseProfile::WriteSize(Ini(), "S", "SZ", size));
    CSize sizeBack;
    ASSERT_TRUE(CBaseProfile::GetSize(Ini(), "S", "SZ", sizeBack));
    EXPECT_EQ(sizeBack, size);
}

} // namespace
