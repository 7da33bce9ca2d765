// Drawing components painted on a view's surface image: shapes, selection
// handles, rubber-band feedback in XOR, and palette-index colours. Each
// case saves a screenshot for a person to look at.

#include "graphics/drawing/CCloseDrawingComp.h"
#include "graphics/drawing/COpenDrawingComp.h"
#include "graphics/drawing/CRectDrawingComp.h"

#include "core/ProgramPaths.h"
#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/CCustViewProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/CMyPalette.h"
#include "settings/CPersistProfile.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"
#include "tests/settings/SettingsTestHome.h"
#include "tests/settings/TestSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace drawing_paint {

using namespace drawtest;

// Powers of two: the points keep their pixels through the normalised
// store, so the outline that ends a drag falls on the last feedback one.
constexpr int ViewCx = 256;
constexpr int ViewCy = 256;
constexpr QRgb White = 0xFFFFFF;
constexpr COLORREF PenColor = RGB(0, 0, 160);     // drawn as 0x0000A0
constexpr COLORREF FillColor = RGB(240, 200, 40); // drawn as 0xF0C828
constexpr QRgb PenPixel = 0x0000A0;
constexpr QRgb FillPixel = 0xF0C828;

std::unique_ptr<CDrawingComp> MakeShape(CDC* pDC, WORD wType, int nPenWidth = 1)
{
    std::unique_ptr<CDrawingComp> comp;
    const LOGPEN pen = Pen(PenColor, nPenWidth);
    const LOGBRUSH brush = Brush(FillColor);
    switch (wType) {
    case DC_RECTANGLE: comp = std::make_unique<CRectangle>(wType, pen, brush, 64, 48, ViewCx, ViewCy); break;
    case DC_ELLIPSE: comp = std::make_unique<CEllipse>(wType, pen, brush, 64, 48, ViewCx, ViewCy); break;
    case DC_ROUNDRECT: comp = std::make_unique<CRoundRectangle>(wType, pen, brush, 64, 48, ViewCx, ViewCy); break;
    case DC_POLYGON:
        comp = std::make_unique<CPolygon>(wType, pen, brush, 64, 48, ViewCx, ViewCy);
        comp->AddPoint(192, 48);
        comp->AddPoint(192, 144);
        comp->AddPoint(64, 144);
        break;
    case DC_LINE: comp = std::make_unique<CLine>(wType, pen, 64, 48, ViewCx, ViewCy); break;
    default:
        comp = std::make_unique<CPolyLine>(wType, pen, 64, 48, ViewCx, ViewCy);
        comp->AddPoint(192, 48);
        comp->AddPoint(192, 144);
        break;
    }
    comp->TrackCreate(pDC, 192, 144);
    comp->EndCreate(pDC);
    return comp;
}

struct SShapeCase {
    const char* name;
    WORD wType;
    int nPenWidth;
    CPoint edge;    // a pixel of the outline
    bool bFilled;   // (128, 100) inside takes the brush
    CPoint outside; // a pixel the shape leaves alone
};

// Each shape between (64, 48) and (192, 144).
const SShapeCase ShapeCases[] = {
    {"rectangle", DC_RECTANGLE, 1, {64, 96}, true, {20, 20}},
    // A wide pen is centred on the frame: 63 to 65 on the left edge.
    {"rectangle-wide-pen-inner", DC_RECTANGLE, 3, {65, 96}, true, {62, 96}},
    {"rectangle-wide-pen-outer", DC_RECTANGLE, 3, {63, 96}, true, {193, 96}},
    {"ellipse", DC_ELLIPSE, 3, {64, 96}, true, {64, 48}},
    {"roundrect", DC_ROUNDRECT, 3, {128, 48}, true, {64, 48}},
    {"polygon", DC_POLYGON, 1, {192, 96}, true, {20, 20}},
    {"line", DC_LINE, 1, {128, 96}, false, {128, 60}},
    {"polyline", DC_POLYLINE, 1, {128, 48}, false, {128, 100}},
};

