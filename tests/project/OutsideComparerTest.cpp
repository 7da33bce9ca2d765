// The comparer takes what a store writes block by block and must say "the
// same" only for exactly the remembered head and tail, with the data
// sources where the head ends, however the blocks fall.
#include "project/COutsideComparer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BYTE> OutsideBytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

TEST(OutsideComparerTest, OnlyTheRememberedBytesInAnyBlocksMatch)
{
    CSavedProjectFile::COutside outside;
    outside.head = OutsideBytes("HEAD-bytes");
    outside.tail = OutsideBytes("tail");
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        ULONGLONG dataSrcsAt;
        bool matches;
    };
    const Case cases[] = {
        {"one block", {"HEAD-bytestail"}, 10, true},
        {"a block across the head's end", {"HEAD-", "bytest", "ail"}, 10, true},
        {"byte by byte", {"H", "E", "A", "D", "-", "b", "y", "t", "e", "s", "t", "a", "i", "l"}, 10, true},
        {"empty blocks between", {"", "HEAD-bytes", "", "tail", ""}, 10, true},
        {"a byte of the head changed", {"HEAD-bytEstail"}, 10, false},
        {"a byte of the tail changed", {"HEAD-bytes", "taiL"}, 10, false},
        {"the last byte missing", {"HEAD-bytestai"}, 10, false},
        {"a byte more", {"HEAD-bytestail", "!"}, 10, false},
        {"nothing written", {}, 10, false},
        {"the data sources elsewhere", {"HEAD-bytestail"}, 9, false},
        {"a change, then the right bytes again", {"X", "EAD-bytestail"}, 10, false},
    };
    for (const Case& c : cases) {
        COutsideComparer comparer(outside);
        ULONGLONG written = 0;
        for (const std::string& block : c.blocks) {
            comparer.Write(block.data(), static_cast<UINT>(block.size()));
            written += block.size();
            EXPECT_EQ(comparer.GetPosition(), written) << c.what;
        }
        EXPECT_EQ(comparer.Matches(c.dataSrcsAt) != FALSE, c.matches) << c.what;
    }
}

TEST(OutsideComparerTest, AnEmptyTailOrHeadIsComparedToo)
{
    CSavedProjectFile::COutside headOnly;
    headOnly.head = OutsideBytes("only");
    COutsideComparer same(headOnly);
    same.Write("only", 4);
    EXPECT_TRUE(same.Matches(4));
    COutsideComparer longer(headOnly);
    longer.Write("only+", 5);
    EXPECT_FALSE(longer.Matches(4));

    CSavedProjectFile::COutside tailOnly;
    tailOnly.tail = OutsideBytes("rest");
    COutsideComparer tail(tailOnly);
    tail.Write("rest", 4);
    EXPECT_TRUE(tail.Matches(0));
    EXPECT_FALSE(tail.Matches(4));
}

} // namespace
