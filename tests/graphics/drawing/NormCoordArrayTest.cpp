// Normalised point lists: the stored floats, the pixels they give back, and
// archives that lie about their contents.

#include "graphics/drawing/CNormCoordArray.h"

#include "tests/graphics/drawing/DrawingTestSupport.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace norm_coords {

using namespace drawtest;

struct SFractionCase {
    int x;
    int cx;
};

// Cases where rounding to single precision goes up, goes down (7/10 reads
// back as 6), is exact, or the value is negative or beyond the extent.
constexpr SFractionCase FractionCases[] = {
    {1, 3}, {2, 3}, {7, 10}, {100, 640}, {639, 640}, {1919, 1920}, {1079, 1080}, {333, 1000},
    {0, 640}, {-5, 640}, {700, 640}, {123457, 1000003}, {1, 7}, {50, 200},
};

// Python's single-precision bytes of x / cx, and the pixel it reads back
// as: int(cx * that float), truncated toward zero.
std::vector<std::pair<std::string, int>> PythonFractions()
{
    std::ostringstream script;
    script << "import struct\n";
    for (const SFractionCase& c : FractionCases)
        script << "b = struct.pack('<f', " << c.x << " / " << c.cx << "); "
               << "print(b.hex(), int(" << c.cx << " * struct.unpack('<f', b)[0]))\n";
    const std::string command = testpython::Command() + " -c \"" + script.str() + "\"";
    std::vector<std::pair<std::string, int>> results;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return results;
    char hex[16] = {};
    int pixel = 0;
    while (std::fscanf(pipe, "%15s %d", hex, &pixel) == 2)
        results.emplace_back(hex, pixel);
    ::pclose(pipe);
    return results;
}

std::string Hex(float value)
{
    BYTE bytes[4];
    std::memcpy(bytes, &value, 4);
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

TEST(NormCoordArrayTest, StoresTheSinglePrecisionQuotientAndReadsBackItsTruncatedProduct)
{
    const auto expected = PythonFractions();
    ASSERT_EQ(expected.size(), std::size(FractionCases)) << "python3 did not answer";
    for (size_t i = 0; i < expected.size(); ++i) {
        const SFractionCase& c = FractionCases[i];
        CNormCoordArray points;
        points.SetExtent(c.cx, 1);
        points.AddPoint(c.x, 0);
        EXPECT_EQ(Hex(points.GetStoredX()[0]), expected[i].first) << c.x << " / " << c.cx;
        EXPECT_EQ(points.GetPoint(0).x, expected[i].second) << c.x << " / " << c.cx;
    }
}

TEST(NormCoordArrayTest, ArchiveHoldsVersionExtentAndBothFloatArrays)
{
    CNormCoordArray points;
    points.SetExtent(200, 100);
    points.AddPoint(50, 25);
    points.AddPoint(150, 100);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { points.Serialize(ar); });

    std::vector<BYTE> expected;
    PutWord(expected, 2);
    PutLong(expected, 200);
    PutLong(expected, 100);
    PutWord(expected, 2);
    PutBytes(expected, {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x40, 0x3F}); // 0.25f, 0.75f
    PutWord(expected, 2);
    PutBytes(expected, {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0x3F}); // 0.25f, 1.0f
    EXPECT_EQ(bytes, expected);

    CNormCoordArray loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded.GetPoint(1), CPoint(150, 100));
    EXPECT_EQ(loaded.GetExtent(), CSize(200, 100));
}

TEST(NormCoordArrayTest, ANewExtentScalesThePointsAndKeepsTheFractions)
{
    CNormCoordArray points;
    points.SetExtent(200, 100);
    points.AddPoint(50, 25);
    points.AddPoint(150, 75);
    const std::vector<float> storedX = points.GetStoredX();
    const std::vector<float> storedY = points.GetStoredY();

    points.SetExtent(400, 200);
    EXPECT_EQ(points.GetPoint(0), CPoint(100, 50));
    EXPECT_EQ(points.GetPoint(1), CPoint(300, 150));
    EXPECT_EQ(points.GetStoredX(), storedX);
    EXPECT_EQ(points.GetStoredY(), storedY);
}

TEST(NormCoordArrayTest, AViewWithoutSizeGivesPointsAtItsOrigin)
{
    CNormCoordArray points;
    points.SetExtent(0, 0);
    points.AddPoint(10, 20);
    EXPECT_EQ(points.GetStoredX()[0], 0.0f);
    points.SetExtent(100, 100);
    EXPECT_EQ(points.GetPoint(0), CPoint(0, 0));
}

// Archives whose counts and values do not match what they hold.
TEST(NormCoordArrayTest, DamagedArchivesRaiseArchiveExceptions)
{
    std::vector<BYTE> truncatedCount;
    PutWord(truncatedCount, 2);
    PutLong(truncatedCount, 100);
    PutLong(truncatedCount, 100);
    PutWord(truncatedCount, 0xFFFF);
    PutLong(truncatedCount, 0x7FFFFFFF); // two billion floats announced, none there

    std::vector<BYTE> unequalLists;
    PutWord(unequalLists, 2);
    PutLong(unequalLists, 100);
    PutLong(unequalLists, 100);
    PutWord(unequalLists, 2);
    PutBytes(unequalLists, {0, 0, 0x80, 0x3E, 0, 0, 0x80, 0x3E});
    PutWord(unequalLists, 1);
    PutBytes(unequalLists, {0, 0, 0x80, 0x3E});

    for (const auto& bytes : {truncatedCount, unequalLists}) {
        CNormCoordArray points;
        try {
            Load(bytes, [&](CArchive& ar) { points.Serialize(ar); });
            ADD_FAILURE() << "loaded a damaged point list";
        } catch (CArchiveException* e) {
            e->Delete();
        }
        EXPECT_EQ(points.GetSize(), 0);
    }
}

TEST(NormCoordArrayTest, StoredValuesThatAreNoNumbersGiveBoundedPixels)
{
    std::vector<BYTE> bytes;
    PutWord(bytes, 2);
    PutLong(bytes, 100);
    PutLong(bytes, 100);
    PutWord(bytes, 2);
    PutBytes(bytes, {0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x80, 0x7F}); // NaN, +infinity
    PutWord(bytes, 2);
    PutBytes(bytes, {0xFF, 0xFF, 0x7F, 0x7F, 0x00, 0x00, 0x80, 0xFF}); // FLT_MAX, -infinity
    CNormCoordArray points;
    Load(bytes, [&](CArchive& ar) { points.Serialize(ar); });
    constexpr int limit = CNormCoordArray::MaxPixel;
    EXPECT_EQ(points.GetPoint(0), CPoint(0, limit));
    EXPECT_EQ(points.GetPoint(1), CPoint(limit, -limit));
}

} // namespace norm_coords
