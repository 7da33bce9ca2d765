// A memory file asked to grow past what it can hold refuses with a memory
// exception at once, whatever position a seek left it at.

#include "platform/afx/CMemFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

bool WriteRaisesMemoryException(CMemFile& file, const char* bytes, UINT n)
{
    try {
        file.Write(bytes, n);
    } catch (CMemoryException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST(MemFileLimits, AWriteFarPastTheEndIsRefusedAndTheFileKept)
{
    CMemFile file;
    file.Write("abc", 3);
    const ULONGLONG positions[] = {
        0x100000000ull,                        // just past the largest length
        static_cast<ULONGLONG>(LLONG_MAX) - 1, // growth by doubling would wrap
        static_cast<ULONGLONG>(LLONG_MAX),
    };
    for (const ULONGLONG pos : positions) {
        ASSERT_EQ(file.Seek(static_cast<LONGLONG>(pos), CFile::begin), pos);
        EXPECT_TRUE(WriteRaisesMemoryException(file, "xy", 2)) << pos;
        EXPECT_EQ(file.GetLength(), 3u) << pos;
    }
    file.SeekToEnd();
    file.Write("d", 1);
    file.SeekToBegin();
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(std::string(buffer), "abcd");
}

} // namespace
