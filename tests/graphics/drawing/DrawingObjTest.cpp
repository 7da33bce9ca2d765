// Groups of drawing components: creation by type code, hit tests, the
// forwarding of drags, the group archive and the child windows of its
// text, read-out and gauge components.

#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CBMDispCompObj.h"
#include "graphics/drawing/CCloseDrawingComp.h"
#include "graphics/drawing/COpenDrawingComp.h"
#include "graphics/drawing/CReadoutComp.h"
#include "graphics/drawing/CRectDrawingComp.h"
#include "graphics/drawing/CTextObj.h"
#include "platform/ui/CWnd.h"
#include "settings/CFontStruct.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace drawing_group {

using namespace drawtest;

constexpr int ViewCx = 256;
constexpr int ViewCy = 256;

CParmObj* const ParmA = reinterpret_cast<CParmObj*>(0xA0);
CParmObj* const ParmB = reinterpret_cast<CParmObj*>(0xB0);

CFontStruct DefaultFont()
{
    CFontStruct font;
    font.Reset();
    return font;
}

// A rectangle group between (64, 48) and (192, 144), created as the page
// creates it.
void AddRectangle(CDrawingObj& group, CDC* pDC, WORD wType = DC_RECTANGLE, CPoint from = {64, 48},
                  CPoint to = {192, 144})
{
    ASSERT_TRUE(group.AddCloseComp(wType, Pen(RGB(0, 0, 160)), Brush(RGB(240, 200, 40)), from.x, from.y, ViewCx,
                                   ViewCy));
    group.TrackCreateLast(pDC, to.x, to.y);
    ASSERT_TRUE(group.EndCreateLast(pDC));
}

void AddStroke(CDrawingObj& group, CDC* pDC, const std::vector<CPoint>& points)
{
    ASSERT_TRUE(group.AddOpenComp(DC_FREEHAND, Pen(RGB(200, 0, 0), 2), points[0].x, points[0].y, ViewCx, ViewCy));
    for (size_t i = 1; i < points.size(); ++i)
        ASSERT_TRUE(group.AddPointToLast(points[i].x, points[i].y));
    ASSERT_TRUE(group.EndCreateLast(pDC));
}

std::vector<BYTE> StoreGroup(CDrawingObj& group)
{
    return Store([&](CArchive& ar) { group.Serialize(ar); });
}

TEST(DrawingObjTest, EmptyGroupDrawsNothingAndRefusesTheLastComponentsOperations)
{
    CSurface surface(ViewCx, ViewCy);
    const QImage before = surface.Snapshot();
    CDrawingObj group;
    EXPECT_TRUE(group.DrawAll(surface.DC()));
    EXPECT_EQ(ImageDifference(surface.Image(), before), "");
    EXPECT_TRUE(group.GetRect().IsRectEmpty());
    EXPECT_FALSE(group.AddPointToLast(1, 1));
    EXPECT_FALSE(group.TrackCreateLast(surface.DC(), 1, 1));
    EXPECT_FALSE(group.EndCreateLast(surface.DC()));
}

TEST(DrawingObjTest, EachCreationOperationMakesOnlyItsOwnTypeCodes)
{
    const LOGPEN pen = Pen(0);
    const LOGBRUSH brush = Brush(0);
    const CFontStruct font = DefaultFont();
    for (WORD wType = 0; wType <= 21; ++wType) {
        CDrawingObj group;
        const bool open = wType == DC_LINE || wType == DC_POLYLINE || wType == DC_FREEHAND;
        const bool closed = wType >= DC_RECTANGLE && wType <= DC_POLYGON;
        const bool gauge = wType >= DC_THERMOMETER && wType <= DC_HALFGAUGE;
        const bool readout = wType == DC_READOUT || wType == DC_DIGITALREADOUT;
        EXPECT_EQ(group.AddOpenComp(wType, pen, 1, 1, ViewCx, ViewCy), open ? TRUE : FALSE) << wType;
        EXPECT_EQ(group.AddCloseComp(wType, pen, brush, 1, 1, ViewCx, ViewCy), closed ? TRUE : FALSE) << wType;
        EXPECT_EQ(group.AddTextObj(wType, font, pen, brush, 1, 1, ViewCx, ViewCy, "t", nullptr, 1),
                  wType == DC_TEXT ? TRUE : FALSE)
            << wType;
        EXPECT_EQ(group.AddReadout(wType, ParmA, font, pen, brush, 1, 1, ViewCx, ViewCy, "v", "p", "d", nullptr, 1),
                  readout ? TRUE : FALSE)
            << wType;
        EXPECT_EQ(group.AddGauge(wType, ParmA, font, pen, brush, 1, 1, ViewCx, ViewCy, "v", "p", "d", nullptr,
                                 100.0, 0.0, 1),
                  gauge ? TRUE : FALSE)
            << wType;
        EXPECT_EQ(group.AddWindGauge(wType, ParmA, ParmB, font, pen, brush, 1, 1, ViewCx, ViewCy, "v", "p", "d",
                                     "-1.000", "dir", nullptr, 1),
                  wType == DC_WINDGAUGE ? TRUE : FALSE)
            << wType;
        const int made = (open || closed || gauge || readout || wType == DC_TEXT || wType == DC_WINDGAUGE) ? 1 : 0;
        ASSERT_EQ(group.GetCompCount(), made) << wType;
        if (made == 1) {
            EXPECT_EQ(group.GetComp(0)->GetTypeCode(), wType);
        }
    }
}

