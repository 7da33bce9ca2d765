// Gauge windows: where each kind puts its column, needle or marker for a
// value, the labels of its range, the value path to the page, and what the
// windows look like over a page: probed pixels of the shipped bitmaps, the
// page showing through their transparent colour, the yellow rectangle
// without a bitmap, and a screenshot of every kind.

#include "graphics/drawing/CBMDispCompWnd.h"
#include "graphics/drawing/CBMDispFuelGagWnd.h"
#include "graphics/drawing/CBMDispHalfGagWnd.h"
#include "graphics/drawing/CBMDispLedBarWnd.h"
#include "graphics/drawing/CBMDispLevelIndWnd.h"
#include "graphics/drawing/CBMDispReadOutWnd.h"
#include "graphics/drawing/CBMDispWindGagWnd.h"

#include "core/ProgramPaths.h"
#include "graphics/drawing/CBMDispCompObj.h"
#include "graphics/drawing/CDrawingComp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CTextObj.h"
#include "platform/ui/CDC.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CAppProfile.h"
#include "settings/CFontStruct.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QRgb kPageColor = 0xFF00FF; // magenta: no gauge draws it
constexpr COLORREF kOwnerPen = RGB(0, 0, 128);
const CPoint kGaugeAt(10, 10);

CString ShippedBitmap(const char* name)
{
    return CString(QUORIX_SOURCE_DIR "/resources/System/") + name;
}

QRgb Rgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFF;
}

// A page that notes the value notices and double clicks its gauges send.
class CGaugePage : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMPWND_VALUECHANGED || message == WM_COMPWND_DBLCLK)
            received.push_back({message, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Notice {
        UINT message;
        LPARAM lParam;
    };
    std::vector<Notice> received;
};

class GaugeWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        SetSettingsServices(&settings);
        CreatePage(page);
        font.Set("Arial", 60, RGB(0, 0, 0), 0, 0, 0, 0);
    }
    void TearDown() override
    {
        for (auto& window : windows)
            window->DestroyWindow();
        page.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetSettingsServices(nullptr);
    }

    // A page filled with the page colour.
    static void CreatePage(CGaugePage& target)
    {
        ASSERT_TRUE(target.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 520, 380), nullptr, 0));
        QPalette palette = target.m_hWnd->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kPageColor));
        target.m_hWnd->setPalette(palette);
        target.m_hWnd->setAutoFillBackground(true);
    }

    CRect Placement(const CBMDispGaugeWnd& window) const
    {
        return CRect(kGaugeAt, window.GetFixedSize());
    }

    // A gauge of the kind over the page with the range, from its shipped
    // bitmap (or the one given).
    template <class Wnd>
    Wnd& Ranged(const char* text, double dMin, double dMax, const char* bitmap)
    {
        auto window = std::make_unique<Wnd>();
        window->SetBitmapPath(ShippedBitmap(bitmap));
        EXPECT_TRUE(window->CreateGauge(font, text, Placement(*window), &page, &owner, dMax, dMin, 1));
        return Keep(std::move(window));
    }
    CBMDispWindGagWnd& Wind(const char* direction, const char* speed)
    {
        auto window = std::make_unique<CBMDispWindGagWnd>();
        window->SetBitmapPath(ShippedBitmap("wind_dial.bmp"));
        EXPECT_TRUE(window->CreateGauge(font, direction, Placement(*window), &page, &owner, speed, 1));
        return Keep(std::move(window));
    }
    CBMDispReadOutWnd& ReadOut(const char* text, CDrawingComp* pOwner)
    {
        auto window = std::make_unique<CBMDispReadOutWnd>();
        window->SetBitmapPath(ShippedBitmap("readout.bmp"));
        EXPECT_TRUE(window->CreateGauge(font, text, Placement(*window), &page, pOwner, 1));
        return Keep(std::move(window));
    }
    template <class Wnd>
    Wnd& Keep(std::unique_ptr<Wnd> window)
    {
        Wnd& kept = *window;
        windows.push_back(std::move(window));
        return kept;
    }

    // The page as it shows now, gauges included; pixels are read in the
    // gauge's own coordinates.
    QImage Shot()
    {
        QCoreApplication::processEvents();
        return page.m_hWnd->grab().toImage();
    }
    static QRgb At(const QImage& shot, int x, int y)
    {
        return shot.pixel(kGaugeAt.x + x, kGaugeAt.y + y) & 0xFFFFFF;
    }
    // Whether the pixel belongs to a figure filled with the colour and
    // outlined with the owner's pen.
    static bool IsFigure(const QImage& shot, int x, int y, COLORREF crFill)
    {
        const QRgb pixel = At(shot, x, y);
        return pixel == Rgb(crFill) || pixel == Rgb(kOwnerPen);
    }
    static void Save(const QImage& shot, const CBMDispGaugeWnd& window, const char* name)
    {
        shot.copy(QRect(kGaugeAt.x, kGaugeAt.y, window.GetFixedSize().cx, window.GetFixedSize().cy))
            .save(quorix_test::ScreenshotPath(name));
    }

    CSettingsSet settings;
    CGaugePage page;
    CFontStruct font;
    CDrawingComp owner{12, LOGPEN{PS_SOLID, {1, 0}, kOwnerPen}, 0, 0, 1000, 1000};
    std::vector<std::unique_ptr<CBMDispGaugeWnd>> windows;
};

