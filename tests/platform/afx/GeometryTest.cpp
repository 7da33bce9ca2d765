#include "platform/afx/CGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

void ExpectRect(const RECT& r, LONG l, LONG t, LONG rt, LONG b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

TEST(GeometryTest, PlainStructsKeepThe32BitLayout)
{
    EXPECT_EQ(sizeof(RECT), 16u);
    EXPECT_EQ(sizeof(POINT), 8u);
    EXPECT_EQ(sizeof(SIZE), 8u);
    EXPECT_EQ(sizeof(CRect), sizeof(RECT));
}

TEST(GeometryTest, MeasuresOfARectangle)
{
    const CRect r(-10, 20, 30, 80);
    EXPECT_EQ(r.Width(), 40);
    EXPECT_EQ(r.Height(), 60);
    EXPECT_EQ(r.Size(), CSize(40, 60));
    EXPECT_EQ(r.TopLeft(), CPoint(-10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 80));
    EXPECT_EQ(r.CenterPoint(), CPoint(10, 50));
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));

    // Extreme coordinates from a file wrap instead of overflowing.
    const CRect extreme(INT_MIN, 0, INT_MAX, 0);
    EXPECT_EQ(extreme.Width(), -1);
    EXPECT_EQ(extreme.CenterPoint().x, 0);
}

TEST(GeometryTest, EmptyNullAndContainment)
{
    const struct {
        CRect rect;
        BOOL empty;
        BOOL null;
    } cases[] = {
        {CRect(), TRUE, TRUE},
        {CRect(5, 5, 5, 9), TRUE, FALSE},
        {CRect(5, 5, 3, 9), TRUE, FALSE}, // inverted counts as empty
        {CRect(0, 0, 1, 1), FALSE, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.IsRectEmpty(), c.empty);
        EXPECT_EQ(c.rect.IsRectNull(), c.null);
    }

    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5))); // right and bottom edges are outside
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(GeometryTest, MovingAndResizing)
{
    CRect r(10, 10, 20, 30);
    r.InflateRect(2, 3);
    ExpectRect(r, 8, 7, 22, 33);
    r.DeflateRect(1, 2, 3, 4);
    ExpectRect(r, 9, 9, 19, 29);
    r.OffsetRect(-9, 1);
    ExpectRect(r, 0, 10, 10, 30);
    r += CPoint(5, 5);
    r -= CSize(1, 1);
    ExpectRect(r, 4, 14, 14, 34);
    r.MoveToXY(100, 200);
    ExpectRect(r, 100, 200, 110, 220);
    ExpectRect(r + CSize(1, 2), 101, 202, 111, 222);

    CRect inverted(30, 40, 10, 20);
    inverted.NormalizeRect();
    ExpectRect(inverted, 10, 20, 30, 40);
}

TEST(GeometryTest, IntersectionAndUnion)
{
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 15, 15);
    CRect r;
    EXPECT_TRUE(r.IntersectRect(a, b));
    ExpectRect(r, 5, 5, 10, 10);
    EXPECT_EQ(a & b, r);

    // Touching edges share no area.
    r.SetRect(1, 1, 2, 2);
    EXPECT_FALSE(r.IntersectRect(a, CRect(10, 0, 20, 10)));
    EXPECT_TRUE(r.IsRectNull());

    EXPECT_TRUE(r.UnionRect(a, b));
    ExpectRect(r, 0, 0, 15, 15);
    EXPECT_TRUE(r.UnionRect(CRect(50, 50, 50, 60), b)); // an empty operand is left out
    ExpectRect(r, 5, 5, 15, 15);
    EXPECT_FALSE(r.UnionRect(CRect(), CRect(3, 3, 3, 3)));
    EXPECT_TRUE(r.IsRectNull());

    CRect acc;
    acc |= a;
    acc |= b;
    ExpectRect(acc, 0, 0, 15, 15);
    acc &= CRect(12, 12, 40, 40);
    ExpectRect(acc, 12, 12, 15, 15);
}

TEST(GeometryTest, PointAndSizeArithmetic)
{
    CPoint p(3, 4);
    p += CSize(1, 1);
    p.Offset(CPoint(-2, 0));
    EXPECT_EQ(p, CPoint(2, 5));
    EXPECT_EQ(p - CPoint(1, 1), CSize(1, 4));
    EXPECT_EQ(p + CSize(1, 1), CPoint(3, 6));
    EXPECT_EQ(-p, CPoint(-2, -5));
    EXPECT_EQ(CSize(3, 4) - CSize(1, 1), CSize(2, 3));
    EXPECT_NE(CSize(3, 4), CSize(4, 3));
}

} // namespace