TEST(DrawingObjTest, ReadoutsAndGaugesListTheirParametersAndTheWindGaugeItsDirectionFirst)
{
    const CFontStruct font = DefaultFont();
    CDrawingObj group;
    ASSERT_TRUE(group.AddWindGauge(DC_WINDGAUGE, ParmA, ParmB, font, Pen(0), Brush(0), 1, 1, ViewCx, ViewCy, "v",
                                   "p", "d", "-1.000", "dir", nullptr, 1));
    EXPECT_EQ(group.GetParmRefs(), (std::vector<CParmObj*>{ParmB, ParmA}));
    CDrawingObj readout;
    ASSERT_TRUE(readout.AddReadout(DC_READOUT, ParmA, font, Pen(0), Brush(0), 1, 1, ViewCx, ViewCy, "v", "p", "d",
                                   nullptr, 1));
    EXPECT_EQ(readout.GetParmRefs(), (std::vector<CParmObj*>{ParmA}));
}

TEST(DrawingObjTest, HandlesLieOutsideTheGroupRectangle)
{
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    AddRectangle(group, surface.DC());
    const CRect rect = group.GetRect(); // (63, 47, 193, 145)
    ASSERT_EQ(rect, CRect(63, 47, 193, 145));
    EXPECT_EQ(group.HitTestHandle(nullptr, rect.left - 1, rect.top - 1), 1);
    EXPECT_EQ(group.HitTestHandle(nullptr, rect.left, rect.top), 0);
    EXPECT_EQ(group.HitTestHandle(nullptr, 128, 96), 0);
    const CPoint squareCentres[] = {{58, 42},  {128, 42},  {198, 42},  {198, 96},
                                    {198, 150}, {128, 150}, {58, 150},  {58, 96}};
    for (int nHandle = 1; nHandle <= 8; ++nHandle) {
        const CPoint at = squareCentres[nHandle - 1];
        EXPECT_EQ(group.HitTestHandle(nullptr, at.x, at.y), nHandle);
    }
    // The squares hold their left and top edges, not their right and bottom ones.
    EXPECT_EQ(group.HitTestHandle(nullptr, 53, 37), 1);
    EXPECT_EQ(group.HitTestHandle(nullptr, 63, 40), 0);
}

TEST(DrawingObjTest, SelectionFollowsClicksInsideTheGroup)
{
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    AddRectangle(group, surface.DC());
    const QImage drawn = surface.Snapshot();
    EXPECT_FALSE(group.ToggleSelectAt(surface.DC(), 10, 10));
    EXPECT_FALSE(group.IsSelected());
    EXPECT_TRUE(group.ToggleSelectAt(surface.DC(), 100, 100));
    EXPECT_TRUE(group.IsSelected());
    EXPECT_TRUE(group.GetComp(0)->IsSelected());
    EXPECT_NE(ImageDifference(surface.Image(), drawn), "");
    EXPECT_TRUE(group.DeselectAll(surface.DC()));
    EXPECT_FALSE(group.IsSelected());
    EXPECT_FALSE(group.GetComp(0)->IsSelected());
    EXPECT_EQ(ImageDifference(surface.Image(), drawn), "");
}

TEST(DrawingObjTest, RotationRecomputesTheGroupRectangleAndMirroringKeepsIt)
{
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    AddRectangle(group, surface.DC());
    const CRect before = group.GetRect();
    ASSERT_TRUE(group.MirrorAll(1));
    EXPECT_EQ(group.GetRect(), before);
    ASSERT_TRUE(group.RotateAll(2));
    // A quarter turn about (128, 96) makes the 128 x 96 box 96 x 128.
    EXPECT_EQ(group.GetRect(), CRect(79, 31, 177, 161));
}

