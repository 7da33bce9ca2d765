#include "core/CCfgFile.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CfgFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.debugObj.SetEnabled(1); // messages show as boxes
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
    }

    // Opens a file holding bytes for reading.
    CCfgFile& Open(const std::string& bytes)
    {
        CCoreTempDir::WriteFile(Path(), bytes);
        file.SetFileName(Path().c_str());
        EXPECT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        return file;
    }

    std::string Path() const { return dir / "test.cfg"; }
    std::string Log() const { return CCoreTempDir::ReadFile(dir / "quorix.log"); }
    std::string LastBox() const { return shell.boxes.empty() ? std::string() : shell.boxes.back(); }

    CCoreTempDir dir;
    CCoreTestShell shell;
    CCfgFile file;
};

TEST_F(CfgFileTest, VersionsAfterCommentsAndBlankLines)
{
    Open("; settings\r\n\r\nFileVersion=3\r\nProgVersion = 6\r\n");
    ASSERT_TRUE(file.ReadFileVersion());
    ASSERT_TRUE(file.ReadProgVersion());
    EXPECT_EQ(file.GetFileVersion(), 3);
    EXPECT_EQ(file.GetProgVersion(), 6);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(CfgFileTest, OutOfOrderKeyFailsWithMessageAndLogLine)
{
    const std::string bytes = "ProgVersion=6\r\nFileVersion=3\r\n";
    Open(bytes);
    EXPECT_FALSE(file.ReadFileVersion());
    EXPECT_EQ(file.GetFileVersion(), 0);
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[0], "File '" + Path() + "', line '1', var 'FileVersion'\nExpecting var");
    EXPECT_EQ(shell.boxes[1], "File '" + Path() + "', line '1'\nUnable to read FileVersion");
    std::string log = Log();
    EXPECT_NE(log.find("File '" + Path() + "', line '1', var 'FileVersion' Expecting var\r\n"), std::string::npos);
    EXPECT_NE(log.find("Unable to read FileVersion"), std::string::npos);
    file.Close();
    // Reading never changes the file.
    EXPECT_EQ(CCoreTempDir::ReadFile(Path()), bytes);
}

TEST_F(CfgFileTest, IntegerVariableForms)
{
    struct Case {
        const char* line;
        bool ok;
        LONG value;
        const char* message; // the last message on failure
    };
    const Case cases[] = {
        {"N=42", true, 42, nullptr},
        {"N = -7", true, -7, nullptr},
        {"N=0x1F", true, 0x1F, nullptr},
        {"N=0xFFFFFFFF", true, -1, nullptr},
        {"N=12 trailing words", true, 12, nullptr},
        {"N=99999999999", true, 2147483647, nullptr}, // clamped as a 32-bit atol does
        {"N=0X1F", false, 0, "var 'N=n'\nExpecting numeric"},
        {"N=1.5", false, 0, "var 'N=n'\nExpecting numeric"},
        {"N=", false, 0, "var 'N=n'\nExpecting numeric"},
        {"N 5", false, 0, "var 'N='\nExpecting var"},
        {"n=5", false, 0, "var 'N'\nExpecting var"},
        {"M=5", false, 0, "var 'N'\nExpecting var"},
        {"1e", false, 0, "var 'N'\nExpecting var token"},
        {"", false, 0, "var 'N'\nReadVar() fail reading line"},
    };
    for (const Case& c : cases) {
        shell.boxes.clear();
        Open(std::string(c.line) + "\r\n");
        LONG value = 1234;
        EXPECT_EQ(file.ReadVar(value, "N"), c.ok ? TRUE : FALSE) << c.line;
        EXPECT_EQ(value, c.ok ? c.value : 1234) << c.line;
        if (!c.ok) {
            EXPECT_NE(LastBox().find(c.message), std::string::npos) << c.line << " -> " << LastBox();
        }
        file.Close();
    }
}

