#include "core/CValFilter.h"
#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

using namespace archivebytes;

namespace {

TEST(ValFilter, StoresEveryFieldEvenWhenAllAreZero)
{
    CValFilter zero;
    std::vector<BYTE> expected;
    PutInt(expected, 1);
    for (int i = 0; i < 5; ++i)
        PutInt(expected, 0);
    PutDouble(expected, 0.0);
    PutDouble(expected, 0.0);
    EXPECT_EQ(Store([&](CArchive& ar) { zero.Serialize(ar); }), expected);

    CValFilter filter;
    filter.m_dwWord[0] = 0x01020304;
    filter.m_dwWord[1] = 0xFFFFFFFF;
    filter.m_nValue[0] = -1;
    filter.m_nValue[2] = 7;
    filter.m_dValue[1] = -2.5;
    CValFilter loaded;
    Load(Store([&](CArchive& ar) { filter.Serialize(ar); }), [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_dwWord[0], 0x01020304u);
    EXPECT_EQ(loaded.m_dwWord[1], 0xFFFFFFFFu);
    EXPECT_EQ(loaded.m_nValue[0], -1);
    EXPECT_EQ(loaded.m_nValue[1], 0);
    EXPECT_EQ(loaded.m_nValue[2], 7);
    EXPECT_EQ(loaded.m_dValue[1], -2.5);
}

} // namespace
