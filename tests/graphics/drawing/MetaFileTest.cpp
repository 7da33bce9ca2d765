// Windows metafile pictures: enhanced and old-style metafiles written with
// libUEMF (by a program of its own), loaded and played into rectangles (pixel probes inside and
// outside the one filled rectangle), the placeable header's two size
// rules, files that lie about their sizes and counts, and the empty
// archive record.

#include "graphics/drawing/CMetaFile.h"

#include "ByteFileSupport.h"
#include "DrawingTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace drawingtest;

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

std::uint32_t GetU32(const Bytes& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// The writer's pictures (see metafile_writer.c): an enhanced metafile
// with a red rectangle, a placeable old-style one with a blue rectangle.
Bytes MakeMetafile(const char* kind, const std::string& path)
{
    const std::string command = std::string(QUORIX_METAFILE_WRITER) + " " + kind + " '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadAll(path);
}

constexpr std::size_t kSizeField = CMetaFile::kPlaceableHeaderSize + 6;

class MetaFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(dir.isValid());
        emf = MakeMetafile("emf", Path("source.emf"));
        placeable = MakeMetafile("wmf", Path("source.wmf"));
        ASSERT_GT(emf.size(), 88u);
        ASSERT_EQ(GetU32(placeable, 0), CMetaFile::kPlaceableKey);
        ASSERT_EQ(GetU32(placeable, kSizeField) * 2, placeable.size());
    }

    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    std::string Write(const char* name, const Bytes& bytes) const
    {
        const std::string path = Path(name);
        WriteAll(path, bytes);
        return path;
    }

    // The placeable file whose size field leaves its own header out.
    Bytes PlaceableSizedWithoutHeader() const
    {
        Bytes bytes = placeable;
        PutU32(bytes, kSizeField, static_cast<std::uint32_t>((bytes.size() - 22) / 2));
        return bytes;
    }

    // The same metafile without placeable header.
    Bytes Plain() const
    {
        Bytes bytes(placeable.begin() + 22, placeable.end());
        PutU32(bytes, 6, static_cast<std::uint32_t>(bytes.size() / 2));
        return bytes;
    }

    QTemporaryDir dir;
    Bytes emf;
    Bytes placeable;
};

} // namespace