TEST_F(CfgFileTest, NarrowAndRealVariables)
{
    Open("W=0x12345\nB=258\nS=-2\nU=-1\nF=4\nF=4.5\n");
    WORD w = 0;
    BYTE b = 0;
    SHORT s = 0;
    DWORD u = 0;
    float f = 0;
    ASSERT_TRUE(file.ReadVar(w, "W"));
    EXPECT_EQ(w, 0x2345);
    ASSERT_TRUE(file.ReadVar(b, "B"));
    EXPECT_EQ(b, 2);
    ASSERT_TRUE(file.ReadVar(s, "S"));
    EXPECT_EQ(s, -2);
    ASSERT_TRUE(file.ReadVar(u, "U"));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    ASSERT_TRUE(file.ReadVar(f, "F"));
    EXPECT_FLOAT_EQ(f, 4.0f);
    EXPECT_FALSE(file.ReadVar(f, "F")); // a decimal point is refused here
    EXPECT_FLOAT_EQ(f, 4.0f);
    EXPECT_NE(LastBox().find("Expecting numeric"), std::string::npos);
}

TEST_F(CfgFileTest, StringVariables)
{
    Open("Name = \"two words\"  ignored\nStamp=  07/01/24 10:00 \nOpen=\"no end\nBad=5\nName=\"x\"\n");
    CString s;
    ASSERT_TRUE(file.ReadStringVar(s, "Name"));
    EXPECT_STREQ(s, "two words");
    ASSERT_TRUE(file.ReadStringVar(s, "Stamp", TRUE));
    EXPECT_STREQ(s, "  07/01/24 10:00 ");
    // An unterminated string takes the rest of the line.
    ASSERT_TRUE(file.ReadStringVar(s, "Open"));
    EXPECT_STREQ(s, "no end");
    s = "kept";
    EXPECT_FALSE(file.ReadStringVar(s, "Bad"));
    EXPECT_STREQ(s, "kept");
    EXPECT_EQ(LastBox(), "File '" + Path() + "', line '4'\nExpecting String for String var 'Bad=s'");
    EXPECT_FALSE(file.ReadStringVar(s, "Other"));
    EXPECT_EQ(LastBox(), "File '" + Path() + "', line '5'\nExpecting String var 'Other' but found 'Name'");
}

TEST_F(CfgFileTest, ArrayLines)
{
    Open("W=3 1 2 3 4\r\nW=3 1 2\r\nD=2 -1 70000\r\nF=3 1 2.5 -3e2\r\nS=2 \"a b\" \"\"\r\nK= 7 8\r\n");
    CWordArray w;
    ASSERT_TRUE(file.ReadWordArray(w, "W"));
    ASSERT_EQ(w.GetSize(), 3);
    EXPECT_EQ(w[2], 3);

    CWordArray partial;
    partial.Add(9);
    partial.Add(9);
    partial.Add(9);
    partial.Add(9);
    EXPECT_FALSE(file.ReadWordArray(partial, "W"));
    ASSERT_EQ(partial.GetSize(), 3);
    EXPECT_EQ(partial[0], 1);
    EXPECT_EQ(partial[1], 2);
    EXPECT_EQ(partial[2], 9); // left as it was
    EXPECT_EQ(LastBox(), "File '" + Path() + "', line '2'\nExpecting w in w array var 'W'");

    CDWordArray d;
    ASSERT_TRUE(file.ReadDWordArray(d, "D"));
    ASSERT_EQ(d.GetSize(), 2);
    EXPECT_EQ(d[0], 0xFFFFFFFFu);
    EXPECT_EQ(d[1], 70000u);

    CArray<float, float> f;
    ASSERT_TRUE(file.ReadFloatArray(f, "F"));
    ASSERT_EQ(f.GetSize(), 3);
    EXPECT_FLOAT_EQ(f[1], 2.5f);
    EXPECT_FLOAT_EQ(f[2], -300.0f);

    CStringArray s;
    ASSERT_TRUE(file.ReadStringArray(s, "S"));
    ASSERT_EQ(s.GetSize(), 2);
    EXPECT_STREQ(s[0], "a b");
    EXPECT_STREQ(s[1], "");

    // A count known to the caller: the line carries only the elements.
    CDWordArray k;
    ASSERT_TRUE(file.ReadDWordArray(k, "K", 2));
    ASSERT_EQ(k.GetSize(), 2);
    EXPECT_EQ(k[1], 8u);
}

