// A continued line that fills the line buffer: the reader stops at the
// buffer's end and hands the rest out as further lines.

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include "core/CBaseFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
