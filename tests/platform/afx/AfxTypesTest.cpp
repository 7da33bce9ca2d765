#include "platform/afx/AfxTypes.h"

#include <gtest/gtest.h>

TEST(AfxTypes, ScalarSizesMatchStoredFileLayouts)
{
    EXPECT_EQ(sizeof(LONG), 4u);
    EXPECT_EQ(sizeof(DWORD), 4u);
    EXPECT_EQ(sizeof(WORD), 2u);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(MAKELONG(0x1234, 0x5678), 0x56781234);
}