TEST(DrawingPaintTest, ShapesFillInsideAndDrawThePenOnTheirOutline)
{
    for (const SShapeCase& c : ShapeCases) {
        CSurface surface(ViewCx, ViewCy);
        MakeShape(surface.DC(), c.wType, c.nPenWidth);
        surface.Save((std::string("drawing-") + c.name + ".png").c_str());
        EXPECT_EQ(surface.Pixel(c.edge.x, c.edge.y), PenPixel) << c.name;
        if (c.bFilled) {
            EXPECT_EQ(surface.Pixel(128, 100), FillPixel) << c.name;
        }
        // The rubber band's first figure, from the start point to itself, is empty.
        EXPECT_EQ(surface.Pixel(c.outside.x, c.outside.y), White) << c.name;
        EXPECT_EQ(surface.Pixel(230, 170), White) << c.name;
    }
}

TEST(DrawingPaintTest, RectangleCoversItsCornersAndNotItsRightAndBottomEdges)
{
    CSurface surface(ViewCx, ViewCy);
    MakeShape(surface.DC(), DC_RECTANGLE);
    EXPECT_EQ(surface.Pixel(64, 48), PenPixel);
    EXPECT_EQ(surface.Pixel(191, 143), PenPixel);
    EXPECT_EQ(surface.Pixel(192, 143), White);
    EXPECT_EQ(surface.Pixel(191, 144), White);
    EXPECT_EQ(surface.Pixel(65, 49), FillPixel);
}

// The squares of a selected rectangle with the bounds (63, 47, 193, 145):
// each handle's square at the anchor plus its offset, 10 by 10.
TEST(DrawingPaintTest, SelectionInvertsTheHandleSquaresAndASecondCallRestoresEveryPixel)
{
    const CRect squares[] = {
        {53, 37, 63, 47},    {123, 37, 133, 47},   {193, 37, 203, 47},  {193, 91, 203, 101},
        {193, 145, 203, 155}, {123, 145, 133, 155}, {53, 145, 63, 155},  {53, 91, 63, 101},
    };
    CSurface surface(ViewCx, ViewCy, qRgb(30, 120, 200));
    auto rect = MakeShape(surface.DC(), DC_RECTANGLE);
    ASSERT_EQ(rect->GetBounds(), CRect(63, 47, 193, 145));
    const QImage before = surface.Snapshot();

    ASSERT_TRUE(rect->ToggleSelect(surface.DC()));
    surface.Save("drawing-rectangle-selected.png");
    for (const CRect& square : squares) {
        for (int y = square.top - 1; y <= square.bottom; ++y) {
            for (int x = square.left - 1; x <= square.right; ++x) {
                const bool inside = square.PtInRect(CPoint(x, y));
                const QRgb old = before.pixel(x, y) & 0xFFFFFF;
                const bool inAnother = std::any_of(std::begin(squares), std::end(squares),
                                                   [x, y](const CRect& other) { return other.PtInRect(CPoint(x, y)); });
                if (inside) {
                    ASSERT_EQ(surface.Pixel(x, y), ~old & 0xFFFFFF) << x << ", " << y;
                } else if (!inAnother) {
                    ASSERT_EQ(surface.Pixel(x, y), old) << x << ", " << y;
                }
            }
        }
    }
    rect->DrawHandles(surface.DC(), FALSE);
    EXPECT_EQ(ImageDifference(surface.Image(), before), "");
}

TEST(DrawingPaintTest, LineShowsASquareBeforeItsFirstPointAndAfterItsSecond)
{
    CSurface surface(ViewCx, ViewCy);
    auto line = MakeShape(surface.DC(), DC_LINE);
    line->ToggleSelect(surface.DC());
    surface.Save("drawing-line-selected.png");
    EXPECT_EQ(surface.Pixel(54, 38), 0u);
    EXPECT_EQ(surface.Pixel(63, 47), 0u);
    EXPECT_EQ(surface.Pixel(192 + 9, 144 + 9), 0u);
    EXPECT_EQ(surface.Pixel(192 + 10, 144 + 10), White);
    EXPECT_EQ(surface.Pixel(128, 40), White); // no box handle
}

