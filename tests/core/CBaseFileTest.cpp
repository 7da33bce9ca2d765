#include "core/CBaseFile.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BaseFileTest : public ::testing::Test {
protected:
    // Reads every logical line of bytes, with the line counter after each.
    std::vector<std::pair<std::string, int>> ReadLines(const std::string& bytes)
    {
        CCoreTempDir::WriteFile(dir / "lines.txt", bytes);
        CBaseFile file((dir / "lines.txt").c_str());
        EXPECT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        std::vector<std::pair<std::string, int>> lines;
        while (char* line = file.GetNextLine())
            lines.emplace_back(line, file.GetLineCount());
        file.Close();
        return lines;
    }

    std::vector<std::string> Texts(const std::string& bytes)
    {
        std::vector<std::string> texts;
        for (const auto& [text, count] : ReadLines(bytes))
            texts.push_back(text);
        return texts;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
};

using Lines = std::vector<std::string>;

TEST_F(BaseFileTest, LogicalLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"continuation with CR LF", "first \\\r\n  2\r\nnext\r\n", {"first  2", "next"}},
        {"no continuation with bare LF", "first \\\n  2\n", {"first \\", "2"}},
        {"comment lines and blank lines", "  ;word\r\n\r\n   \r\nabc ; x\r\n;\r\n", {"abc ; x"}},
        {"leading blanks dropped, trailing kept", "\t  a b  \r\n", {"a b  "}},
        {"last line without line end", "a\r\nlast", {"a", "last"}},
        {"continued last line meets the end", "a\r\nlost \\\r", {"a"}},
        {"continued into a comment-looking line", "a\\\r\n;b\r\n", {"a ;b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(c.bytes), c.lines) << c.name;
}

TEST_F(BaseFileTest, OverlongPhysicalLineIsSplitNotLost)
{
    std::string longLine(3000, 'q');
    Lines got = Texts(longLine + "\r\nend\r\n");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string(2047, 'q'));
    EXPECT_EQ(got[1], std::string(953, 'q'));
    EXPECT_EQ(got[2], "end");
}

TEST_F(BaseFileTest, LineCounterGivesTheLineLastRead)
{
    // CR LF files count text lines by their CR and blank lines by their LF;
    // bare LF files count every line end once.
    for (const char* bytes : {"a\r\n\r\nc\r\n", "a\n\nc\n"}) {
        auto lines = ReadLines(bytes);
        ASSERT_EQ(lines.size(), 2u) << bytes;
        EXPECT_EQ(lines[0].second, 1);
        EXPECT_EQ(lines[1].second, 3);
    }
}

TEST_F(BaseFileTest, RawLinesAsTheyStand)
{
    CCoreTempDir::WriteFile(dir / "raw.txt", "  a;b \\\r\n\r\nx\n");
    CBaseFile file((dir / "raw.txt").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    EXPECT_STREQ(file.GetNextRawLine(), "  a;b \\");
    EXPECT_STREQ(file.GetNextRawLine(), "");
    EXPECT_STREQ(file.GetNextRawLine(), "x");
    EXPECT_TRUE(file.IsEOF());
    char buf[8];
    EXPECT_TRUE(file.ReadRawLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(file.GetLineCount(), 3);
}

TEST_F(BaseFileTest, RawLineLongerThanTheBufferLosesNoByte)
{
    CCoreTempDir::WriteFile(dir / "raw.txt", "abcdefgh\n");
    CBaseFile file((dir / "raw.txt").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    char buf[4];
    std::string all;
    while (!file.IsEOF()) {
        file.ReadRawLine(buf, sizeof buf);
        all += buf;
    }
    EXPECT_EQ(all, "abcdefgh");
}

TEST_F(BaseFileTest, OpenModesAndWriters)
{
    CBaseFile file((dir / "w.txt").c_str());
    EXPECT_FALSE(file.OpenFile(CBaseFile::OpenRead)); // missing file, no message
    EXPECT_FALSE(file.OpenFile(2));
    EXPECT_TRUE(shell.boxes.empty());

    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
    EXPECT_TRUE(file.WriteLine("one"));
    EXPECT_TRUE(file.WriteLine("two", FALSE));
    EXPECT_TRUE(file.WriteLine(""));
    EXPECT_TRUE(file.WriteString("tail"));
    file.Close();
    EXPECT_EQ(CCoreTempDir::ReadFile(dir / "w.txt"), "one\r\ntwo\n\r\ntail");

    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite, TRUE));
    file.WriteLine("more", FALSE);
    file.Close();
    EXPECT_EQ(CCoreTempDir::ReadFile(dir / "w.txt"), "one\r\ntwo\n\r\ntailmore\n");

    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite, FALSE));
    file.Close();
    EXPECT_EQ(CCoreTempDir::ReadFile(dir / "w.txt"), "");

    // Append to a missing file creates it.
    CBaseFile fresh((dir / "fresh.txt").c_str());
    ASSERT_TRUE(fresh.OpenFile(CBaseFile::OpenWrite, TRUE));
    fresh.WriteLine("x");
    fresh.Close();
    EXPECT_EQ(CCoreTempDir::ReadFile(dir / "fresh.txt"), "x\r\n");
}

