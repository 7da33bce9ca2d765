// The archive of drawing components, byte for byte, in the current
// version and as earlier versions wrote it.

#include "graphics/drawing/COpenDrawingComp.h"
#include "graphics/drawing/CRectDrawingComp.h"

#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace drawing_archive {

using namespace drawtest;

// The point list (50, 25), (150, 75) against 200 x 100.
std::vector<BYTE> PointListBytes()
{
    std::vector<BYTE> bytes;
    PutWord(bytes, 2);
    PutLong(bytes, 200);
    PutLong(bytes, 100);
    PutWord(bytes, 2);
    PutBytes(bytes, {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x40, 0x3F});
    PutWord(bytes, 2);
    PutBytes(bytes, {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x40, 0x3F});
    return bytes;
}

std::vector<BYTE> DefaultFontBytes()
{
    std::vector<BYTE> bytes;
    PutWord(bytes, 2);
    PutBytes(bytes, {5, 'A', 'r', 'i', 'a', 'l'});
    PutWord(bytes, 300);
    PutLong(bytes, 0);
    for (int i = 0; i < 4; ++i)
        PutWord(bytes, 0);
    return bytes;
}

// A component archive of the given version: a rectangle of type (or tool
// command id) wStoredType with a null pen, a hollow brush and the points above.
std::vector<BYTE> ComponentBytes(unsigned nVersion, unsigned wStoredType)
{
    std::vector<BYTE> bytes;
    PutWord(bytes, nVersion);
    if (nVersion > 2)
        PutLong(bytes, 1);
    PutLong(bytes, 1);
    for (long long edge : {48, 23, 152, 77})
        PutLong(bytes, edge);
    PutWord(bytes, wStoredType);
    PutWord(bytes, 5);           // pen style: null
    PutWord(bytes, 2);           // pen width
    PutLong(bytes, 0x7D0F02);    // pen colour
    PutWord(bytes, 1);           // brush style: hollow
    PutLong(bytes, 0x00FF80);    // brush colour
    PutWord(bytes, 3);           // hatch
    PutBytes(bytes, PointListBytes());
    if (nVersion > 4)
        PutBytes(bytes, DefaultFontBytes());
    return bytes;
}

TEST(DrawingCompArchiveTest, CurrentVersionWritesEveryFieldInOrder)
{
    CSurface surface;
    CRectangle rect(DC_RECTANGLE, Pen(0x7D0F02, 2), Brush(0x00FF80), 50, 25, 200, 100);
    rect.TrackCreate(surface.DC(), 150, 75);
    rect.EndCreate(surface.DC());
    rect.ToggleTransparent(); // null pen, hollow brush
    LOGBRUSH brush = rect.GetBrush();
    brush.lbHatch = 3;
    rect.SetBrush(brush);

    EXPECT_EQ(Store([&](CArchive& ar) { rect.Serialize(ar); }), ComponentBytes(5, DC_RECTANGLE));
}

struct SOldArchiveCase {
    unsigned nVersion;
    unsigned wStoredType;
    WORD wExpectedType;
};

// Before version 4 the archive held the drawing tool's command id; version
// 2 has no transparent flag and version 4 no font. A WORD written after the
// component tells that the reader took exactly the component's bytes.
TEST(DrawingCompArchiveTest, EarlierVersionsReadTheirOwnLayout)
{
    constexpr SOldArchiveCase cases[] = {
        {2, 32833, DC_LINE},     {3, 32838, DC_DATACOMP},  {3, 32839, DC_POLYGON},
        {3, 36317, DC_WEBLINK},  {3, 36312, DC_DIGITALREADOUT}, {4, DC_ELLIPSE, DC_ELLIPSE},
        {5, DC_ROUNDRECT, DC_ROUNDRECT},
    };
    for (const SOldArchiveCase& c : cases) {
        std::vector<BYTE> bytes = ComponentBytes(c.nVersion, c.wStoredType);
        PutWord(bytes, 0xBEEF);
        CRectangle rect;
        WORD wSentinel = 0;
        Load(bytes, [&](CArchive& ar) {
            rect.Serialize(ar);
            ar >> wSentinel;
        });
        EXPECT_EQ(wSentinel, 0xBEEF) << "version " << c.nVersion;
        EXPECT_EQ(rect.GetTypeCode(), c.wExpectedType) << "version " << c.nVersion;
        EXPECT_EQ(rect.GetBounds(), CRect(48, 23, 152, 77));
        EXPECT_EQ(rect.GetPen().lopnWidth.x, 2);
        EXPECT_EQ(rect.GetPen().lopnColor, 0x7D0F02u);
        EXPECT_EQ(rect.GetBrush().lbHatch, 3u);
        EXPECT_EQ(rect.GetPoint(1), CPoint(150, 75));
        EXPECT_EQ(rect.GetFont().m_strFaceName, CString("Arial"));
        EXPECT_EQ(rect.GetFont().m_nSize, 300);
        // Without a stored flag, a component drawn without outline is transparent.
        EXPECT_TRUE(rect.IsTransparent());
    }
}

