// The line readers take one byte per Read from a file that reads ahead
// underneath: lines that cross the read-ahead, the end-of-file test, and a
// log that grows while it is read must all come out as written. A reader
// that takes its bytes straight from the read-ahead gives the same lines,
// flags and line counts as one that reads a byte at a time.

#include "core/CBaseFile.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BaseFileReadAheadTest : public ::testing::Test {
protected:
    CCoreTempDir dir;
    CCoreTestShell shell;
};

// Lines of many lengths, so that line ends fall at every offset of the
// read-ahead, some near the line buffer's size.
std::vector<std::string> VariedLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        const std::size_t length = i % 40 == 39 ? 2000 : static_cast<std::size_t>((i * 37) % 113);
        std::string line(length, static_cast<char>('a' + i % 26));
        line.insert(0, std::to_string(i) + ":");
        lines.push_back(line);
    }
    return lines;
}

TEST_F(BaseFileReadAheadTest, RawLinesAndTheEndTestAcrossTheReadAhead)
{
    const std::vector<std::string> lines = VariedLines();
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    CCoreTempDir::WriteFile(dir / "long.txt", bytes);
    ASSERT_GT(bytes.size(), 4u * CFile::kReadAheadSize);

    CBaseFile file((dir / "long.txt").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    std::vector<std::string> read;
    char buf[CBaseFile::LineBufferSize];
    while (!file.IsEOF()) {
        file.ReadRawLine(buf, sizeof buf);
        read.emplace_back(buf);
        ASSERT_LE(read.size(), lines.size());
    }
    EXPECT_EQ(read, lines);
    EXPECT_EQ(file.GetLineCount(), static_cast<LONG>(lines.size()));
    EXPECT_EQ(file.GetPosition(), bytes.size());
    file.Close();
}

// A reader of a log that found its end reads the lines written after it.
TEST_F(BaseFileReadAheadTest, ALogAppendedAfterTheEndWasReachedIsReadOn)
{
    CCoreTempDir::WriteFile(dir / "events.log", "first\r\nsecond\r\n");
    CBaseFile reader((dir / "events.log").c_str());
    ASSERT_TRUE(reader.OpenFile(CBaseFile::OpenRead));
    char buf[CBaseFile::LineBufferSize];
    ASSERT_TRUE(reader.ReadRawLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "first");
    ASSERT_TRUE(reader.ReadRawLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "second");
    EXPECT_TRUE(reader.IsEOF());
    EXPECT_EQ(reader.GetNextLine(), nullptr);

    CBaseFile writer((dir / "events.log").c_str());
    ASSERT_TRUE(writer.OpenFile(CBaseFile::OpenWrite, TRUE));
    ASSERT_TRUE(writer.WriteLine("third"));
    writer.Close();

    EXPECT_FALSE(reader.IsEOF());
    char* line = reader.GetNextLine();
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "third");
    EXPECT_TRUE(reader.IsEOF());
    reader.Close();
}

// A reader that takes its line bytes from the read-ahead, as the
// parameter library does.
class CReadAheadLineFile : public CBaseFile {
public:
    explicit CReadAheadLineFile(LPCTSTR lpszFileName) : CBaseFile(lpszFileName) { TakeLineBytesFromReadAhead(); }
};

struct ReadLineResult {
    std::string text;
    bool bCut;
    bool bNul;
    LONG nLineCount;
    bool operator==(const ReadLineResult&) const = default;
};

std::vector<ReadLineResult> ReadAllLines(CBaseFile& file, int nBuffer)
{
    std::vector<ReadLineResult> lines;
    std::vector<char> buf(static_cast<std::size_t>(nBuffer));
    while (file.ReadLine(buf.data(), nBuffer, ';')) {
        const std::string text(buf.data(), buf.data() + std::char_traits<char>::length(buf.data()));
        lines.push_back({text, file.WasLineCut() != FALSE, file.HasNulByte() != FALSE, file.GetLineCount()});
    }
    return lines;
}