// ---------------------------------------------------------------------------
// The place of a value in a range.

TEST(GaugeFractionTest, ValuesTakeTheirPlaceInTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what = "";
        double v = 0, dMin = 0, dMax = 0, dTop = 1, expected = 0;
    };
    const Case cases[] = {
        {"middle", 50, 0, 100, 1, 0.5},
        {"at the maximum", 100, 0, 100, 0.9999999, 1.0},
        {"above the maximum", 150, 0, 100, 1, 1.0},
        {"above the maximum of the full dial", 150, 0, 100, 0.9999999, 0.9999999},
        {"below the minimum", -5, 0, 100, 1, 0.0},
        // A range of one point: the value equal to both stays at the start.
        {"range of one point, value on it", 5, 5, 5, 1, 0.0},
        {"range of one point, value above", 6, 5, 5, 1, 1.0},
        {"range of one point, value below", 4, 5, 5, 1, 0.0},
        // Minimum above the maximum: above the maximum counts first.
        {"reversed range, value between", 50, 100, 0, 1, 1.0},
        {"reversed range, value below both", -5, 100, 0, 1, 0.0},
        {"no number", nan, 0, 100, 1, 0.0},
        {"infinite", inf, 0, 100, 1, 1.0},
        {"minus infinite", -inf, 0, 100, 1, 0.0},
        {"infinite range", 0, -inf, inf, 1, 0.0},
        {"range of no number", 5, nan, nan, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(CBMDispGaugeWnd::IndicatorFraction(c.v, c.dMin, c.dMax, c.dTop), c.expected);
    }
}