TEST(DrawingObjTest, DragsOfTheGroupMoveAndResizeEveryComponent)
{
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    AddRectangle(group, surface.DC());
    AddStroke(group, surface.DC(), {{80, 60}, {120, 100}, {160, 70}});
    group.BeginMoveAll(surface.DC(), 100, 100);
    group.TrackMoveAll(surface.DC(), 120, 110);
    group.EndMoveAll(surface.DC());
    EXPECT_EQ(group.GetComp(0)->GetPoint(0), CPoint(84, 58));
    EXPECT_EQ(group.GetComp(1)->GetPoint(2), CPoint(180, 80));
    EXPECT_EQ(group.GetRect(), CRect(83, 57, 213, 155));

    group.BeginResizeAll(surface.DC(), 213, 155, 5);
    group.TrackResizeAll(surface.DC(), 229, 171);
    group.EndResizeAll(surface.DC());
    EXPECT_EQ(group.GetComp(0)->GetPoint(1), CPoint(228, 170));
    EXPECT_EQ(group.GetRect(), CRect(83, 57, 229, 171));
}

TEST(DrawingObjTest, ArchiveKeepsOrderAndTypeCodesAndReadsBackToTheSameBytesAndImage)
{
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    AddRectangle(group, surface.DC());
    AddStroke(group, surface.DC(), {{80, 60}, {120, 100}, {160, 70}});
    AddRectangle(group, surface.DC(), DC_ELLIPSE, {100, 120}, {200, 200});
    const std::vector<BYTE> bytes = StoreGroup(group);

    std::vector<BYTE> header;
    PutLong(header, 1);
    for (long long edge : {63, 47, 201, 201})
        PutLong(header, edge);
    PutLong(header, 3);
    PutWord(header, DC_RECTANGLE);
    ASSERT_GT(bytes.size(), header.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);

    CDrawingObj loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCompCount(), 3);
    EXPECT_EQ(loaded.GetComp(0)->GetTypeCode(), DC_RECTANGLE);
    EXPECT_EQ(loaded.GetComp(1)->GetTypeCode(), DC_FREEHAND);
    EXPECT_EQ(loaded.GetComp(2)->GetTypeCode(), DC_ELLIPSE);
    EXPECT_EQ(loaded.GetRect(), group.GetRect());
    EXPECT_EQ(StoreGroup(loaded), bytes);

    CSurface first(ViewCx, ViewCy);
    CSurface second(ViewCx, ViewCy);
    group.DrawAll(first.DC());
    loaded.DrawAll(second.DC());
    first.Save("drawing-group.png");
    EXPECT_EQ(ImageDifference(second.Image(), first.Image()), "");
}

// Component archives carry no length: after a type code no component has,
// the rest of the group cannot be found, and reading stops with an error.
TEST(DrawingObjTest, UnknownLeadingTypeCodesAndShortGroupsRaiseArchiveExceptions)
{
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    AddRectangle(group, surface.DC());
    AddRectangle(group, surface.DC(), DC_ROUNDRECT);
    const std::vector<BYTE> good = StoreGroup(group);
    constexpr size_t SecondCodeOffset = 4 + 16 + 4;

    std::vector<std::vector<BYTE>> damaged;
    for (unsigned code : {0u, 10u, 20u, 0x7FFFu, 0xFFFFu}) {
        std::vector<BYTE> bytes = good;
        bytes[SecondCodeOffset] = static_cast<BYTE>(code);
        bytes[SecondCodeOffset + 1] = static_cast<BYTE>(code >> 8);
        damaged.push_back(bytes);
    }
    damaged.emplace_back(good.begin(), good.end() - 7); // cut inside the last component
    std::vector<BYTE> moreComponents = good;
    moreComponents[20] = 9; // nine components announced, two there
    damaged.push_back(moreComponents);
    std::vector<BYTE> negativeCount = good;
    negativeCount[23] = 0x80;
    damaged.push_back(negativeCount);

    for (const std::vector<BYTE>& bytes : damaged) {
        CDrawingObj loaded;
        try {
            Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
            ADD_FAILURE() << "a damaged group loaded";
        } catch (CArchiveException* e) {
            e->Delete();
        }
    }
}