TEST_F(BaseFileReadAheadTest, LinesTakenFromTheReadAheadAreTheLinesReadByteByByte)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        const std::string body(static_cast<std::size_t>((i * 53) % 150), static_cast<char>('a' + i % 26));
        switch (i % 10) {
        case 0: bytes += "Key" + std::to_string(i) + " = " + body + "\r\n"; break;
        case 1: bytes += "; a comment " + body + "\n"; break;
        case 2: bytes += "continued " + body + "\\\r\n  and on\r\n"; break;
        case 3: bytes += "\r\n   \t\r\n"; break;
        case 4: bytes += "bare cr " + body + "\rthen more\n"; break;
        case 5: bytes += std::string("with a nul ") + '\0' + body + "\r\n"; break;
        case 6: bytes += std::string(3000, 'x') + "\r\n"; break;
        case 7: bytes += ";" + std::string(2500, 'c') + "\r\n"; break;
        case 8: bytes += "lf only " + body + "\n"; break;
        default: bytes += body + "\r\n"; break;
        }
    }
    bytes += "last line without an end";
    CCoreTempDir::WriteFile(dir / "mixed.cfg", bytes);
    ASSERT_GT(bytes.size(), 4u * CFile::kReadAheadSize);

    for (int nBuffer : {CBaseFile::LineBufferSize, 64, 2}) {
        SCOPED_TRACE(nBuffer);
        CBaseFile plain((dir / "mixed.cfg").c_str());
        CReadAheadLineFile ahead((dir / "mixed.cfg").c_str());
        ASSERT_TRUE(plain.OpenFile(CBaseFile::OpenRead));
        ASSERT_TRUE(ahead.OpenFile(CBaseFile::OpenRead));
        const std::vector<ReadLineResult> expected = ReadAllLines(plain, nBuffer);
        ASSERT_GT(expected.size(), 200u);
        EXPECT_TRUE(ReadAllLines(ahead, nBuffer) == expected);
        EXPECT_EQ(ahead.GetLineCount(), plain.GetLineCount());
        plain.Close();
        ahead.Close();
    }
}

// Short lines that fill exactly nBytes, so that what follows starts there.
std::string LinesOfExactly(std::size_t nBytes)
{
    std::string bytes;
    while (nBytes - bytes.size() > 101)
        bytes += std::string(100, 'f') + "\n";
    bytes += std::string(nBytes - bytes.size() - 1, 'f') + "\n";
    return bytes;
}

// The byte a line reader just took can be the read-ahead's last: a file of
// one byte, or a line's first byte or its CR at the read-ahead's end. The
// rest of the line then comes from the next read, and the lines are the
// same as read byte by byte.
TEST_F(BaseFileReadAheadTest, ALineByteThatEmptiesTheReadAheadEndsNoLine)
{
    const std::size_t nAhead = CFile::kReadAheadSize;
    const struct {
        const char* name;
        std::string bytes;
        std::string lastLine;
    } cases[] = {
        {"one byte", "x", "x"},
        {"one NUL byte", std::string(1, '\0'), ""},
        {"a line's first byte last", LinesOfExactly(nAhead - 1) + "bc\r\n", "bc"},
        {"a continued line's CR last", LinesOfExactly(nAhead - 4) + "k=\\\r\n on\r\n", "k= on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCoreTempDir::WriteFile(dir / "edge.cfg", c.bytes);
        CBaseFile plain((dir / "edge.cfg").c_str());
        CReadAheadLineFile ahead((dir / "edge.cfg").c_str());
        ASSERT_TRUE(plain.OpenFile(CBaseFile::OpenRead));
        ASSERT_TRUE(ahead.OpenFile(CBaseFile::OpenRead));
        const std::vector<ReadLineResult> expected = ReadAllLines(plain, CBaseFile::LineBufferSize);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected.back().text, c.lastLine);
        EXPECT_TRUE(ReadAllLines(ahead, CBaseFile::LineBufferSize) == expected);
        EXPECT_EQ(ahead.GetLineCount(), plain.GetLineCount());
        plain.Close();
        ahead.Close();
    }
}

} // namespace
