// Bitmap file objects: BMP files made by ImageMagick and netpbm load with
// the pixels they were made from, saved files decode in PIL and ImageMagick
// with the same pixels, and files whose headers lie are refused without
// reading outside the file.

#include "graphics/drawing/CDIBFileObj.h"

#include "platform/afx/CFile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CMyPalette.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/SystemPython.h"

#include "ByteFileSupport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 7; // odd, so every row carries padding
constexpr int kHeight = 5;

using namespace drawingtest;

// The output of a shell command, and whether it succeeded.
bool RunCommand(const std::string& command, std::string* output = nullptr)
{
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return false;
    std::string text;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (output != nullptr)
        *output = text;
    return status == 0;
}

// The colour of pixel (x, y) in a picture of nColors colours; two colours
// are black and white so that a one-bit bitmap can hold them.
QRgb PatternColor(int x, int y, int nColors)
{
    const int i = (x * 3 + y * 5) % nColors;
    if (nColors == 2)
        return i == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    return qRgb((i * 37) % 256, (i * 91) % 256, (i * 53) % 256);
}

void WritePattern(const std::string& path, int nColors)
{
    std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = PatternColor(x, y, nColors);
            ppm += static_cast<char>(qRed(c));
            ppm += static_cast<char>(qGreen(c));
            ppm += static_cast<char>(qBlue(c));
        }
    }
    WriteAll(path, Bytes(ppm.begin(), ppm.end()));
}

// Pixels as ImageMagick decodes them, with what identify says the file is,
// as "BMP3 w h" and hex RGB bytes row by row from the top.
std::string MagickPixels(const std::string& path)
{
    std::string kind, pixels;
    EXPECT_TRUE(RunCommand("identify -format '%m %w %h' '" + path + "'", &kind)) << path;
    EXPECT_TRUE(RunCommand("convert '" + path + "' -depth 8 rgb:- | " + testpython::Command() +
                               " -c 'import sys; print(sys.stdin.buffer.read().hex())'",
                           &pixels))
        << path;
    return kind + " " + pixels;
}

// Pixels as PIL decodes them, as hex RGB bytes row by row from the top.
std::string PilPixels(const std::string& path)
{
    std::string out;
    EXPECT_TRUE(RunCommand(testpython::Command() + " -c \"from PIL import Image; import sys; "
                                            "print(Image.open(sys.argv[1]).convert('RGB').tobytes().hex())\" '" +
                        path + "'",
                    &out))
        << path;
    return out;
}

std::string PatternHex(int nColors)
{
    std::string hex;
    char digits[8];
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = PatternColor(x, y, nColors);
            std::snprintf(digits, sizeof digits, "%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
            hex += digits;
        }
    }
    return hex + "\n";
}

} // namespace

class DIBFileObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(folder.isValid());
    }

    std::string PathOf(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    // Writes a file of the bytes and loads it; the result of Load.
    BOOL LoadBytes(CDIBFileObj& dib, const Bytes& bytes)
    {
        const std::string path = PathOf("given.bmp");
        WriteAll(path, bytes);
        return dib.Load(path.c_str());
    }

    // Loads a bitmap that ppmtobmp makes with the options from the pattern.
    bool LoadMade(CDIBFileObj& dib, const std::string& options, int nColors)
    {
        const std::string ppm = PathOf("source.ppm");
        const std::string bmp = PathOf("made.bmp");
        WritePattern(ppm, nColors);
        return RunCommand("ppmtobmp " + options + " '" + ppm + "' > '" + bmp + "'") && dib.Load(bmp.c_str());
    }

    QTemporaryDir folder;
    CScriptedResponder responder;
};