TEST(GaugeLabelTest, LabelsStepThroughTheRange)
{
    struct Case {
        double dMin = 0, dMax = 0;
        int nCount = 0;
        std::vector<CString> expected;
    };
    const Case cases[] = {
        {0, 100, 6, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}},
        {0, 100, 4, {"0.0", "33.3", "66.7", "100.0"}},
        {0, 90, 4, {"0.0", "30.0", "60.0", "90.0"}},
        {0, 10, 6, {"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}},
        // No step above zero: 0.1 apart, up from the minimum.
        {5, 5, 6, {"5.0", "5.1", "5.2", "5.3", "5.4", "5.5"}},
        {100, 0, 4, {"100.0", "100.1", "100.2", "100.3"}},
        {0, std::numeric_limits<double>::quiet_NaN(), 4, {"0.0", "0.1", "0.2", "0.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dMin << " to " << c.dMax);
        EXPECT_EQ(CBMDispGaugeWnd::RangeLabels(c.dMin, c.dMax, c.nCount), c.expected);
    }
}

// The gauges fit their labels into rectangles lower than the font: with
// DT_NOCLIP the text shows whole, without it the rectangle clips it.
TEST(GaugeTextTest, NoClipLetsTextStandOutOfItsRectangle)
{
    TestApplication();
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    struct Case {
        UINT nFormat = 0;
        bool bInkAbove = false;
    };
    for (const Case& c : {Case{DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM, true}, Case{DT_SINGLELINE | DT_BOTTOM, false}}) {
        SCOPED_TRACE(c.nFormat);
        drawtest::CSurface surface(60, 40);
        surface.DC()->SetTextColor(RGB(0, 0, 0));
        CCompBaseWnd::DrawFittedText(surface.DC(), font, CRect(5, 20, 55, 27), "88.8", c.nFormat);
        bool bInkAbove = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                bInkAbove = bInkAbove || qGray(surface.Pixel(x, y)) < 128;
        EXPECT_EQ(bInkAbove, c.bInkAbove);
    }
}

// ---------------------------------------------------------------------------
// Indicators placed by value, through the windows' own value path.

TEST_F(GaugeWndTest, ThermometerColumnRisesFromItsFoot)
{
    CBMDispCompWnd& gauge = Ranged<CBMDispCompWnd>("-1.000", 0, 100, "thermometer.bmp");
    struct Case {
        const char* text = "";
        int top = 0;
    };
    const Case cases[] = {{"50", 131}, {"0", 231}, {"-1.000", 231}, {"100", 31}, {"250", 31},
                          {"*Invalid*", 231}, {"nan", 231}, {"inf", 31}, {"-inf", 231}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gauge.SetValueText(0, c.text);
        EXPECT_EQ(gauge.ColumnRect(), CRect(30, c.top, 37, 232));
        EXPECT_EQ(gauge.GetCompText(), CString(c.text));
    }
}

TEST_F(GaugeWndTest, ThermometerOfOnePointRangeStaysAtItsStart)
{
    CBMDispCompWnd& gauge = Ranged<CBMDispCompWnd>("5", 5, 5, "thermometer.bmp");
    EXPECT_EQ(gauge.ColumnRect(), CRect(30, 231, 37, 232));
    const QImage shot = Shot();
    EXPECT_EQ(At(shot, 33, 200), qRgb(255, 255, 255) & 0xFFFFFF) << "the tube stays empty";
    gauge.SetValueText(0, "6");
    EXPECT_EQ(gauge.ColumnRect(), CRect(30, 31, 37, 232));
}

TEST_F(GaugeWndTest, FuelGaugeNeedleSweepsThreeHundredDegrees)
{
    CBMDispFuelGagWnd& gauge = Ranged<CBMDispFuelGagWnd>("-1.000", 0, 100, "new_full_dial.bmp");
    struct Case {
        const char* text = "";
        POINT tip{};
    };
    const Case cases[] = {{"0", {74, 201}}, {"-20", {74, 201}}, {"50", {120, 34}}, {"100", {164, 201}},
                          {"150", {165, 201}}, {"*Invalid*", {74, 201}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gauge.SetValueText(0, c.text);
        const auto needle = CBMDispFuelGagWnd::NeedleTriangle(gauge.NeedleAngle());
        EXPECT_EQ(needle[0].x, c.tip.x);
        EXPECT_EQ(needle[0].y, c.tip.y);
    }
    EXPECT_EQ(gauge.GetScaleLabels(), (std::vector<CString>{"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}));
}

TEST_F(GaugeWndTest, HalfDialNeedleSweepsFromLeftToRight)
{
    CBMDispHalfGagWnd& gauge = Ranged<CBMDispHalfGagWnd>("-1.000", 0, 90, "new_half_dial.bmp");
    EXPECT_EQ(gauge.GetScaleLabels(), (std::vector<CString>{"0.0", "30.0", "60.0", "90.0"}));
    struct Case {
        const char* text = "";
        POINT tip{};
    };
    const Case cases[] = {{"0", {30, 123}}, {"-5", {30, 123}}, {"45", {120, 34}}, {"90", {210, 124}},
                          {"1000", {210, 124}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gauge.SetValueText(0, c.text);
        const auto needle = CBMDispFuelGagWnd::NeedleTriangle(gauge.HalfNeedleAngle());
        EXPECT_EQ(needle[0].x, c.tip.x);
        EXPECT_EQ(needle[0].y, c.tip.y);
    }
}

TEST_F(GaugeWndTest, LedBarAndLevelColumnsFollowTheValue)
{
    CBMDispLedBarWnd& bar = Ranged<CBMDispLedBarWnd>("-1.000", 0, 100, "ledbar.bmp");
    EXPECT_EQ(bar.GetScaleLabels(), (std::vector<CString>{"0%", "100%"}));
    struct BarCase {
        const char* text = "";
        int right = 0;
    };
    for (const BarCase& c : {BarCase{"50", 107}, BarCase{"150", 206}, BarCase{"-5", 8}, BarCase{"100", 206}}) {
        SCOPED_TRACE(c.text);
        bar.SetValueText(0, c.text);
        EXPECT_EQ(bar.ColumnRect(), CRect(8, 25, c.right, 43));
    }

    CBMDispLevelIndWnd& level = Ranged<CBMDispLevelIndWnd>("-1.000", 0, 10, "levelindicator.bmp");
    EXPECT_EQ(level.GetScaleLabels(), (std::vector<CString>{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
    struct LevelCase {
        const char* text = "";
        int top = 0;
    };
    for (const LevelCase& c : {LevelCase{"2.5", 177}, LevelCase{"10", 28}, LevelCase{"11", 28}, LevelCase{"-1", 226}}) {
        SCOPED_TRACE(c.text);
        level.SetValueText(0, c.text);
        EXPECT_EQ(level.ColumnRect(), CRect(10, c.top, 28, 226));
    }
}

TEST_F(GaugeWndTest, WindMarkerPointsAtTheDirection)
{
    CBMDispWindGagWnd& wind = Wind("-1.000", "7");
    EXPECT_EQ(wind.SpeedText(), CString("7.00"));
    EXPECT_EQ(wind.GetValue(1), -1.0);
    struct Case {
        const char* text = "";
        POINT point{}; // the marker's point, radius 80
    };
    // Top, right, bottom and left, truncated as the dial computes them.
    const Case cases[] = {{"0", {125, 50}},  {"360", {125, 50}}, {"90", {205, 130}}, {"180", {124, 209}},
                          {"270", {45, 129}}, {"-10", {125, 50}}, {"400", {124, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wind.SetValueText(1, c.text);
        const auto marker = CBMDispWindGagWnd::MarkerTriangle(wind.Bearing());
        EXPECT_EQ(marker[0].x, c.point.x);
        EXPECT_EQ(marker[0].y, c.point.y);
    }
    wind.SetValueText(0, "12.345");
    EXPECT_EQ(wind.SpeedText(), CString("12.35"));
    EXPECT_EQ(wind.GetValue(1), 400.0) << "the speed leaves the direction alone";
}

TEST(GaugeReadOutTest, BoxColourFollowsTheDisplayState)
{
    struct Case {
        int nState = 0, nGreen = 5, nRed = 5;
        COLORREF expected = 0;
    };
    const Case cases[] = {{-1, 5, 5, CBMDispReadOutWnd::kStateGrey},   {0, 5, 5, CBMDispReadOutWnd::kStateGreen},
                          {5, 5, 5, CBMDispReadOutWnd::kStateGreen},   {6, 5, 5, CBMDispReadOutWnd::kStateRed},
                          {100, 5, 5, CBMDispReadOutWnd::kStateRed},   {7, 5, 10, CBMDispReadOutWnd::kStateYellow},
                          {11, 5, 10, CBMDispReadOutWnd::kStateRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nState);
        EXPECT_EQ(CBMDispReadOutWnd::StateColor(c.nState, c.nGreen, c.nRed), c.expected);
    }
}

// ---------------------------------------------------------------------------
// The value path and the window's behaviour on the page.

TEST_F(GaugeWndTest, NewValuesRepaintAndTellThePage)
{
    CBMDispCompWnd& gauge = Ranged<CBMDispCompWnd>("-1.000", 0, 100, "thermometer.bmp");
    EXPECT_EQ(gauge.GetValue(0), -1.0);
    gauge.SetValueText(0, "12.5");
    gauge.SetValueText(3, "99"); // no such value: the text shows, no value changes
    gauge.SetValueText(-1, "98");
    EXPECT_EQ(gauge.GetValue(0), 12.5);
    EXPECT_EQ(gauge.GetCompText(), CString("98"));
    quorix_test::WaitUntil([&] { return page.received.size() >= 3; }, 5000);
    ASSERT_EQ(page.received.size(), 3u);
    for (const auto& notice : page.received) {
        EXPECT_EQ(notice.message, WM_COMPWND_VALUECHANGED);
        EXPECT_EQ(notice.lParam, reinterpret_cast<LPARAM>(&gauge));
    }
}

TEST_F(GaugeWndTest, WindowKeepsItsSizeAndIgnoresDoubleClicks)
{
    CBMDispLevelIndWnd& gauge = Ranged<CBMDispLevelIndWnd>("1", 0, 10, "levelindicator.bmp");
    gauge.ResizeComp(CRect(10, 10, 60, 40));
    EXPECT_EQ(gauge.GetCompRect(), CRect(10, 10, 60, 40));
    gauge.m_hWnd->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(gauge.m_hWnd->size(), QSize(115, 285));

    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(20, 20), gauge.m_hWnd->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(gauge.m_hWnd, &press);
    QCoreApplication::processEvents();
    for (const auto& notice : page.received)
        EXPECT_NE(notice.message, WM_COMPWND_DBLCLK);
}

TEST_F(GaugeWndTest, HiddenGaugePaintsOnlyInEditMode)
{
    CBMDispLedBarWnd& bar = Ranged<CBMDispLedBarWnd>("50", 0, 100, "ledbar.bmp");
    struct Case {
        BOOL bShow = TRUE, bEditMode = FALSE;
        bool bPainted = true;
    };
    for (const Case& c : {Case{TRUE, FALSE, true}, Case{FALSE, FALSE, false}, Case{FALSE, TRUE, true}}) {
        SCOPED_TRACE(testing::Message() << c.bShow << c.bEditMode);
        bar.m_bShow = c.bShow;
        bar.m_bEditMode = c.bEditMode;
        bar.m_hWnd->update();
        const QImage shot = Shot();
        EXPECT_EQ(At(shot, 50, 34) == Rgb(CBMDispLedBarWnd::kBarColor), c.bPainted);
        EXPECT_EQ(At(shot, 100, 5) != kPageColor, c.bPainted) << "the panel";
    }
}

TEST_F(GaugeWndTest, CopyPlacementTakesRectangleAndVisibility)
{
    CBMDispCompWnd& source = Ranged<CBMDispCompWnd>("1", 0, 10, "thermometer.bmp");
    CBMDispCompWnd& target = Ranged<CBMDispCompWnd>("2", 0, 10, "thermometer.bmp");
    source.MoveComp(CRect(200, 20, 350, 344));
    source.m_bShow = FALSE;
    target.CopyPlacement(source);
    EXPECT_EQ(target.GetCompRect(), CRect(200, 20, 350, 344));
    EXPECT_FALSE(target.m_bShow);
    EXPECT_EQ(target.GetValue(0), 2.0) << "the value stays";
}

TEST_F(GaugeWndTest, GaugeNeedsAnOwner)
{
    CBMDispCompWnd gauge;
    EXPECT_FALSE(gauge.CreateGauge(font, "1", CRect(0, 0, 150, 324), &page, nullptr, 100, 0, 1));
    EXPECT_EQ(gauge.m_hWnd, nullptr);
    CBMDispReadOutWnd readout;
    EXPECT_FALSE(readout.CreateGauge(font, "1", CRect(0, 0, 152, 66), &page, nullptr, 1));
}

// ---------------------------------------------------------------------------
// Pixels over the page.

TEST_F(GaugeWndTest, ThermometerPaintsItsColumnOverTheBitmap)
{
    CBMDispCompWnd& gauge = Ranged<CBMDispCompWnd>("50", 0, 100, "thermometer.bmp");
    gauge.SetParmName("Water temperature (C)");
    gauge.SetDeviceName("River gauge 4");
    QImage shot = Shot();
    Save(shot, gauge, "gauge-thermometer.png");
    const QRgb column = Rgb(CBMDispCompWnd::kColumnColor);
    EXPECT_EQ(At(shot, 0, 0), kPageColor) << "the corner is the bitmap's transparent colour";
    EXPECT_EQ(At(shot, 33, 131), Rgb(kOwnerPen)) << "the column's top edge";
    EXPECT_EQ(At(shot, 33, 140), column);
    EXPECT_EQ(At(shot, 33, 230), column);
    EXPECT_EQ(At(shot, 33, 129), qRgb(255, 255, 255) & 0xFFFFFF) << "the empty tube above";
    EXPECT_EQ(At(shot, 16, 284), column) << "the value box";

    gauge.SetValueText(0, "1e9");
    shot = Shot();
    EXPECT_EQ(At(shot, 33, 31), Rgb(kOwnerPen));
    EXPECT_EQ(At(shot, 33, 40), column);
}

TEST_F(GaugeWndTest, DialsPaintTheirNeedles)
{
    CBMDispFuelGagWnd& fuel = Ranged<CBMDispFuelGagWnd>("50", 0, 100, "new_full_dial.bmp");
    fuel.SetParmName("Stage (m)");
    fuel.SetDeviceName("Weir");
    QImage shot = Shot();
    Save(shot, fuel, "gauge-fuel.png");
    EXPECT_TRUE(IsFigure(shot, 120, 60, CBMDispFuelGagWnd::kNeedleColor)) << "the needle points up";
    EXPECT_TRUE(IsFigure(shot, 120, 100, CBMDispFuelGagWnd::kNeedleColor));
    EXPECT_FALSE(IsFigure(shot, 90, 160, CBMDispFuelGagWnd::kNeedleColor));
    EXPECT_EQ(At(shot, 400, 300), kPageColor) << "the bitmap's transparent right part";
    fuel.DestroyWindow();

    CBMDispHalfGagWnd& half = Ranged<CBMDispHalfGagWnd>("0", 0, 90, "new_half_dial.bmp");
    half.SetParmName("Flow (m3/s)");
    half.SetDeviceName("Weir");
    shot = Shot();
    Save(shot, half, "gauge-half.png");
    EXPECT_TRUE(IsFigure(shot, 60, 124, CBMDispFuelGagWnd::kNeedleColor)) << "the needle points left";
    EXPECT_TRUE(IsFigure(shot, 100, 124, CBMDispFuelGagWnd::kNeedleColor));
    EXPECT_FALSE(IsFigure(shot, 180, 124, CBMDispFuelGagWnd::kNeedleColor));
}

TEST_F(GaugeWndTest, ColumnsShowThroughTheTransparentBitmap)
{
    CBMDispLedBarWnd& bar = Ranged<CBMDispLedBarWnd>("50", 0, 100, "ledbar.bmp");
    bar.SetParmName("Battery (%)");
    bar.SetDeviceName("Logger 7");
    QImage shot = Shot();
    Save(shot, bar, "gauge-ledbar.png");
    const QRgb green = Rgb(CBMDispLedBarWnd::kBarColor);
    EXPECT_EQ(At(shot, 8, 34), Rgb(kOwnerPen)) << "the column's left edge";
    EXPECT_EQ(At(shot, 50, 34), green);
    EXPECT_EQ(At(shot, 105, 34), green);
    EXPECT_EQ(At(shot, 106, 34), Rgb(kOwnerPen)) << "the column's right edge";
    EXPECT_EQ(At(shot, 110, 34), kPageColor) << "the unlit LEDs show the page";

    bar.SetValueText(0, "150");
    shot = Shot();
    EXPECT_EQ(At(shot, 200, 34), green);
    EXPECT_EQ(At(shot, 205, 34), Rgb(kOwnerPen));
    bar.SetValueText(0, "-5");
    shot = Shot();
    EXPECT_EQ(At(shot, 8, 34), kPageColor) << "no column at all";
    EXPECT_EQ(At(shot, 50, 34), kPageColor);
    bar.DestroyWindow();

    CBMDispLevelIndWnd& level = Ranged<CBMDispLevelIndWnd>("2.5", 0, 10, "levelindicator.bmp");
    level.SetParmName("Tank level (m)");
    level.SetDeviceName("Reservoir");
    shot = Shot();
    Save(shot, level, "gauge-level.png");
    const QRgb blue = Rgb(CBMDispLevelIndWnd::kLevelColor);
    EXPECT_EQ(At(shot, 19, 177), Rgb(kOwnerPen)) << "the column's top edge";
    EXPECT_EQ(At(shot, 19, 200), blue);
    EXPECT_EQ(At(shot, 19, 224), blue);
    EXPECT_EQ(At(shot, 19, 170), kPageColor) << "the empty tank shows the page";
}

TEST_F(GaugeWndTest, WindDialPaintsItsMarker)
{
    CBMDispWindGagWnd& wind = Wind("90", "7");
    wind.SetParmName("Wind speed (m/s)");
    wind.SetDeviceName("Mast");
    const QImage shot = Shot();
    Save(shot, wind, "gauge-wind.png");
    EXPECT_TRUE(IsFigure(shot, 225, 130, CBMDispWindGagWnd::kMarkerColor)) << "the marker on the right";
    EXPECT_FALSE(IsFigure(shot, 125, 40, CBMDispWindGagWnd::kMarkerColor)) << "nothing at the top";
}

TEST_F(GaugeWndTest, ReadOutBoxTakesTheStateColour)
{
    CBMDispReadOutWnd& readout = ReadOut("-1.000", &owner);
    readout.SetParmName("Conductivity (uS/cm)");
    readout.SetDeviceName("Sonde 2");
    struct Case {
        int nState = 0;
        COLORREF expected = 0;
    };
    const Case cases[] = {{-1, CBMDispReadOutWnd::kStateGrey},
                          {0, CBMDispReadOutWnd::kStateGreen},
                          {5, CBMDispReadOutWnd::kStateGreen},
                          {6, CBMDispReadOutWnd::kStateRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nState);
        readout.SetDisplayState(c.nState);
        readout.SetValueText(0, "12.5");
        const QImage shot = Shot();
        EXPECT_EQ(At(shot, 16, 24), Rgb(c.expected));
        if (c.nState == 6)
            Save(shot, readout, "gauge-readout.png");
    }
}

TEST_F(GaugeWndTest, MissingOrBrokenBitmapGivesAYellowRectangle)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath("broken.bmp");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM not a bitmap at all");
    }
    CScriptedResponder responder;
    struct Case {
        const char* what = "";
        CString path;
        std::vector<CString> messages;
    };
    const Case cases[] = {{"missing", CString(folder.filePath("missing.bmp").toUtf8().constData()), {}},
                          {"broken", CString(broken.toUtf8().constData()), {"Fail loading bitmap."}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto gauge = std::make_unique<CBMDispFuelGagWnd>();
        gauge->SetBitmapPath(c.path);
        ASSERT_TRUE(gauge->CreateGauge(font, "50", Placement(*gauge), &page, &owner, 100, 0, 1));
        EXPECT_FALSE(gauge->HasImage());
        CBMDispFuelGagWnd& window = Keep(std::move(gauge));
        const QImage shot = Shot();
        Save(shot, window, (std::string("gauge-no-bitmap-") + c.what + ".png").c_str());
        const QRgb yellow = Rgb(CBMDispGaugeWnd::kNoBitmapColor);
        EXPECT_EQ(At(shot, 0, 0), yellow);
        EXPECT_EQ(At(shot, 120, 60), yellow) << "no needle";
        EXPECT_EQ(At(shot, 479, 339), yellow);
        EXPECT_EQ(At(shot, 481, 341), kPageColor);
        window.DestroyWindow();
    }
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail loading bitmap."});
}

TEST_F(GaugeWndTest, HugeAndOddValueTextsPaint)
{
    CBMDispCompWnd& gauge = Ranged<CBMDispCompWnd>("0", 0, 100, "thermometer.bmp");
    const std::string huge(10000, '9');
    for (const char* text : {huge.c_str(), "*Invalid*", "nan", "-inf", ""}) {
        gauge.SetValueText(0, text);
        const QImage shot = Shot();
        EXPECT_FALSE(shot.isNull());
    }
    EXPECT_EQ(gauge.GetCompText(), CString(""));
}

// ---------------------------------------------------------------------------
// The order of the paint steps.

// The first pixel, row by row from the top, that the bitmap paints in a
// colour of its own rather than the transparent one.
QPoint FirstOpaquePixel(const char* bitmap)
{
    const QImage image(ShippedBitmap(bitmap).GetString());
    const QRgb transparent = Rgb(CBMDispGaugeWnd::kTransparentColor);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != transparent)
                return QPoint(x, y);
    ADD_FAILURE() << bitmap << " has no opaque pixel";
    return QPoint(0, 0);
}

// A gauge of the kind that notes each step of its paint into a canvas, and
// whether the bitmap already stood on the canvas when the step began.
template <class Wnd>
class CStepNotingGauge : public Wnd {
public:
    std::vector<std::string> PaintNoting(const QPoint& opaque)
    {
        QImage canvas(this->GetFixedSize().cx, this->GetFixedSize().cy, QImage::Format_RGB32);
        canvas.fill(kPageColor);
        m_pCanvas = &canvas;
        m_opaque = opaque;
        m_steps.clear();
        {
            QPainter painter(&canvas);
            CDC dc(&painter);
            this->PaintGauge(&dc);
        }
        m_pCanvas = nullptr;
        return m_steps;
    }

protected:
    void DrawIndicator(CDC* pDC) const override
    {
        Note("indicator");
        Wnd::DrawIndicator(pDC);
    }
    void DrawValueBox(CDC* pDC) const override
    {
        Note("value box");
        Wnd::DrawValueBox(pDC);
    }
    void DrawScaleLabels(CDC* pDC) const override
    {
        Note("scale labels");
        Wnd::DrawScaleLabels(pDC);
    }
    void DrawParmName(CDC* pDC) const override
    {
        Note("parameter name");
        Wnd::DrawParmName(pDC);
    }
    void DrawDeviceName(CDC* pDC) const override
    {
        Note("device name");
        Wnd::DrawDeviceName(pDC);
    }

private:
    // The window's own paints on the page are not noted.
    void Note(const char* step) const
    {
        if (m_pCanvas == nullptr)
            return;
        const bool bBitmapShown = (m_pCanvas->pixel(m_opaque) & 0xFFFFFF) != kPageColor;
        m_steps.push_back(std::string(step) + (bBitmapShown ? "" : " under the bitmap"));
    }

    const QImage* m_pCanvas = nullptr;
    QPoint m_opaque;
    mutable std::vector<std::string> m_steps;
};

TEST_F(GaugeWndTest, EveryKindPaintsItsStepsInOrder)
{
    const std::vector<std::string> over = {"indicator", "value box", "scale labels", "parameter name", "device name"};
    const std::vector<std::string> under = {"indicator under the bitmap", "value box", "scale labels", "parameter name",
                                            "device name"};
    auto ranged = [&](auto& gauge, const char* bitmap) {
        gauge.SetBitmapPath(ShippedBitmap(bitmap));
        EXPECT_TRUE(gauge.CreateGauge(font, "50", Placement(gauge), &page, &owner, 100, 0, 1));
        return gauge.PaintNoting(FirstOpaquePixel(bitmap));
    };
    {
        SCOPED_TRACE("thermometer");
        EXPECT_EQ(ranged(Keep(std::make_unique<CStepNotingGauge<CBMDispCompWnd>>()), "thermometer.bmp"), over);
    }
    {
        SCOPED_TRACE("fuel gauge");
        EXPECT_EQ(ranged(Keep(std::make_unique<CStepNotingGauge<CBMDispFuelGagWnd>>()), "new_full_dial.bmp"), over);
    }
    {
        SCOPED_TRACE("half dial");
        EXPECT_EQ(ranged(Keep(std::make_unique<CStepNotingGauge<CBMDispHalfGagWnd>>()), "new_half_dial.bmp"), over);
    }
    {
        SCOPED_TRACE("LED bar");
        EXPECT_EQ(ranged(Keep(std::make_unique<CStepNotingGauge<CBMDispLedBarWnd>>()), "ledbar.bmp"), under);
    }
    {
        SCOPED_TRACE("level indicator");
        EXPECT_EQ(ranged(Keep(std::make_unique<CStepNotingGauge<CBMDispLevelIndWnd>>()), "levelindicator.bmp"),
                  under);
    }
    {
        SCOPED_TRACE("wind dial");
        auto& wind = Keep(std::make_unique<CStepNotingGauge<CBMDispWindGagWnd>>());
        wind.SetBitmapPath(ShippedBitmap("wind_dial.bmp"));
        EXPECT_TRUE(wind.CreateGauge(font, "90", Placement(wind), &page, &owner, "7", 1));
        EXPECT_EQ(wind.PaintNoting(FirstOpaquePixel("wind_dial.bmp")), over);
    }
    {
        SCOPED_TRACE("read-out");
        auto& readout = Keep(std::make_unique<CStepNotingGauge<CBMDispReadOutWnd>>());
        readout.SetBitmapPath(ShippedBitmap("readout.bmp"));
        EXPECT_TRUE(readout.CreateGauge(font, "50", Placement(readout), &page, &owner, 1));
        EXPECT_EQ(readout.PaintNoting(FirstOpaquePixel("readout.bmp")), over);
    }
    {
        SCOPED_TRACE("no bitmap");
        auto& bare = Keep(std::make_unique<CStepNotingGauge<CBMDispCompWnd>>());
        bare.SetBitmapPath("");
        EXPECT_TRUE(bare.CreateGauge(font, "50", Placement(bare), &page, &owner, 100, 0, 1));
        EXPECT_EQ(bare.PaintNoting(QPoint(0, 0)), std::vector<std::string>{}) << "only the yellow rectangle";
    }
}

TEST_F(GaugeWndTest, LedBarArtworkStandsOverAFullColumn)
{
    // The bitmap's dividers between the LEDs cross the column; the column,
    // painted first, must not hide them.
    const QImage artwork(ShippedBitmap("ledbar.bmp").GetString());
    const QRgb transparent = Rgb(CBMDispGaugeWnd::kTransparentColor);
    std::vector<int> dividers;
    for (int x = 9; x < 205; ++x)
        if ((artwork.pixel(x, 34) & 0xFFFFFF) != transparent)
            dividers.push_back(x);
    ASSERT_FALSE(dividers.empty());
    Ranged<CBMDispLedBarWnd>("100", 0, 100, "ledbar.bmp");
    const QImage shot = Shot();
    for (int x : dividers)
        EXPECT_EQ(At(shot, x, 34), artwork.pixel(x, 34) & 0xFFFFFF) << "x " << x;
    EXPECT_EQ(At(shot, dividers.front() + 2, 34), Rgb(CBMDispLedBarWnd::kBarColor)) << "a lit LED";
}

// ---------------------------------------------------------------------------
// Gauges placed on a page through their objects.

// The gauge window of a group's first component.
CBMDispGaugeWnd* GaugeOf(const CDrawingObj& group)
{
    return dynamic_cast<CBMDispGaugeWnd*>(static_cast<CTextObj*>(group.GetComp(0))->GetCompWnd());
}

// The gauge as it shows once painted: the first paint gives the window,
// made over the placed rectangle, its fixed size.
QImage PaintedGauge(CBMDispGaugeWnd& gauge)
{
    gauge.m_hWnd->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(gauge.m_hWnd->size(), QSize(gauge.GetFixedSize().cx, gauge.GetFixedSize().cy));
    return gauge.m_hWnd->grab().toImage();
}

TEST_F(GaugeWndTest, PageOfEveryGaugeReloadsWithTheSamePixels)
{
    CParmObj* const parm = reinterpret_cast<CParmObj*>(0xA0);
    CParmObj* const dirParm = reinterpret_cast<CParmObj*>(0xB0);
    const int cx = 1200, cy = 900;
    drawtest::CSurface surface(cx, cy);
    std::vector<std::unique_ptr<CDrawingObj>> groups;
    int x = 10;
    auto place = [&](CDrawingObj& group) {
        group.TrackCreateLast(surface.DC(), x + 60, 70);
        EXPECT_TRUE(group.EndCreateLast(surface.DC()));
        x += 70;
    };
    for (WORD wType : {DC_THERMOMETER, DC_PERCENTBAR, DC_TANK, DC_FULLGAUGE, DC_HALFGAUGE}) {
        CDrawingObj& group = *groups.emplace_back(std::make_unique<CDrawingObj>());
        EXPECT_TRUE(group.AddGauge(wType, parm, font, drawtest::Pen(kOwnerPen), drawtest::Brush(0), x, 10, cx, cy,
                                   "-1.000", "Temp (C)", "Buoy", &page, 40.0, -5.0, 0xFFFF));
        place(group);
    }
    CDrawingObj& wind = *groups.emplace_back(std::make_unique<CDrawingObj>());
    EXPECT_TRUE(wind.AddWindGauge(DC_WINDGAUGE, parm, dirParm, font, drawtest::Pen(kOwnerPen), drawtest::Brush(0), x,
                                  10, cx, cy, "-1.000", "Wind (m/s)", "Mast", "-1.000", "Direction (deg)", &page,
                                  0xFFFF));
    place(wind);
    CDrawingObj& readout = *groups.emplace_back(std::make_unique<CDrawingObj>());
    EXPECT_TRUE(readout.AddReadout(DC_DIGITALREADOUT, parm, font, drawtest::Pen(kOwnerPen), drawtest::Brush(0), x,
                                   10, cx, cy, "-1.000", "Stage (m)", "Weir", &page, 0xFFFF));
    place(readout);

    // Values as the page feeds them: the direction of the dial (its speed
    // text is its own), the read-out without a state yet.
    std::vector<QImage> shown;
    for (size_t i = 0; i < groups.size(); ++i) {
        CDrawingObj& group = *groups[i];
        const bool bWind = group.GetComp(0)->GetTypeCode() == DC_WINDGAUGE;
        group.SetReadoutValueAndState(bWind ? 1 : 0, bWind ? "225.0" : "12.5", -1);
        CBMDispGaugeWnd* gauge = GaugeOf(group);
        ASSERT_NE(gauge, nullptr) << group.GetComp(0)->GetTypeCode();
        EXPECT_EQ(gauge->HasImage(), FileExists(gauge->GetBitmapPath())) << gauge->GetBitmapPath().GetString();
        shown.push_back(PaintedGauge(*gauge));
    }
    const std::vector<BYTE> saved = drawtest::Store([&](CArchive& ar) {
        for (auto& group : groups)
            group->Serialize(ar);
    });

    CGaugePage secondPage;
    CreatePage(secondPage);
    std::vector<std::unique_ptr<CDrawingObj>> reloaded;
    drawtest::Load(saved, [&](CArchive& ar) {
        for (size_t i = 0; i < groups.size(); ++i) {
            reloaded.push_back(std::make_unique<CDrawingObj>());
            reloaded.back()->Serialize(ar);
        }
    });
    for (size_t i = 0; i < reloaded.size(); ++i) {
        CDrawingObj& group = *reloaded[i];
        SCOPED_TRACE(group.GetComp(0)->GetTypeCode());
        ASSERT_TRUE(group.CreateWindows(&secondPage));
        CBMDispGaugeWnd* gauge = GaugeOf(group);
        ASSERT_NE(gauge, nullptr);
        const QImage again = PaintedGauge(*gauge);
        EXPECT_EQ(drawtest::ImageDifference(again, shown[i]), "");
        again.save(quorix_test::ScreenshotPath(QString("gauge-page-%1.png").arg(i)));
    }
    for (auto& group : reloaded)
        group.reset();
    for (auto& group : groups)
        group.reset();
    secondPage.DestroyWindow();
}

} // namespace