// Rubber-band feedback ends where it started: each figure drawn in XOR is
// drawn a second time to take it away.
TEST(DrawingPaintTest, CreationFeedbackDrawnBackToTheStartLeavesTheSurfaceAsItWas)
{
    CSurface surface(ViewCx, ViewCy, qRgb(200, 210, 220));
    const QImage before = surface.Snapshot();
    CRectangle rect(DC_RECTANGLE, Pen(PenColor), Brush(FillColor), 64, 48, ViewCx, ViewCy);
    CPolygon polygon(DC_POLYGON, Pen(PenColor), Brush(FillColor), 64, 48, ViewCx, ViewCy);
    for (CDrawingComp* comp : std::initializer_list<CDrawingComp*>{&rect, &polygon}) {
        comp->TrackCreate(surface.DC(), 100, 90);
        comp->TrackCreate(surface.DC(), 180, 130);
        EXPECT_NE(ImageDifference(surface.Image(), before), "");
        EXPECT_EQ(surface.Pixel(20, 20), before.pixel(20, 20) & 0xFFFFFF);
        comp->TrackCreate(surface.DC(), 64, 48);
        EXPECT_EQ(ImageDifference(surface.Image(), before), "");
    }
}

struct SDragCase {
    const char* name;
    int nHandle; // 0: a move
    CPoint to;   // from (128, 96)
};

const SDragCase DragCases[] = {
    {"moved", 0, {150, 110}},
    {"resized", 5, {160, 120}},
    {"resized-past-corner", 1, {240, 180}},
};

void BeginDrag(CDrawingComp& comp, CDC* pDC, const SDragCase& c)
{
    if (c.nHandle == 0)
        comp.BeginMove(pDC, 128, 96);
    else
        comp.BeginResize(pDC, 128, 96, c.nHandle);
}

void TrackDrag(CDrawingComp& comp, CDC* pDC, const SDragCase& c, CPoint to)
{
    if (c.nHandle == 0)
        comp.TrackMove(pDC, to.x, to.y);
    else
        comp.TrackResize(pDC, to.x, to.y);
}

// The feedback outline of a drag dragged back to where it began is gone:
// every outline was drawn twice.
TEST(DrawingPaintTest, DragFeedbackBroughtBackToTheStartLeavesTheSurfaceAsItWas)
{
    for (WORD wType : {DC_RECTANGLE, DC_ELLIPSE, DC_POLYGON, DC_POLYLINE}) {
        for (const SDragCase& c : DragCases) {
            CSurface surface(ViewCx, ViewCy);
            auto comp = MakeShape(surface.DC(), wType);
            comp->ToggleSelect(surface.DC());
            BeginDrag(*comp, surface.DC(), c);
            const QImage started = surface.Snapshot();
            TrackDrag(*comp, surface.DC(), c, CPoint(140, 100));
            TrackDrag(*comp, surface.DC(), c, c.to);
            EXPECT_NE(ImageDifference(surface.Image(), started), "");
            TrackDrag(*comp, surface.DC(), c, CPoint(128, 96));
            EXPECT_EQ(ImageDifference(surface.Image(), started), "") << wType << " " << c.name;
        }
    }
}

// After a drag, the surface holds the shape where it was (the view
// repaints that place later) and the shape where it went, selected; no
// feedback outline of the way remains outside the old place.
TEST(DrawingPaintTest, DragsLeaveNoFeedbackOnTheirWay)
{
    for (WORD wType : {DC_RECTANGLE, DC_ELLIPSE, DC_POLYGON, DC_POLYLINE}) {
        for (const SDragCase& c : DragCases) {
            CSurface surface(ViewCx, ViewCy);
            auto comp = MakeShape(surface.DC(), wType);
            const CRect oldPlace = comp->GetBounds();
            comp->ToggleSelect(surface.DC());
            BeginDrag(*comp, surface.DC(), c);
            for (CPoint step : {CPoint(140, 100), CPoint(90, 60), c.to})
                TrackDrag(*comp, surface.DC(), c, step);
            if (c.nHandle == 0)
                comp->EndMove(surface.DC());
            else
                comp->EndResize(surface.DC());
            surface.Save((std::string("drawing-") + std::to_string(wType) + "-" + c.name + ".png").c_str());

            CSurface expected(ViewCx, ViewCy);
            MakeShape(expected.DC(), wType);
            comp->Draw(expected.DC());
            QImage actual = surface.Snapshot();
            QImage wanted = expected.Snapshot();
            QPainter(&actual).fillRect(oldPlace.left, oldPlace.top, oldPlace.Width(), oldPlace.Height(), Qt::red);
            QPainter(&wanted).fillRect(oldPlace.left, oldPlace.top, oldPlace.Width(), oldPlace.Height(), Qt::red);
            EXPECT_EQ(ImageDifference(actual, wanted), "") << wType << " " << c.name;
        }
    }
}

