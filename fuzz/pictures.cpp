// The pictures a custom page or a basemap shows: the input's first byte
// picks the reader (0 a BMP file through the bitmap object, 1 an enhanced
// metafile, 2 an old-style one, through the metafile object), the rest is
// the file. A picture that loads is drawn offscreen into a small surface,
// at its own size and stretched. A metafile that loads holds its SVG; one
// that does not holds nothing.
//
// With QUORIX_FUZZ_WRITE_SEEDS set to a folder, the harness writes its seeds
// there: bitmaps of each colour depth saved by the bitmap object, and an
// enhanced metafile recorded by the program's metafile device context.

#include "FuzzSupport.h"
#include "FuzzUiResponder.h"

#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CMetaFile.h"
#include "platform/afx/CFile.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CMetaFileDC.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum EPictureKind : uint8_t { kPictureBmp, kPictureEmf, kPictureWmf, kPictureKinds };

void DrawPicture(const std::function<void(CDC*, const CRect&)>& draw, CSize size)
{
    QImage surface(64, 48, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    CDC dc(&painter);
    const LONG cx = std::clamp<LONG>(size.cx, 1, 64);
    const LONG cy = std::clamp<LONG>(size.cy, 1, 48);
    draw(&dc, CRect(0, 0, cx, cy));
    draw(&dc, CRect(3, 2, 61, 45));
}

void LoadBitmap(const std::string& path)
{
    CDIBFileObj dib;
    if (!dib.Load(path.c_str())) {
        if (dib.GetDIB() != nullptr)
            std::abort(); // a refused file keeps no bitmap
        return;
    }
    if (dib.GetDIB() == nullptr)
        return;
    if (!DIBLayoutIsSound(*dib.GetDIB()))
        std::abort();
    DrawPicture([&dib](CDC* pDC, const CRect& rect) { dib.Paint(pDC, rect); }, dib.GetSize());
}

void LoadMetafile(const std::string& path)
{
    CMetaFile picture;
    if (!picture.Load(path.c_str())) {
        if (picture.HasPicture() || !picture.GetSvg().isEmpty())
            std::abort();
        return;
    }
    if (!picture.HasPicture())
        std::abort();
    DrawPicture([&picture](CDC* pDC, const CRect& rect) { picture.Draw(pDC, rect); }, CSize(64, 48));
}

// A bitmap of the given depth: an info header, a grey colour table for the
// paletted depths and rows of a diagonal pattern.
CDIBBlock MakeSeedBitmap(WORD bitCount, LONG width, LONG height)
{
    const DWORD colours = bitCount <= 8 ? (1u << bitCount) : 0;
    const DWORD stride = ((static_cast<DWORD>(width) * bitCount + 31) / 32) * 4;
    CDIBBlock dib(kInfoHeaderSize + colours * 4 + stride * static_cast<DWORD>(height), 0);
    auto put = [&dib](size_t at, DWORD value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            dib[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    };
    put(0, kInfoHeaderSize, 4);
    put(4, static_cast<DWORD>(width), 4);
    put(8, static_cast<DWORD>(height), 4);
    put(12, 1, 2);
    put(14, bitCount, 2);
    put(16, BI_RGB, 4);
    for (DWORD c = 0; c < colours; ++c) {
        const BYTE grey = static_cast<BYTE>(c * 255 / (colours - 1));
        put(kInfoHeaderSize + c * 4, grey | grey << 8 | static_cast<DWORD>(grey) << 16, 4);
    }
    const size_t bits = kInfoHeaderSize + colours * 4;
    for (size_t i = bits; i < dib.size(); ++i)
        dib[i] = static_cast<BYTE>(((i - bits) % 7 == 0) ? 0xFF : 0x11 * ((i - bits) % 3));
    return dib;
}

void WritePictureSeed(const std::string& folder, const std::string& name, EPictureKind kind,
                      const std::vector<BYTE>& file)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    const char selector = static_cast<char>(kind);
    out.write(&selector, 1);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

std::vector<BYTE> ReadPictureFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    for (WORD bitCount : {1, 4, 8, 24, 32}) {
        CDIBBlock dib = MakeSeedBitmap(bitCount, 5, 3);
        const std::string path = fuzz::ProgramFolder() + "seed.bmp";
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            if (!SaveDIB(dib, file))
                std::abort();
        }
        WritePictureSeed(folder, "seed-bmp" + std::to_string(bitCount), kPictureBmp, ReadPictureFile(path));
    }
    CMetaFileDC recorder;
    if (!recorder.CreateEnhanced(CRect(0, 0, 2000, 1500), "seed"))
        std::abort();
    recorder.FillSolidRect(CRect(2, 2, 30, 20), RGB(200, 20, 20));
    recorder.MoveTo(0, 0);
    recorder.LineTo(40, 30);
    recorder.TextOut(4, 22, "Level");
    WritePictureSeed(folder, "seed-emf", kPictureEmf, recorder.CloseEnhanced());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::SetupUi();
    if (const char* folder = std::getenv("QUORIX_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const auto kind = static_cast<EPictureKind>(input.TakeByte() % kPictureKinds);
    static const char* const kNames[] = {"input.bmp", "input.emf", "input.wmf"};
    const std::string path = fuzz::WriteInput(kNames[kind], input.Data(), input.Size());
    if (kind == kPictureBmp)
        LoadBitmap(path);
    else
        LoadMetafile(path);
    return 0;
}