TEST_F(BaseFileTest, OpenResetsTheLineCounter)
{
    CCoreTempDir::WriteFile(dir / "c.txt", "a\r\nb\r\n");
    CBaseFile file((dir / "c.txt").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    while (file.GetNextLine() != nullptr) {
    }
    EXPECT_EQ(file.GetLineCount(), 2);
    file.Close();
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    EXPECT_EQ(file.GetLineCount(), 0);
}

TEST_F(BaseFileTest, BareNameLandsInTheProgramFolder)
{
    CBaseFile file("bare.txt");
    EXPECT_EQ(std::string(file.GetPathName()), dir / "bare.txt");
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
    file.Close();
    EXPECT_TRUE(file.FileExists());
    file.SetFileName((dir / "sub/x.txt").c_str());
    EXPECT_EQ(std::string(file.GetPathName()), dir / "sub/x.txt");
}

TEST_F(BaseFileTest, CutQuotedString)
{
    struct Case {
        const char* line;
        BOOL ok;
        const char* out;
        const char* rest;
        const char* message; // part of the debug message on failure
    };
    const Case cases[] = {
        {"  \"abc\" word", TRUE, "abc", " word", nullptr},
        {"\"\"x", TRUE, "", "x", nullptr},
        {"\"a b\"", TRUE, "a b", "", nullptr},
        {"abc", FALSE, nullptr, nullptr, "missing string delimiter"},
        {"   ", FALSE, nullptr, nullptr, "missing string delimiter"},
        {"\"open", FALSE, nullptr, nullptr, "missing string terminator"},
    };
    CBaseFile file((dir / "q.txt").c_str());
    shell.debugObj.SetEnabled(1);
    for (const Case& c : cases) {
        shell.boxes.clear();
        CString out = "unchanged";
        CString line = c.line;
        EXPECT_EQ(file.CutQuotedString(out, line), c.ok) << c.line;
        if (c.ok) {
            EXPECT_STREQ(out, c.out);
            EXPECT_STREQ(line, c.rest);
            EXPECT_TRUE(shell.boxes.empty());
        } else {
            ASSERT_EQ(shell.boxes.size(), 1u) << c.line;
            EXPECT_NE(shell.boxes[0].find(c.message), std::string::npos) << shell.boxes[0];
            EXPECT_NE(shell.boxes[0].find("q.txt"), std::string::npos);
        }
    }
    // Without the debug switch the failure is silent.
    shell.debugObj.SetEnabled(0);
    shell.boxes.clear();
    CString out;
    CString line = "x";
    EXPECT_FALSE(file.CutQuotedString(out, line));
    EXPECT_TRUE(shell.boxes.empty());
}

} // namespace
