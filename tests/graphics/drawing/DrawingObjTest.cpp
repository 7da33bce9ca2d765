#include "graphics/drawing/CDrawingObj.h"

#include <gtest/gtest.h>

TEST(DrawingObjTest, EmptyGroupHasNoComponents)
{
    CDrawingObj group;
    EXPECT_EQ(group.GetCompCount(), 0);
    EXPECT_FALSE(group.AddPointToLast(1, 1));
}