namespace {

// A well-formed 40-byte-header bitmap of 2 x 2 pixels at 24 bits, or 8 bits
// with a 2-colour table, for the cases that edit its header.
Bytes SmallBitmap(int nBitCount)
{
    const bool bPalette = nBitCount == 8;
    const std::uint32_t nTable = bPalette ? 2 * 4 : 0;
    const std::uint32_t nStride = bPalette ? 4 : 8;
    const std::uint32_t nBits = 54 + nTable;
    Bytes b(nBits + 2 * nStride, 0);
    auto put = [&b](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, nBits, 4);
    put(14, 40, 4);
    put(18, 2, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, static_cast<std::uint32_t>(nBitCount), 2);
    if (bPalette) {
        put(46, 2, 4);        // two colours used
        put(54, 0xFF0000, 4); // entry 0 red (blue, green, red, 0)
        put(58, 0x00FF00, 4); // entry 1 green
        b[nBits] = 1;         // bottom-left pixel green
    } else {
        b[nBits + 0] = 0xFF;  // bottom-left pixel blue
    }
    return b;
}

void Put(Bytes& b, std::size_t at, std::uint32_t v, int n = 4)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

// Each maker's kind of bitmap loads with the pixels it was made from, keeps
// its bytes as the stored form, has a palette exactly when it has a colour
// table, and (info headers) saves into a file that PIL and ImageMagick read
// with the same pixels.
TEST_F(DIBFileObjTest, MadeBitmapsLoadAndSaveWithTheirPixels)
{
    struct Case {
        const char* name;
        int nColors;
        const char* make; // %s in, %s out
        DWORD nHeader;
        WORD nBitCount;
        DWORD nCompression;
    };
    const Case cases[] = {
        {"netpbm 1-bit", 2, "ppmtobmp -bpp 1 %s > %s", 40, 1, BI_RGB},
        {"netpbm 4-bit", 16, "ppmtobmp -bpp 4 %s > %s", 40, 4, BI_RGB},
        {"netpbm 8-bit", 35, "ppmtobmp -bpp 8 %s > %s", 40, 8, BI_RGB},
        {"netpbm 24-bit", 35, "ppmtobmp -bpp 24 %s > %s", 40, 24, BI_RGB},
        {"netpbm core 4-bit", 16, "ppmtobmp -os2 -bpp 4 %s > %s", 12, 4, BI_RGB},
        {"netpbm core 24-bit", 35, "ppmtobmp -os2 -bpp 24 %s > %s", 12, 24, BI_RGB},
        {"ImageMagick 1-bit", 2, "convert %s -type bilevel BMP3:%s", 40, 1, BI_RGB},
        {"ImageMagick 4-bit", 16, "convert %s -colors 16 -compress none BMP3:%s", 40, 4, BI_RGB},
        {"ImageMagick 8-bit", 35, "convert %s -type palette -compress none BMP3:%s", 40, 8, BI_RGB},
        {"ImageMagick RLE8", 35, "convert %s -type palette -compress RLE BMP3:%s", 40, 8, BI_RLE8},
        {"ImageMagick 24-bit", 35, "convert %s -type truecolor BMP3:%s", 40, 24, BI_RGB},
        {"ImageMagick core 8-bit", 35, "convert %s -type palette BMP2:%s", 12, 8, BI_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ppm = PathOf("source.ppm");
        const std::string bmp = PathOf("made.bmp");
        WritePattern(ppm, c.nColors);
        char command[512];
        std::snprintf(command, sizeof command, c.make, ("'" + ppm + "'").c_str(), ("'" + bmp + "'").c_str());
        ASSERT_TRUE(RunCommand(command)) << command;

        CDIBFileObj dib;
        ASSERT_TRUE(dib.Load(bmp.c_str()));
        ASSERT_NE(dib.GetDIB(), nullptr);
        const CDIBBlock& block = *dib.GetDIB();
        EXPECT_EQ(DIBHeaderSize(block), c.nHeader);
        EXPECT_EQ(DIBBitCount(block), c.nBitCount);
        EXPECT_EQ(DIBCompression(block), c.nCompression);
        EXPECT_EQ(dib.GetSize(), CSize(kWidth, kHeight));
        EXPECT_EQ(dib.GetPath(), CString(bmp.c_str()));
        // The stored form is the file after its 14-byte header, unchanged.
        const Bytes file = ReadAll(bmp);
        EXPECT_EQ(Bytes(file.begin() + kFileHeaderSize, file.end()), block);
        EXPECT_EQ(dib.GetPalette() != nullptr, c.nBitCount <= 8);
        if (dib.GetPalette() != nullptr) {
            EXPECT_EQ(static_cast<DWORD>(dib.GetPalette()->GetEntryCount()), DIBNumColors(block));
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(dib.GetImage().pixel(x, y) & RGB_MASK, PatternColor(x, y, c.nColors) & RGB_MASK) << x << "," << y;

        if (c.nHeader != kInfoHeaderSize)
            continue;
        const std::string saved = PathOf("saved.bmp");
        ASSERT_TRUE(dib.Save(saved.c_str()));
        EXPECT_EQ(PilPixels(saved), PatternHex(c.nColors));
        EXPECT_EQ(MagickPixels(saved), "BMP3 7 5 " + PatternHex(c.nColors)); // a Windows 3 bitmap
    }
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// Files that are not bitmaps or whose headers promise more than the file
// holds: "Fail loading bitmap.", no DIB, and nothing read past the file.
TEST_F(DIBFileObjTest, LyingHeadersFailToLoad)
{
    struct Case {
        const char* name;
        int nBitCount;
        void (*lie)(Bytes&);
    };
    const Case cases[] = {
        {"not BM", 24, [](Bytes& b) { b[0] = 'P'; }},
        {"shorter than a file header", 24, [](Bytes& b) { b.resize(10); }},
        {"header size beyond the file", 24, [](Bytes& b) { Put(b, 14, 0x7FFFFFF0); }},
        {"header size of no known header", 24, [](Bytes& b) { Put(b, 14, 20); }},
        {"header size zero", 24, [](Bytes& b) { Put(b, 14, 0); }},
        {"colour count beyond the file", 8, [](Bytes& b) { Put(b, 46, 0x0FFFFFFF); }},
        {"colour table cut short", 8, [](Bytes& b) { Put(b, 46, 20); }},
        {"more rows than the file holds", 24, [](Bytes& b) { Put(b, 22, 3000); }},
        {"wider rows than the file holds", 24, [](Bytes& b) { Put(b, 18, 0x7FFFFFFF); }},
        {"bit count that overflows a row", 24, [](Bytes& b) { Put(b, 28, 0xFFFF, 2); Put(b, 18, 0x7FFFFFFF); }},
        {"pixels cut short", 24, [](Bytes& b) { b.resize(b.size() - 3); }},
        {"run-length size beyond the file", 8, [](Bytes& b) { Put(b, 30, BI_RLE8); Put(b, 34, 100000); }},
        {"core header cut short", 24, [](Bytes& b) { Put(b, 14, 12); Put(b, 18, 0x40004000); Put(b, 24, 24, 2); }},
        {"no width and the most rows", 8, [](Bytes& b) { Put(b, 18, 0); Put(b, 22, 0x7FFFFFFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = SmallBitmap(c.nBitCount);
        c.lie(bytes);
        responder.ClearMessageBoxes();
        CDIBFileObj dib;
        EXPECT_FALSE(LoadBytes(dib, bytes));
        EXPECT_EQ(dib.GetDIB(), nullptr);
        EXPECT_TRUE(dib.GetImage().isNull());
        EXPECT_EQ(dib.GetPalette(), nullptr);
        EXPECT_EQ(dib.Paint(nullptr, CRect(0, 0, 2, 2)), 0);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail loading bitmap."});
    }

    // Rows of no bytes leave nothing in the block to bound the height: the
    // layout refuses such a bitmap before its rows are walked one by one.
    Bytes noWidth = SmallBitmap(8);
    Put(noWidth, 18, 0);
    Put(noWidth, 22, 0x7FFFFFFF);
    EXPECT_FALSE(DIBLayoutIsSound(CDIBBlock(noWidth.begin() + kFileHeaderSize, noWidth.end())));
}

namespace {

// A bitmap with an info header, a colour table of nColors entries (entry i
// grey i) and the given pixel bits (or run-length stream, its size stored).
Bytes PalettedBitmap(int nBitCount, std::uint32_t nColors, DWORD compression, const Bytes& bits, int nWidth = 2)
{
    const std::uint32_t nTable = nColors * 4;
    const std::uint32_t nBits = 54 + nTable;
    Bytes b(nBits, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, static_cast<std::uint32_t>(nBits + bits.size()));
    Put(b, 10, nBits);
    Put(b, 14, 40);
    Put(b, 18, static_cast<std::uint32_t>(nWidth));
    Put(b, 22, 2);
    Put(b, 26, 1, 2);
    Put(b, 28, static_cast<std::uint32_t>(nBitCount), 2);
    Put(b, 30, compression);
    Put(b, 34, static_cast<std::uint32_t>(bits.size()));
    Put(b, 46, nColors);
    for (std::uint32_t i = 0; i < nColors; ++i)
        Put(b, 54 + i * 4, i * 0x010101);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

} // namespace

// A colour index past the colour table would be looked up past it when the
// picture is painted: such a bitmap is refused as one that does not load.
// Indexes in row padding, the unused nibble of a one-pixel RLE4 run or of
// an odd absolute run, and escapes are no pixels and do not count.
TEST_F(DIBFileObjTest, PixelIndexesBeyondTheColourTableFailToLoad)
{
    struct Case {
        const char* name;
        int nBitCount;
        std::uint32_t nColors;
        DWORD compression;
        Bytes bits;
        bool loads;
    };
    const Case cases[] = {
        {"8-bit inside", 8, 2, BI_RGB, {0, 1, 0, 0, 1, 0, 0, 0}, true},
        {"8-bit padding holds anything", 8, 2, BI_RGB, {0, 1, 0xFF, 0xFF, 1, 0, 7, 7}, true},
        {"8-bit index 2 of 2", 8, 2, BI_RGB, {0, 2, 0, 0, 0, 0, 0, 0}, false},
        {"8-bit index 255 in the top row", 8, 2, BI_RGB, {0, 0, 0, 0, 0, 255, 0, 0}, false},
        {"4-bit inside", 4, 3, BI_RGB, {0x21, 0xFF, 0, 0, 0x12, 0, 0, 0}, true},
        {"4-bit second pixel past", 4, 3, BI_RGB, {0x03, 0, 0, 0, 0, 0, 0, 0}, false},
        {"4-bit first pixel past", 4, 3, BI_RGB, {0, 0, 0, 0, 0xF0, 0, 0, 0}, false},
        {"1-bit inside, padding bits set", 1, 1, BI_RGB, {0x3F, 0xFF, 0, 0, 0x00, 0, 0, 0}, true},
        {"1-bit index 1 of 1", 1, 1, BI_RGB, {0x40, 0, 0, 0, 0, 0, 0, 0}, false},
        {"RLE8 inside", 8, 2, BI_RLE8, {2, 1, 0, 0, 0, 2, 1, 0, 1, 0, 0, 1}, true},
        {"RLE8 run past", 8, 2, BI_RLE8, {2, 9, 0, 0, 2, 0, 0, 1}, false},
        {"RLE8 absolute run past", 8, 2, BI_RLE8, {0, 3, 1, 0, 9, 0, 0, 0, 2, 0, 0, 1}, false},
        {"RLE4 inside", 4, 3, BI_RLE4, {4, 0x12, 0, 0, 1, 0x2F, 0, 3, 0x12, 0x0F, 0, 1}, true},
        {"RLE4 run's second nibble past", 4, 3, BI_RLE4, {4, 0x13, 0, 0, 4, 0, 0, 1}, false},
        {"RLE4 absolute run past", 4, 3, BI_RLE4, {0, 3, 0x12, 0xF0, 0, 0, 4, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CDIBFileObj dib;
        const int nWidth = c.compression == BI_RGB ? 2 : 4;
        const Bytes file = PalettedBitmap(c.nBitCount, c.nColors, c.compression, c.bits, nWidth);
        EXPECT_EQ(LoadBytes(dib, file) != FALSE, c.loads);
        EXPECT_EQ(dib.GetDIB() != nullptr, c.loads);
        EXPECT_EQ(dib.GetImage().isNull(), !c.loads);
        if (!c.loads) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail loading bitmap."});
            // A block handed over whole is not decoded either.
            dib.ReplaceDIB(std::make_unique<CDIBBlock>(file.begin() + kFileHeaderSize, file.end()));
            EXPECT_TRUE(dib.GetImage().isNull());
        }
    }
}

// The bitmaps of the hand-made file load as told: the palette of an 8-bit
// bitmap with no colour count has 256 entries read from the table, a
// top-down bitmap is too big, and no name empties the object.
TEST_F(DIBFileObjTest, PalettesSizesAndRefusals)
{
    CDIBFileObj dib;
    ASSERT_TRUE(LoadBytes(dib, SmallBitmap(24)));
    EXPECT_EQ(dib.GetPalette(), nullptr);
    EXPECT_EQ(dib.GetImage().pixel(0, 1) & RGB_MASK, qRgb(0, 0, 255) & RGB_MASK);

    Bytes eight = SmallBitmap(8);
    eight.insert(eight.begin() + 54 + 8, 254 * 4, 0); // a full 256-entry table
    Put(eight, 10, 54 + 256 * 4);
    Put(eight, 46, 0); // no colour count: 256 by the bit count
    ASSERT_TRUE(LoadBytes(dib, eight));
    ASSERT_NE(dib.GetPalette(), nullptr);
    ASSERT_EQ(dib.GetPalette()->GetEntryCount(), 256);
    EXPECT_EQ(dib.GetPalette()->GetEntries()[0], (PALETTEENTRY{255, 0, 0, 0}));
    EXPECT_EQ(dib.GetPalette()->GetEntries()[1], (PALETTEENTRY{0, 255, 0, 0}));
    EXPECT_EQ(dib.GetImage().pixel(0, 1) & RGB_MASK, qRgb(0, 255, 0) & RGB_MASK);

    Bytes topDown = SmallBitmap(24);
    Put(topDown, 22, static_cast<std::uint32_t>(-2));
    EXPECT_FALSE(LoadBytes(dib, topDown));
    EXPECT_EQ(dib.GetDIB(), nullptr);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Bitmap is too big.", "Fail loading bitmap."}));

    ASSERT_TRUE(LoadBytes(dib, SmallBitmap(24)));
    EXPECT_TRUE(dib.Load(nullptr));
    EXPECT_EQ(dib.GetDIB(), nullptr);
    EXPECT_EQ(dib.GetPalette(), nullptr);
    // A missing file is refused without a word and leaves the object as it was.
    ASSERT_TRUE(LoadBytes(dib, SmallBitmap(24)));
    responder.ClearMessageBoxes();
    EXPECT_FALSE(dib.Load(PathOf("missing.bmp").c_str()));
    EXPECT_NE(dib.GetDIB(), nullptr);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// A core-header bitmap cannot be saved: the refusal comes before the file
// is created, so a file already there keeps its content.
TEST_F(DIBFileObjTest, SavingACoreHeaderBitmapLeavesTheFileAlone)
{
    CDIBFileObj dib;
    ASSERT_TRUE(LoadMade(dib, "-os2 -bpp 4", 16));

    const std::string existing = PathOf("existing.bmp");
    const Bytes before = SmallBitmap(24);
    WriteAll(existing, before);
    EXPECT_FALSE(dib.Save(existing.c_str()));
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail saving bitmap."});
    EXPECT_EQ(ReadAll(existing), before);

    const std::string fresh = PathOf("fresh.bmp");
    EXPECT_FALSE(dib.Save(fresh.c_str()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));
}

// Painting: at its own size the bitmap is copied; into a larger rectangle it
// is stretched pixel for pixel and fills it.
TEST_F(DIBFileObjTest, PaintCopiesOrStretchesIntoTheRectangle)
{
    CDIBFileObj dib;
    ASSERT_TRUE(LoadMade(dib, "-bpp 24", 35));

    QImage surface(100, 80, QImage::Format_RGB32);
    surface.fill(Qt::magenta);
    QPainter painter(&surface);
    CDC dc(&painter);
    EXPECT_EQ(dib.Paint(&dc, CRect(3, 4, 3 + kWidth, 4 + kHeight)), kHeight);
    const CRect stretched(20, 10, 20 + kWidth * 10, 10 + kHeight * 10);
    EXPECT_EQ(dib.Paint(&dc, stretched), kHeight);
    painter.end();

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(surface.pixel(3 + x, 4 + y) & RGB_MASK, PatternColor(x, y, 35) & RGB_MASK);
    EXPECT_EQ(surface.pixel(2, 4), QColor(Qt::magenta).rgb());
    // Every source pixel becomes a 10 x 10 block, corners included.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{9, 9}, std::pair{0, 9}, std::pair{9, 0}})
                ASSERT_EQ(surface.pixel(stretched.left + x * 10 + dx, stretched.top + y * 10 + dy) & RGB_MASK,
                          PatternColor(x, y, 35) & RGB_MASK);
        }
    }
    EXPECT_EQ(surface.pixel(stretched.right, stretched.bottom - 1), QColor(Qt::magenta).rgb());
    EXPECT_EQ(surface.pixel(stretched.right - 1, stretched.bottom), QColor(Qt::magenta).rgb());
}

// A block handed over in place of the loaded one is what the object paints
// and saves; its palette and size stay those of the loaded bitmap.
TEST_F(DIBFileObjTest, ReplaceDIBTakesTheBlockAndKeepsPaletteAndSize)
{
    Bytes eight = SmallBitmap(8);
    CDIBFileObj dib;
    ASSERT_TRUE(LoadBytes(dib, eight));
    const CMyPalette* pPalette = dib.GetPalette();
    ASSERT_NE(pPalette, nullptr);

    Bytes wide = SmallBitmap(24);
    Put(wide, 18, 1); // one pixel wide: the rows still fit
    dib.ReplaceDIB(std::make_unique<CDIBBlock>(wide.begin() + kFileHeaderSize, wide.end()));
    EXPECT_EQ(dib.GetPalette(), pPalette);
    EXPECT_EQ(dib.GetSize(), CSize(2, 2));
    EXPECT_EQ(dib.GetImage().width(), 1);

    const std::string saved = PathOf("saved.bmp");
    ASSERT_TRUE(dib.Save(saved.c_str()));
    const Bytes file = ReadAll(saved);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[18], 1);
    // The copy is a copy.
    HDIB copy = CopyHandle(dib.GetDIB());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy, *dib.GetDIB());
    EXPECT_NE(copy.get(), dib.GetDIB());
    EXPECT_EQ(CopyHandle(nullptr), nullptr);

    // A block whose rows run past its end is not written: the bytes it
    // would save are not there.
    Bytes tall = SmallBitmap(24);
    Put(tall, 22, 40);
    dib.ReplaceDIB(std::make_unique<CDIBBlock>(tall.begin() + kFileHeaderSize, tall.end()));
    EXPECT_TRUE(dib.GetImage().isNull());
    EXPECT_EQ(dib.Paint(nullptr, CRect(0, 0, 2, 2)), 0);
    responder.ClearMessageBoxes();
    const std::string refused = PathOf("refused.bmp");
    EXPECT_FALSE(dib.Save(refused.c_str()));
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail saving bitmap."});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(refused)));
}