TEST(DrawingPaintTest, RotatedAndMirroredTrianglesTurnAndFlipOnTheScreen)
{
    struct SCase {
        const char* name;
        std::function<void(CDrawingComp&)> change;
        CPoint inside;
        CPoint outside;
    };
    const SCase cases[] = {
        {"drawing-triangle.png", [](CDrawingComp&) {}, {72, 136}, {184, 56}},
        {"drawing-triangle-rotated.png", [](CDrawingComp& c) { c.Rotate(2); }, {170, 40}, {90, 150}},
        {"drawing-triangle-mirrored.png", [](CDrawingComp& c) { c.Mirror(0); }, {184, 136}, {72, 136}},
    };
    for (const SCase& c : cases) {
        CSurface surface(ViewCx, ViewCy);
        CPolygon triangle(DC_POLYGON, Pen(PenColor), Brush(FillColor), 64, 48, ViewCx, ViewCy);
        triangle.AddPoint(192, 48);
        triangle.AddPoint(64, 144);
        triangle.EndCreate(surface.DC());
        CSurface fresh(ViewCx, ViewCy);
        c.change(triangle);
        triangle.Draw(fresh.DC());
        fresh.Save(c.name);
        EXPECT_EQ(fresh.Pixel(c.inside.x, c.inside.y), FillPixel) << c.name;
        EXPECT_EQ(fresh.Pixel(c.outside.x, c.outside.y), White) << c.name;
    }
}

// The settings a palette test registers: the application's palette is
// loaded from the program folder, as at start-up.
using CPaletteSettings = CTestSettings;

TEST(DrawingPaintTest, OnAPaletteDeviceColoursBecomeTheNearestPaletteEntries)
{
    CSettingsTestHome home;
    CMyPalette palette;
    ASSERT_TRUE(palette.CreatePalette({{0, 0, 0, 0}, {250, 190, 50, 0}, {0, 0, 170, 0}, {255, 255, 255, 0}}));
    ASSERT_TRUE(palette.SaveFile(MakeProgramFilePath("Alarmo.pal")));
    CPaletteSettings settings;
    settings.appProfile.LoadProfile();
    ASSERT_NE(settings.appProfile.GetPalette(), nullptr);

    CSurface screen(ViewCx, ViewCy);
    CRectangle rect(DC_RECTANGLE, Pen(PenColor), Brush(FillColor), 64, 48, ViewCx, ViewCy);
    rect.AddPoint(192, 144);
    CPen pen;
    ASSERT_TRUE(rect.CreateCompPen(pen, screen.DC()));
    EXPECT_EQ(pen.GetLogPen().lopnColor, PenColor) << "the screen is no palette device";

    CSurface device(ViewCx, ViewCy);
    device.DC()->DeclarePaletteDevice(TRUE);
    device.DC()->SetPaletteColors({RGB(0, 0, 0), RGB(250, 190, 50), RGB(0, 0, 170), RGB(255, 255, 255)});
    ASSERT_TRUE(rect.CreateCompPen(pen, device.DC()));
    CBrush brush;
    ASSERT_TRUE(rect.CreateCompBrush(brush, device.DC()));
    EXPECT_EQ(pen.GetLogPen().lopnColor, PALETTEINDEX(2));
    EXPECT_EQ(brush.GetLogBrush().lbColor, PALETTEINDEX(1));
    rect.RecalcBounds();
    rect.Draw(device.DC());
    device.Save("drawing-palette-device.png");
    EXPECT_EQ(device.Pixel(64, 96), 0x0000AAu);
    EXPECT_EQ(device.Pixel(128, 96), 0xFABE32u);
}

} // namespace drawing_paint
