// A continued line that fills the line buffer: the reader stops at the
// buffer's end and hands the rest out as further lines.

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include "core/CBaseFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(BaseFileLineLimit, ContinuedLineThatFillsTheBufferStaysInside)
{
    CCoreTestShell shell;
    CCoreTempDir dir;
    // A backslash and a CR without its LF continue the line; the rest fills
    // the buffer, and the next physical line would be appended to it.
    const std::string path = dir / "long.des";
    CCoreTempDir::WriteFile(path, "ab\\\rcdefghijklmnopqrstuvwxyz\r\nnext line\r\n");

    CBaseFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    struct {
        char line[15];
        char guard[8];
    } buffer;
    std::memset(buffer.guard, 'G', sizeof buffer.guard);
    std::string lines;
    while (file.ReadLine(buffer.line, sizeof buffer.line, ';')) {
        ASSERT_LT(std::strlen(buffer.line), sizeof buffer.line);
        lines += std::string(buffer.line) + "|";
    }
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(8, 'G'));
    EXPECT_EQ(lines, "ab cdefghijklm|nopqrstuvwxyz|next line|");
}

// A comment line too long for the buffer is dropped with all of its bytes:
// its tail is no line of the file. Readers learn when a line they got was
// cut at the buffer's end, and can drop its rest.
TEST(BaseFileLineLimit, LongCommentLinesAreDroppedWholeAndCutLinesAreFlagged)
{
    CCoreTestShell shell;
    CCoreTempDir dir;
    const std::string path = dir / "long.des";
    CCoreTempDir::WriteFile(path, ";" + std::string(40, 'c') + "KEY=tail\r\nfirst\r\n" + std::string(20, 'x') +
                                      "rest\r\n" + std::string(14, 'y') + "\r\nlast\r\n");

    CBaseFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    char line[15];
    struct Read {
        std::string text;
        BOOL cut;
    };
    std::vector<Read> reads;
    while (file.ReadLine(line, sizeof line, ';')) {
        reads.push_back({line, file.WasLineCut()});
        if (reads.size() == 2) {
            EXPECT_EQ(file.SkipRestOfLine(), 10) << "the rest of the cut line";
        } else if (reads.size() == 3) {
            EXPECT_EQ(file.SkipRestOfLine(), 0) << "a line that ended at the buffer's end";
        }
    }
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].text, "first");
    EXPECT_FALSE(reads[0].cut);
    EXPECT_EQ(reads[1].text, std::string(14, 'x'));
    EXPECT_TRUE(reads[1].cut);
    EXPECT_EQ(reads[2].text, std::string(14, 'y'));
    EXPECT_EQ(reads[3].text, "last");
    EXPECT_FALSE(reads[3].cut);
    EXPECT_EQ(file.GetLineCount(), 5);
}
