// Geometry of drawing components: bounds, the reshape of a drag by each
// handle, rotation, mirroring and transparency.

#include "graphics/drawing/CCloseDrawingComp.h"
#include "graphics/drawing/COpenDrawingComp.h"
#include "graphics/drawing/CRectDrawingComp.h"

#include "tests/graphics/drawing/DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace drawing_geometry {

using namespace drawtest;

// Powers of two: every pixel coordinate is an exact fraction of them, so
// points come back unchanged.
constexpr int ViewCx = 512;
constexpr int ViewCy = 256;

std::unique_ptr<CRectangle> MakeRect(CDC* pDC, CPoint p0, CPoint p1, int nPenWidth = 1)
{
    auto rect = std::make_unique<CRectangle>(DC_RECTANGLE, Pen(0, nPenWidth), Brush(0xFF), p0.x, p0.y, ViewCx, ViewCy);
    rect->TrackCreate(pDC, p1.x, p1.y);
    rect->EndCreate(pDC);
    return rect;
}

std::unique_ptr<CPolyLine> MakeStroke(CDC* pDC, const std::vector<CPoint>& points)
{
    auto stroke = std::make_unique<CPolyLine>(DC_FREEHAND, Pen(0), points[0].x, points[0].y, ViewCx, ViewCy);
    for (size_t i = 1; i < points.size(); ++i)
        stroke->AddPoint(points[i].x, points[i].y);
    stroke->EndCreate(pDC);
    return stroke;
}

std::vector<CPoint> PointsOf(const CDrawingComp& comp)
{
    std::vector<CPoint> points;
    for (int i = 0; i < comp.GetPointCount(); ++i)
        points.push_back(comp.GetPoint(i));
    return points;
}

void Drag(CDC* pDC, CDrawingComp& comp, int nHandle, CPoint from, CPoint to)
{
    comp.BeginResize(pDC, from.x, from.y, nHandle);
    comp.TrackResize(pDC, (from.x + to.x) / 2, (from.y + to.y) / 2);
    comp.TrackResize(pDC, to.x, to.y);
    comp.EndResize(pDC);
}

TEST(DrawingCompGeometryTest, CoincidentPointsGiveThreePixelBoundsBeforeThePenWidth)
{
    CSurface surface(ViewCx, ViewCy);
    auto line = std::make_unique<CLine>(DC_LINE, Pen(0, 2), 10, 20, ViewCx, ViewCy);
    line->EndCreate(surface.DC()); // the track point is still the first point
    EXPECT_EQ(line->GetBounds(), CRect(10 - 2, 20 - 2, 13 + 2, 23 + 2));
}

struct SCornerCase {
    int nHandle;
    CPoint p0;
    CPoint p1;
};

// The corners (50, 20) and (150, 80) dragged by (7, 11) with each handle.
TEST(DrawingCompGeometryTest, EachHandleMovesTheCornersOnItsEdges)
{
    constexpr int dx = 7;
    constexpr int dy = 11;
    const SCornerCase cases[] = {
        {0, {57, 31}, {157, 91}}, {1, {57, 31}, {150, 80}}, {2, {50, 31}, {150, 80}},
        {3, {50, 31}, {157, 80}}, {4, {50, 20}, {157, 80}}, {5, {50, 20}, {157, 91}},
        {6, {50, 20}, {150, 91}}, {7, {57, 20}, {150, 91}}, {8, {57, 20}, {150, 80}},
        {9, {50, 20}, {150, 80}},
    };
    CSurface surface(ViewCx, ViewCy);
    for (const SCornerCase& c : cases) {
        auto rect = MakeRect(surface.DC(), CPoint(50, 20), CPoint(150, 80));
        if (c.nHandle == 0) {
            rect->BeginMove(surface.DC(), 100, 100);
            rect->TrackMove(surface.DC(), 100 + dx, 100 + dy);
            rect->EndMove(surface.DC());
        } else {
            Drag(surface.DC(), *rect, c.nHandle, CPoint(100, 100), CPoint(100 + dx, 100 + dy));
        }
        EXPECT_EQ(PointsOf(*rect), (std::vector<CPoint>{c.p0, c.p1})) << "handle " << c.nHandle;
    }
}

TEST(DrawingCompGeometryTest, ResizingPastTheOppositeCornerNeverReordersTheCorners)
{
    CSurface surface(ViewCx, ViewCy);
    auto rect = MakeRect(surface.DC(), CPoint(50, 20), CPoint(150, 80));
    // Handle 1 dragged beyond the bottom-right corner: the first corner,
    // the upper-left one, moves there.
    Drag(surface.DC(), *rect, 1, CPoint(40, 10), CPoint(240, 130));
    EXPECT_EQ(PointsOf(*rect), (std::vector<CPoint>{{250, 140}, {150, 80}}));
    // Now the second corner is the upper-left one, and handle 1 moves it.
    Drag(surface.DC(), *rect, 1, CPoint(140, 70), CPoint(130, 60));
    EXPECT_EQ(PointsOf(*rect), (std::vector<CPoint>{{250, 140}, {140, 70}}));
    EXPECT_EQ(rect->GetBounds(), CRect(139, 69, 251, 141));
}