TEST(DrawingCompArchiveTest, UnknownToolIdIsReportedAndKept)
{
    TestApplication();
    AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources");
    CScriptedResponder responder;
    std::vector<BYTE> bytes = ComponentBytes(3, 12345);
    CRectangle rect;
    Load(bytes, [&](CArchive& ar) { rect.Serialize(ar); });
    EXPECT_EQ(rect.GetTypeCode(), 12345);
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(responder.MessageTexts()[0], CString("UNKNOWN drawing component ID.  Program stop!"));
    EXPECT_EQ(rect.GetPoint(1), CPoint(150, 75));
}

TEST(DrawingCompArchiveTest, TruncatedArchiveRaisesEndOfFile)
{
    const std::vector<BYTE> whole = ComponentBytes(5, DC_RECTANGLE);
    for (size_t length : {size_t{1}, size_t{10}, size_t{40}, whole.size() - 1}) {
        const std::vector<BYTE> bytes(whole.begin(), whole.begin() + static_cast<long>(length));
        CRectangle rect;
        try {
            Load(bytes, [&](CArchive& ar) { rect.Serialize(ar); });
            ADD_FAILURE() << "read " << length << " bytes as a whole component";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            e->Delete();
        }
    }
}

// Bounds and points from a damaged file at the ends of their ranges: the
// geometry that uses them stays within the pixel range.
TEST(DrawingCompArchiveTest, ExtremeStoredValuesKeepTheGeometryInRange)
{
    std::vector<BYTE> bytes;
    PutWord(bytes, 5);
    PutLong(bytes, 0);
    PutLong(bytes, 1);
    for (long long edge : {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF})
        PutLong(bytes, edge);
    PutWord(bytes, DC_RECTANGLE);
    PutWord(bytes, 0);
    PutWord(bytes, 0xFFFF); // pen width
    PutLong(bytes, 0);
    PutWord(bytes, 0);
    PutLong(bytes, 0);
    PutWord(bytes, 0);
    PutWord(bytes, 2);
    PutLong(bytes, 0x7FFFFFFF);
    PutLong(bytes, 0x7FFFFFFF);
    for (int list = 0; list < 2; ++list) {
        PutWord(bytes, 2);
        PutBytes(bytes, {0xFF, 0xFF, 0x7F, 0x7F, 0xFF, 0xFF, 0x7F, 0xFF}); // FLT_MAX, -FLT_MAX
    }
    PutBytes(bytes, DefaultFontBytes());
    CRectangle rect;
    Load(bytes, [&](CArchive& ar) { rect.Serialize(ar); });
    constexpr int limit = CNormCoordArray::MaxPixel;
    rect.Mirror(0);
    rect.Mirror(1);
    rect.Rotate(2);
    for (int i = 0; i < rect.GetPointCount(); ++i) {
        EXPECT_LE(std::abs(rect.GetPoint(i).x), limit);
        EXPECT_LE(std::abs(rect.GetPoint(i).y), limit);
    }
    EXPECT_LE(rect.GetBounds().right, limit + 3 + 0xFFFF); // a line's 3 pixels and the pen
}

} // namespace drawing_archive
