// The line readers take one byte per Read from a file that reads ahead
// underneath: lines that cross the read-ahead, the end-of-file test, and a
// log that grows while it is read must all come out as written.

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

} // namespace