TEST_F(CfgFileTest, DamagedArrayCountsAreRefused)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"D=-3 1 2 3", "Expecting size in dw Array var 'D=n'"},
        {"D=2000000000 1", "Expecting size in dw Array var 'D=n'"},
        {"D=x 1", "Expecting size in dw Array var 'D=n'"},
        {"D 2 1 1", "Expecting dw array var 'D='"},
        {"E=1 1", "Expecting dw array var 'D' but found 'E'"},
    };
    for (const Case& c : cases) {
        Open(std::string(c.line) + "\n");
        CDWordArray d;
        d.Add(5);
        EXPECT_FALSE(file.ReadDWordArray(d, "D")) << c.line;
        EXPECT_EQ(d.GetSize(), 1) << c.line;
        EXPECT_NE(LastBox().find(c.message), std::string::npos) << LastBox();
        file.Close();
    }
}

TEST_F(CfgFileTest, SectionsAndPositionParsers)
{
    Open("A=1\nB=2\n[Second]\nPos=12 0x1F 2.5 \"s\"\nArr=3\n[Last] tail\n");
    CString section;
    ASSERT_TRUE(file.ReadSection(section));
    EXPECT_STREQ(section, "Second");

    ASSERT_TRUE(file.ExpectVar("Pos"));
    const char* p = file.GetReadCursor();
    p = file.ParseName("", p); // the cursor is after the name already: "=" is not an identifier
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(LastBox().find("Expecting ''"), std::string::npos);

    // Parse the rest of the line after "Pos=".
    const char* rest = std::strchr(file.GetReadCursor(), '=') + 1;
    LONG n = 0;
    DWORD h = 0;
    double r = 0;
    CString s;
    p = file.ParseInt(n, rest);
    p = file.ParseHex(h, p);
    p = file.ParseReal(r, p);
    p = file.ParseString(s, p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(h, 0x1Fu);
    EXPECT_DOUBLE_EQ(r, 2.5);
    EXPECT_STREQ(s, "s");

    // Each parser refuses the kind it does not take.
    EXPECT_EQ(file.ParseReal(r, " 12"), nullptr);
    EXPECT_NE(LastBox().find("': ' 12'\nExpecting real"), std::string::npos);
    EXPECT_EQ(file.ParseInt(n, " 1.5"), nullptr);
    EXPECT_NE(LastBox().find("Expecting integer"), std::string::npos);
    EXPECT_EQ(file.ParseString(s, " abc"), nullptr);
    EXPECT_NE(LastBox().find("Expecting string"), std::string::npos);
    EXPECT_EQ(file.ParseHex(h, " 12"), nullptr);
    EXPECT_NE(LastBox().find("Expecting hex"), std::string::npos);
    size_t boxes = shell.boxes.size();
    EXPECT_EQ(file.ParseHex(h, " 0x"), nullptr); // a hex token that does not scan: no message
    EXPECT_EQ(shell.boxes.size(), boxes);

    LONG count = 0;
    EXPECT_NE(file.ParseArraySize(count, "Arr", "Arr=3"), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(file.ParseArraySize(count, "Arr", "Arr=x"), nullptr);
    EXPECT_NE(LastBox().find("Expecting VarAndArraySize 'Arr=n'"), std::string::npos);
    EXPECT_EQ(file.ParseArraySize(count, "Arr", "Arr 3"), nullptr);
    EXPECT_NE(LastBox().find("Expecting 'Arr'="), std::string::npos);

    // The section reader skips the variable line and finds the next head,
    // then fails at the end of the file.
    ASSERT_TRUE(file.ReadSection(section));
    EXPECT_STREQ(section, "Last");
    EXPECT_FALSE(file.ReadSection(section));
    EXPECT_NE(LastBox().find("can't read Section"), std::string::npos);
}

TEST_F(CfgFileTest, ExpectVarOutcomes)
{
    Open("Name=1\n=5\nOther=2\n");
    EXPECT_TRUE(file.ExpectVar("Name"));
    EXPECT_STREQ(file.GetReadCursor(), "=1");
    shell.boxes.clear();
    EXPECT_FALSE(file.ExpectVar("Name")); // not an identifier: no box, but logged
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_FALSE(file.ExpectVar("Name"));
    EXPECT_NE(LastBox().find("\nExpecting var 'Name'"), std::string::npos);
    EXPECT_FALSE(file.ExpectVar("Name"));
    EXPECT_NE(LastBox().find("\nFail reading var 'Name'"), std::string::npos);
    EXPECT_NE(Log().find("Expecting var 'Name'"), std::string::npos);
}

TEST_F(CfgFileTest, FailuresAreSilentWithoutTheDebugSwitchButLogged)
{
    shell.debugObj.SetEnabled(0);
    Open("X=1\n");
    LONG v = 0;
    EXPECT_FALSE(file.ReadVar(v, "Y"));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_NE(Log().find("var 'Y' Expecting var"), std::string::npos);
}

TEST_F(CfgFileTest, OverlongLineFailsCleanly)
{
    // The value runs past the line buffer: the first part reads as a string
    // cut short, and the rest of the physical line comes back as a line of
    // its own, which fails as a variable without harm.
    std::string longValue(3000, 'v');
    Open("S=\"" + longValue + "\"\nN=5\n");
    CString s;
    ASSERT_TRUE(file.ReadStringVar(s, "S"));
    EXPECT_EQ(s.GetLength(), CBaseFile::LineBufferSize - 1 - 3);
    LONG n = 0;
    EXPECT_FALSE(file.ReadVar(n, "N")); // the tail of the long line
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(file.ReadVar(n, "N"));
    EXPECT_EQ(n, 5);
}

TEST_F(CfgFileTest, WrittenFileReadsBack)
{
    CCfgFile out(Path().c_str());
    ASSERT_TRUE(out.OpenFile(CBaseFile::OpenWrite));
    EXPECT_TRUE(out.WriteFileVersion(3));
    EXPECT_TRUE(out.WriteProgVersion(6));
    EXPECT_TRUE(out.WriteIntVar(-5, "Int"));
    EXPECT_TRUE(out.WriteLongVar(-2000000000, "Long"));
    EXPECT_TRUE(out.WriteStringVar("C:\\dir\\", "Path"));
    EXPECT_TRUE(out.WriteStringVar("say \"hi\"\nthere", "Quote"));
    EXPECT_TRUE(out.WriteStringVar("after", "Next"));
    out.Close();
    EXPECT_EQ(CCoreTempDir::ReadFile(Path()), "FileVersion=3\nProgVersion=6\nInt=-5\nLong=-2000000000\n"
                                              "Path=\"C:\\dir\\\"\nQuote=\"say 'hi' there\"\nNext=\"after\"\n");
    EXPECT_NE(Log().find("value of 'Quote' held quotes or line breaks"), std::string::npos);

    file.SetFileName(Path().c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    ASSERT_TRUE(file.ReadFileVersion());
    ASSERT_TRUE(file.ReadProgVersion());
    LONG i = 0;
    ASSERT_TRUE(file.ReadVar(i, "Int"));
    EXPECT_EQ(i, -5);
    ASSERT_TRUE(file.ReadVar(i, "Long"));
    EXPECT_EQ(i, -2000000000);
    CString s;
    ASSERT_TRUE(file.ReadStringVar(s, "Path"));
    EXPECT_STREQ(s, "C:\\dir\\"); // LF line ends: the trailing backslash stays
    ASSERT_TRUE(file.ReadStringVar(s, "Quote"));
    EXPECT_STREQ(s, "say 'hi' there");
    ASSERT_TRUE(file.ReadStringVar(s, "Next"));
    EXPECT_STREQ(s, "after");
}

TEST_F(CfgFileTest, LongStringLineIsCutAndStillReads)
{
    CCfgFile out(Path().c_str());
    ASSERT_TRUE(out.OpenFile(CBaseFile::OpenWrite));
    out.WriteStringVar(std::string(2000, 'z').c_str(), "Long");
    out.Close();
    std::string written = CCoreTempDir::ReadFile(Path());
    EXPECT_EQ(written.size(), static_cast<size_t>(CCfgFile::MaxStringLine + 1));
    file.SetFileName(Path().c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    CString s;
    ASSERT_TRUE(file.ReadStringVar(s, "Long"));
    EXPECT_EQ(s.GetLength(), CCfgFile::MaxStringLine - 6);
    EXPECT_NE(Log().find("value of 'Long' cut"), std::string::npos);
}

} // namespace