TEST_F(MetaFileTest, EachKindPlaysItsRectangleIntoTheTarget)
{
    struct Case {
        const char* name;
        Bytes bytes;
        COLORREF fill = 0;
        BOOL bEnhanced = FALSE;
    };
    const Case cases[] = {
        {"enhanced.emf", emf, RGB(255, 0, 0), TRUE},
        {"counts-header.wmf", placeable, RGB(0, 0, 255), FALSE},
        {"leaves-header-out.wmf", PlaceableSizedWithoutHeader(), RGB(0, 0, 255), FALSE},
        {"plain.wmf", Plain(), RGB(0, 0, 255), FALSE},
    };
    struct Target {
        CRect rect;
        CPoint inside;
        CPoint outside[3];
    };
    const Target targets[] = {
        {CRect(0, 0, 100, 100), CPoint(50, 50), {CPoint(10, 10), CPoint(90, 90), CPoint(150, 150)}},
        {CRect(100, 100, 200, 200), CPoint(150, 150), {CPoint(110, 110), CPoint(190, 190), CPoint(50, 50)}},
        {CRect(0, 100, 200, 140), CPoint(100, 120), {CPoint(20, 120), CPoint(180, 120), CPoint(100, 50)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetaFile picture;
        ASSERT_TRUE(picture.Load(Write(c.name, c.bytes).c_str()));
        EXPECT_TRUE(picture.HasPicture());
        EXPECT_EQ(picture.IsEnhanced(), c.bEnhanced);
        EXPECT_EQ(picture.GetPath(), CString(Path(c.name).c_str()));
        for (const Target& t : targets) {
            drawtest::CSurface surface(200, 200);
            EXPECT_EQ(picture.Draw(surface.DC(), t.rect), c.bEnhanced);
            const QRgb fill = qRgb(GetRValue(c.fill), GetGValue(c.fill), GetBValue(c.fill));
            EXPECT_EQ(surface.Pixel(t.inside.x, t.inside.y), fill & 0xFFFFFF)
                << "inside at " << t.inside.x << "," << t.inside.y;
            for (const CPoint& p : t.outside)
                EXPECT_EQ(surface.Pixel(p.x, p.y), 0xFFFFFFu) << "outside at " << p.x << "," << p.y;
            if (t.rect.left == 100)
                surface.Save((std::string("metafile-") + c.name + ".png").c_str());
        }
    }
}

TEST_F(MetaFileTest, FilesThatLieOrEndEarlyGiveNoPicture)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'm', 'a', 'p', '\n'}});
    cases.push_back({"emf-truncated", Bytes(emf.begin(), emf.begin() + 100)});
    {
        Bytes b = emf;
        PutU32(b, 48, static_cast<std::uint32_t>(b.size() + 64)); // byte count beyond the file
        cases.push_back({"emf-byte-count", b});
    }
    {
        Bytes b = emf;
        PutU32(b, 52, GetU32(b, 52) + 5); // more records than there are
        cases.push_back({"emf-record-count", b});
    }
    {
        Bytes b = emf;
        PutU32(b, b.size() - 20 + 4, 4096); // the last record runs past the end
        cases.push_back({"emf-record-size", b});
    }
    {
        Bytes b = emf;
        PutU32(b, 4, 0x7FFFFFF0); // the header record covers far more than the file
        cases.push_back({"emf-header-size", b});
    }
    {
        Bytes b = placeable;
        PutU32(b, kSizeField, 0x7FFFFFFF); // a size far beyond the file
        cases.push_back({"wmf-size", b});
    }
    {
        Bytes b = placeable;
        PutU32(b, kSizeField, static_cast<std::uint32_t>((b.size() - 22) / 2 + 1)); // one word short
        cases.push_back({"wmf-short-read", b});
    }
    {
        Bytes b = Plain();
        PutU32(b, 18, 0x40000000); // the first record's size
        cases.push_back({"wmf-record-size", b});
    }
    {
        Bytes b = Plain();
        PutU32(b, 12, 0x40000014); // a largest record of 2 GB: the player would take that much
        EXPECT_FALSE(CMetaFile::OldStyleRecordsAreSound(b));
        cases.push_back({"wmf-largest-record", b});
    }
    {
        Bytes b = Plain();
        b.resize(b.size() - 6); // no end-of-file record
        PutU32(b, 6, static_cast<std::uint32_t>(b.size() / 2));
        cases.push_back({"wmf-no-end", b});
    }
    cases.push_back({"placeable-header-only", Bytes(placeable.begin(), placeable.begin() + 30)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMetaFile picture;
        EXPECT_FALSE(picture.Load(Write(c.name, c.bytes).c_str()));
        EXPECT_FALSE(picture.HasPicture());
        drawtest::CSurface surface(50, 50);
        EXPECT_FALSE(picture.Draw(surface.DC(), CRect(0, 0, 50, 50)));
        EXPECT_EQ(surface.Pixel(25, 25), 0xFFFFFFu);
    }
    CMetaFile missing;
    EXPECT_FALSE(missing.Load(Path("no-such.emf").c_str()));
    EXPECT_FALSE(missing.HasPicture());
}

TEST_F(MetaFileTest, ALoadThatFailsDropsTheEarlierPicture)
{
    CMetaFile picture;
    ASSERT_TRUE(picture.Load(Write("good.emf", emf).c_str()));
    EXPECT_FALSE(picture.Load(Write("bad.emf", Bytes(emf.begin(), emf.begin() + 40)).c_str()));
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_EQ(picture.GetPath(), CString(Path("bad.emf").c_str()));
}

TEST_F(MetaFileTest, AStoredPictureCarriesNoDataAndRestoresEmpty)
{
    CMetaFile picture;
    ASSERT_TRUE(picture.Load(Write("stored.emf", emf).c_str()));
    const Bytes own = drawtest::Store([&picture](CArchive& ar) { picture.Serialize(ar); });
    EXPECT_TRUE(own.empty());
    const Bytes tagged = drawtest::Store([&picture](CArchive& ar) { ar << static_cast<CObject*>(&picture); });
    CObject* pRead = nullptr;
    drawtest::Load(tagged, [&pRead](CArchive& ar) { ar >> pRead; });
    std::unique_ptr<CObject> owner(pRead);
    auto* pPicture = dynamic_cast<CMetaFile*>(pRead);
    ASSERT_NE(pPicture, nullptr);
    EXPECT_TRUE(pPicture->GetPath().IsEmpty());
    EXPECT_FALSE(pPicture->HasPicture());
}