TEST(DrawingCompGeometryTest, FreehandResizedByHandleFiveKeepsItsTopAndLeftEdges)
{
    CSurface surface(ViewCx, ViewCy);
    auto stroke = MakeStroke(surface.DC(), {{10, 50}, {40, 10}, {60, 30}, {90, 70}, {10, 70}});
    Drag(surface.DC(), *stroke, 5, CPoint(95, 75), CPoint(115, 105));
    EXPECT_EQ(PointsOf(*stroke), (std::vector<CPoint>{{10, 80}, {60, 10}, {80, 60}, {110, 100}, {10, 100}}));
}

TEST(DrawingCompGeometryTest, QuarterTurnsBothWaysReturnThePoints)
{
    CSurface surface(ViewCx, ViewCy);
    auto stroke = MakeStroke(surface.DC(), {{100, 100}, {160, 100}, {160, 140}});
    const std::vector<CPoint> original = PointsOf(*stroke);
    // The centre of the bounds (99, 99, 161, 141) is (130, 120); direction 2
    // turns the point right of it to below it: clockwise on the screen.
    stroke->Rotate(2);
    EXPECT_EQ(PointsOf(*stroke), (std::vector<CPoint>{{150, 90}, {150, 150}, {110, 150}}));
    stroke->Rotate(2);
    stroke->Rotate(3);
    stroke->Rotate(3);
    EXPECT_EQ(PointsOf(*stroke), original);
    EXPECT_EQ(stroke->GetBounds(), CRect(99, 99, 161, 141));
}

TEST(DrawingCompGeometryTest, MirroringUsesTheBoundsAndLeavesThemAlone)
{
    CSurface surface(ViewCx, ViewCy);
    auto stroke = MakeStroke(surface.DC(), {{100, 100}, {160, 100}, {160, 140}});
    const CRect bounds = stroke->GetBounds(); // 99, 99, 161, 141
    stroke->Mirror(0);
    EXPECT_EQ(PointsOf(*stroke), (std::vector<CPoint>{{160, 100}, {100, 100}, {100, 140}}));
    stroke->Mirror(1);
    EXPECT_EQ(PointsOf(*stroke), (std::vector<CPoint>{{160, 140}, {100, 140}, {100, 100}}));
    EXPECT_EQ(stroke->GetBounds(), bounds);
}

TEST(DrawingCompGeometryTest, TransparencyHidesOutlineAndFillEvenWhenShown)
{
    CSurface surface(ViewCx, ViewCy);
    auto rect = MakeRect(surface.DC(), CPoint(50, 20), CPoint(150, 80));
    ASSERT_TRUE(rect->IsTransparent()); // as created
    rect->SetVisible(TRUE);
    EXPECT_EQ(rect->GetPen().lopnStyle, PS_NULL);
    EXPECT_EQ(rect->GetBrush().lbStyle, BS_HOLLOW);

    rect->ToggleTransparent();
    EXPECT_FALSE(rect->IsTransparent());
    EXPECT_EQ(rect->GetPen().lopnStyle, PS_SOLID);
    rect->ToggleVisible();
    EXPECT_FALSE(rect->IsVisible());
    EXPECT_EQ(rect->GetPen().lopnStyle, PS_NULL);
    rect->ToggleVisible();
    EXPECT_EQ(rect->GetPen().lopnStyle, PS_SOLID);
    EXPECT_EQ(rect->GetBrush().lbStyle, BS_SOLID);
}

TEST(DrawingCompGeometryTest, CopyTakesEverythingButTheGrabbedHandle)
{
    CSurface surface(ViewCx, ViewCy);
    auto rect = MakeRect(surface.DC(), CPoint(50, 20), CPoint(150, 80), 3);
    rect->ToggleSelect(surface.DC());
    rect->SetUserData(42);
    rect->BeginResize(surface.DC(), 10, 10, 6);
    CRectangle copy;
    copy.CopyFrom(rect.get());
    EXPECT_EQ(PointsOf(copy), PointsOf(*rect));
    EXPECT_EQ(copy.GetBounds(), rect->GetBounds());
    EXPECT_EQ(copy.GetPen().lopnWidth.x, 3);
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_EQ(copy.GetUserData(), 42);
    EXPECT_EQ(copy.GetTypeCode(), DC_RECTANGLE);
    // The grabbed handle stays 0: the copy's resize feedback is a move.
    copy.TrackResize(surface.DC(), 20, 20);
    copy.EndResize(surface.DC());
    EXPECT_EQ(PointsOf(copy), (std::vector<CPoint>{{60, 30}, {160, 90}}));
}

} // namespace drawing_geometry