// A page window standing in for the custom view.
class CPageWindow {
public:
    CPageWindow()
    {
        TestApplication();
        EXPECT_TRUE(window.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, ViewCx, ViewCy), nullptr, 0));
    }
    ~CPageWindow() { window.DestroyWindow(); }
    CWnd window;
};

TEST(DrawingObjTest, WindowsOfReadoutsAndGaugesAreMadeAndOtherComponentsAreReported)
{
    CPageWindow page;
    CSurface surface(ViewCx, ViewCy);
    const CFontStruct font = DefaultFont();
    CDrawingObj group;
    ASSERT_TRUE(group.AddGauge(DC_TANK, ParmA, font, Pen(0), Brush(0), 20, 20, ViewCx, ViewCy, "-1.000", "Level (m)",
                               "Well 3", &page.window, 100.0, 0.0, 0xFFFF));
    group.TrackCreateLast(surface.DC(), 60, 80);
    ASSERT_TRUE(group.EndCreateLast(surface.DC()));
    AddRectangle(group, surface.DC());
    ASSERT_TRUE(group.AddTextObj(DC_TEXT, font, Pen(0), Brush(0), 100, 20, ViewCx, ViewCy, "Title", &page.window, 7));
    ASSERT_TRUE(group.EndCreateLast(surface.DC()));
    const std::vector<BYTE> bytes = StoreGroup(group);

    CDrawingObj loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    auto* gauge = DYNAMIC_DOWNCAST(CBMDispLevelIndObj, loaded.GetComp(0));
    ASSERT_NE(gauge, nullptr);
    // The bounds, with the pen's pixel around the corners (20, 20) and (60, 80).
    EXPECT_EQ(gauge->GetWndRect(), CRect(19, 19, 61, 81));
    EXPECT_EQ(gauge->GetParmName(), CString("Level (m)"));
    EXPECT_EQ(gauge->GetDeviceName(), CString("Well 3"));
    EXPECT_EQ(gauge->GetScaleMax(), 100.0);
    EXPECT_EQ(gauge->GetCompWnd(), nullptr);

    EXPECT_FALSE(loaded.CreateWindows(&page.window));
    ASSERT_NE(gauge->GetCompWnd(), nullptr);
    QWidget* widget = gauge->GetCompWnd()->GetSafeHwnd();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), page.window.GetSafeHwnd());
    EXPECT_EQ(widget->geometry(), QRect(19, 19, 42, 62));
    EXPECT_EQ(gauge->GetCompWnd()->GetDlgCtrlID(), 0xFFFF);

    auto* text = DYNAMIC_DOWNCAST(CTextObj, loaded.GetComp(2));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(loaded.CreateTextWindows(&page.window));
    ASSERT_NE(text->GetCompWnd(), nullptr);
    CString shown;
    text->GetCompWnd()->GetWindowText(shown);
    EXPECT_EQ(shown, CString("Title"));
}

TEST(DrawingObjTest, ReadoutGroupPassesValuesToItsReadout)
{
    CPageWindow page;
    CSurface surface(ViewCx, ViewCy);
    CDrawingObj group;
    ASSERT_TRUE(group.AddReadout(DC_READOUT, ParmA, DefaultFont(), Pen(0), Brush(0), 20, 20, ViewCx, ViewCy,
                                 "-1.000", "Flow (l/s)", "Weir", &page.window, 0xFFFF));
    group.TrackCreateLast(surface.DC(), 100, 50);
    ASSERT_TRUE(group.EndCreateLast(surface.DC()));
    group.SetReadoutValueAndState(0, "12.500", 2);
    auto* readout = DYNAMIC_DOWNCAST(CReadoutComp, group.GetComp(0));
    ASSERT_NE(readout, nullptr);
    CString shown;
    readout->GetCompWnd()->GetWindowText(shown);
    EXPECT_EQ(shown, CString("12.500"));
    EXPECT_EQ(readout->GetDisplayState(), 2);
    // The page is saved with the value its window shows.
    const std::vector<BYTE> bytes = StoreGroup(group);
    CDrawingObj loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(static_cast<CTextObj*>(loaded.GetComp(0))->GetText(), CString("12.500"));
}

struct SRecordCase {
    const char* what;
    WORD wType;
    std::vector<BYTE> record;  // after the drawing component's archive
    std::function<void(CDrawingComp&)> check;
};

std::vector<BYTE> Bytes(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& part : parts)
        PutBytes(out, part);
    return out;
}

std::vector<BYTE> Word(unsigned w)
{
    std::vector<BYTE> out;
    PutWord(out, w);
    return out;
}

std::vector<BYTE> Str(const std::string& text)
{
    std::vector<BYTE> out{static_cast<BYTE>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// The text component's record: version, window rectangle (1, 2, 3, 4),
// control id 65535, text.
std::vector<BYTE> TextRecord(unsigned nVersion, const std::string& text)
{
    std::vector<BYTE> out = Word(nVersion);
    for (long long edge : {1, 2, 3, 4})
        PutLong(out, edge);
    PutWord(out, 0xFFFF);
    PutBytes(out, Str(text));
    return out;
}

// Records of earlier versions of the text, read-out and gauge components.
TEST(DrawingObjTest, DisplayComponentRecordsOfEarlierVersionsRead)
{
    std::vector<BYTE> font = Word(2);
    PutBytes(font, Str("Verdana"));
    PutBytes(font, Word(120));
    PutLong(font, 0xFF);
    for (int i = 0; i < 4; ++i)
        PutBytes(font, Word(1));
    const SRecordCase cases[] = {
        {"text version 2 with its font", DC_TEXT, Bytes({TextRecord(2, "Hi"), font}),
         [](CDrawingComp& c) {
             EXPECT_EQ(c.GetFont().m_strFaceName, CString("Verdana"));
             EXPECT_EQ(static_cast<CTextObj&>(c).GetWndId(), 0xFFFF);
             EXPECT_EQ(static_cast<CTextObj&>(c).GetWndRect(), CRect(1, 2, 3, 4));
         }},
        {"read-out version 1", DC_READOUT, Bytes({TextRecord(3, "1.0"), Word(1), Str("Stage")}),
         [](CDrawingComp& c) {
             EXPECT_EQ(static_cast<CReadoutComp&>(c).GetParmName(), CString("Stage"));
             EXPECT_EQ(static_cast<CReadoutComp&>(c).GetDeviceName(), CString(""));
         }},
        {"gauge version 2", DC_THERMOMETER,
         Bytes({TextRecord(3, "1.0"), Word(2), Str("Temp"),
                {0, 0, 0, 0, 0, 0, 0x49, 0x40, 0, 0, 0, 0, 0, 0, 0x24, 0xC0}}), // 50.0, -10.0
         [](CDrawingComp& c) {
             EXPECT_EQ(static_cast<CBMDispCompObj&>(c).GetScaleMax(), 50.0);
             EXPECT_EQ(static_cast<CBMDispCompObj&>(c).GetScaleMin(), -10.0);
             EXPECT_EQ(static_cast<CBMDispCompObj&>(c).GetDeviceName(), CString(""));
         }},
        {"wind gauge version 3", DC_WINDGAUGE, Bytes({TextRecord(3, "270"), Word(3), Str("Wind"), Str("Mast")}),
         [](CDrawingComp& c) {
             EXPECT_EQ(static_cast<CBMDispWindGagObj&>(c).GetDeviceName(), CString("Mast"));
             EXPECT_EQ(static_cast<CBMDispWindGagObj&>(c).GetSpeedText(), CString("-1.00"));
         }},
        {"digital read-out of any version", DC_DIGITALREADOUT,
         Bytes({TextRecord(3, "7"), Word(0), Str("Rain"), Str("Gauge 1")}),
         [](CDrawingComp& c) { EXPECT_EQ(static_cast<CReadoutComp&>(c).GetDeviceName(), CString("Gauge 1")); }},
    };
    for (const SRecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A stored rectangle component of this type, then the record.
        CRectangle shape(c.wType, Pen(0), Brush(0), 32, 32, ViewCx, ViewCy);
        shape.AddPoint(64, 64);
        std::vector<BYTE> bytes;
        PutLong(bytes, 1);
        for (int i = 0; i < 4; ++i)
            PutLong(bytes, 0);
        PutLong(bytes, 1);
        PutWord(bytes, c.wType);
        PutBytes(bytes, Store([&](CArchive& ar) { shape.CDrawingComp::Serialize(ar); }));
        PutBytes(bytes, c.record);
        PutWord(bytes, 0xBEEF);
        CDrawingObj group;
        WORD wSentinel = 0;
        Load(bytes, [&](CArchive& ar) {
            group.Serialize(ar);
            ar >> wSentinel;
        });
        EXPECT_EQ(wSentinel, 0xBEEF);
        ASSERT_EQ(group.GetCompCount(), 1);
        c.check(*group.GetComp(0));
    }
}

} // namespace drawing_group
