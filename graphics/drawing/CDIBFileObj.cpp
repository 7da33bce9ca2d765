#include "graphics/drawing/CDIBFileObj.h"

#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CDC.h"
#include "platform/win/WinUser.h"
#include "settings/CMyPalette.h"

#include <QPainter>

#include <algorithm>
#include <array>

IMPLEMENT_DYNCREATE(CDIBFileObj, CObject)

namespace {

constexpr char kFailLoading[] = "Fail loading bitmap.";
constexpr char kTooBig[] = "Bitmap is too big.";
constexpr char kFailSaving[] = "Fail saving bitmap.";

// BITMAPINFOHEADER and BITMAPCOREHEADER field offsets.
constexpr std::size_t kBiWidth = 4;
constexpr std::size_t kBiHeight = 8;
constexpr std::size_t kBiBitCount = 14;
constexpr std::size_t kBiCompression = 16;
constexpr std::size_t kBiSizeImage = 20;
constexpr std::size_t kBiClrUsed = 32;
constexpr std::size_t kBcWidth = 4;
constexpr std::size_t kBcHeight = 6;
constexpr std::size_t kBcBitCount = 10;

// Little-endian fields, 0 where the field runs past the block.
std::uint32_t ReadLE(const CDIBBlock& dib, std::size_t offset, std::size_t width)
{
    if (offset + width > dib.size())
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(dib[offset + i]) << (8 * i);
    return value;
}

DWORD ReadDword(const CDIBBlock& dib, std::size_t offset) { return ReadLE(dib, offset, 4); }
WORD ReadWord(const CDIBBlock& dib, std::size_t offset) { return static_cast<WORD>(ReadLE(dib, offset, 2)); }

void PutLE(BYTE* p, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}

// The 14-byte file header of a DIB whose bits start at nBitsOffset.
std::array<BYTE, kFileHeaderSize> FileHeader(std::uint64_t nDibSize, std::uint64_t nBitsOffset)
{
    std::array<BYTE, kFileHeaderSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    PutLE(&header[2], static_cast<std::uint32_t>(nDibSize + kFileHeaderSize), 4);
    PutLE(&header[10], static_cast<std::uint32_t>(nBitsOffset + kFileHeaderSize), 4);
    return header;
}

// Bytes of one row of pixels, padded to 32 bits.
std::uint64_t RowStride(std::uint64_t nWidth, std::uint64_t nBitCount)
{
    return (nBitCount * nWidth + 31) / 32 * 4;
}

bool HasTopBit(LONG value)
{
    return (static_cast<std::uint32_t>(value) & 0x80000000u) != 0;
}

bool IsRunLength(DWORD compression)
{
    return compression == BI_RLE8 || compression == BI_RLE4;
}

// The colour indexes of a run-length stream, as the decoder reads them:
// encoded runs (one index, or two alternating nibbles) and absolute runs
// (padded to 16 bits), up to the end-of-bitmap escape or the block's end.
// Escapes 0 (end of line) and 2 (a move) hold no index.
bool RunLengthIndexesFit(const CDIBBlock& dib, std::size_t at, bool bFourBit, DWORD nColors)
{
    auto fits = [nColors](unsigned index) { return index < nColors; };
    while (at + 2 <= dib.size()) {
        const unsigned count = dib[at];
        const unsigned value = dib[at + 1];
        at += 2;
        if (count > 0) {
            if (!bFourBit && !fits(value))
                return false;
            if (bFourBit && (!fits(value >> 4) || (count > 1 && !fits(value & 0x0F))))
                return false;
            continue;
        }
        if (value == 1)
            return true;
        if (value == 0)
            continue;
        if (value == 2) {
            at += 2;
            continue;
        }
        const std::size_t nBytes = bFourBit ? (value + 1) / 2 : value;
        for (unsigned i = 0; i < value; ++i) {
            const std::size_t byte = at + (bFourBit ? i / 2 : i);
            if (byte >= dib.size())
                return true;
            const unsigned index = !bFourBit ? dib[byte] : (i % 2 == 0 ? dib[byte] >> 4 : dib[byte] & 0x0F);
            if (!fits(index))
                return false;
        }
        at += (nBytes + 1) / 2 * 2;
    }
    return true;
}

// The colour indexes of uncompressed rows, padding left out.
bool RowIndexesFit(const CDIBBlock& dib, std::size_t at, unsigned nBitCount, DWORD nColors)
{
    const std::uint64_t nWidth = static_cast<std::uint32_t>(DIBWidth(dib));
    const std::uint64_t nHeight = static_cast<std::uint32_t>(DIBHeight(dib));
    const std::uint64_t nStride = RowStride(nWidth, nBitCount);
    const unsigned nPerByte = 8 / nBitCount;
    const unsigned mask = (1u << nBitCount) - 1;
    for (std::uint64_t y = 0; y < nHeight; ++y) {
        const BYTE* row = &dib[at + y * nStride];
        for (std::uint64_t x = 0; x < nWidth; ++x) {
            const unsigned shift = 8 - nBitCount * (static_cast<unsigned>(x % nPerByte) + 1);
            if (((row[x / nPerByte] >> shift) & mask) >= nColors)
                return false;
        }
    }
    return true;
}

} // namespace

DWORD DIBHeaderSize(const CDIBBlock& dib)
{
    return ReadDword(dib, 0);
}

BOOL IsInfoHeader(const CDIBBlock& dib)
{
    // The longer info headers (V4, V5) begin with the same 40 bytes.
    return DIBHeaderSize(dib) >= kInfoHeaderSize ? TRUE : FALSE;
}

LONG DIBWidth(const CDIBBlock& dib)
{
    if (IsInfoHeader(dib))
        return static_cast<LONG>(ReadDword(dib, kBiWidth));
    return ReadWord(dib, kBcWidth);
}

LONG DIBHeight(const CDIBBlock& dib)
{
    if (IsInfoHeader(dib))
        return static_cast<LONG>(ReadDword(dib, kBiHeight));
    return ReadWord(dib, kBcHeight);
}

WORD DIBBitCount(const CDIBBlock& dib)
{
    return ReadWord(dib, IsInfoHeader(dib) ? kBiBitCount : kBcBitCount);
}

DWORD DIBCompression(const CDIBBlock& dib)
{
    return IsInfoHeader(dib) ? ReadDword(dib, kBiCompression) : BI_RGB;
}

DWORD DIBNumColors(const CDIBBlock& dib)
{
    if (IsInfoHeader(dib)) {
        const DWORD nUsed = ReadDword(dib, kBiClrUsed);
        if (nUsed != 0)
            return nUsed;
    }
    switch (DIBBitCount(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

std::uint64_t PaletteSize(const CDIBBlock& dib)
{
    return static_cast<std::uint64_t>(DIBNumColors(dib)) * (IsInfoHeader(dib) ? 4 : 3);
}

std::uint64_t FindDIBBits(const CDIBBlock& dib)
{
    return static_cast<std::uint64_t>(DIBHeaderSize(dib)) + PaletteSize(dib);
}

bool DIBLayoutIsSound(const CDIBBlock& dib)
{
    const std::uint64_t nHeader = DIBHeaderSize(dib);
    if (nHeader != kCoreHeaderSize && nHeader < kInfoHeaderSize)
        return false;
    const std::uint64_t nBits = FindDIBBits(dib);
    if (nHeader > dib.size() || nBits > dib.size())
        return false;
    const std::uint64_t nLeft = dib.size() - nBits;
    if (IsRunLength(DIBCompression(dib)))
        return ReadDword(dib, kBiSizeImage) <= nLeft;
    // Width and height have their top bit clear here, so the product fits.
    const std::uint64_t nWidth = static_cast<std::uint32_t>(DIBWidth(dib));
    const std::uint64_t nHeight = static_cast<std::uint32_t>(DIBHeight(dib));
    const std::uint64_t nStride = RowStride(nWidth, DIBBitCount(dib));
    // Rows of no bytes leave the height unbounded by the block: two
    // thousand million of them would be walked one by one for their colour
    // indexes. A bitmap of no width holds no picture.
    if (nStride == 0)
        return false;
    return nHeight == 0 || nStride <= nLeft / nHeight;
}

bool DIBIndexesFitPalette(const CDIBBlock& dib)
{
    const WORD nBitCount = DIBBitCount(dib);
    if (nBitCount != 1 && nBitCount != 4 && nBitCount != 8)
        return true;
    const DWORD nColors = DIBNumColors(dib);
    if (nColors >= (1u << nBitCount))
        return true;
    const std::size_t nBits = static_cast<std::size_t>(FindDIBBits(dib));
    const DWORD compression = DIBCompression(dib);
    if (IsRunLength(compression))
        return RunLengthIndexesFit(dib, nBits, compression == BI_RLE4, nColors);
    return RowIndexesFit(dib, nBits, nBitCount, nColors);
}

BOOL CreateDIBPalette(const CDIBBlock& dib, CMyPalette& palette)
{
    const DWORD nColors = DIBNumColors(dib);
    if (nColors == 0 || nColors > static_cast<DWORD>(CMyPalette::MaxEntries))
        return FALSE;
    const std::size_t nEntry = IsInfoHeader(dib) ? 4 : 3;
    const std::size_t nTable = DIBHeaderSize(dib);
    if (nTable + std::uint64_t{nColors} * nEntry > dib.size())
        return FALSE;
    std::vector<PALETTEENTRY> entries(nColors);
    for (DWORD i = 0; i < nColors; ++i) {
        // RGBQUAD and RGBTRIPLE both store blue, green, red.
        const BYTE* p = &dib[nTable + i * nEntry];
        entries[i].peRed = p[2];
        entries[i].peGreen = p[1];
        entries[i].peBlue = p[0];
    }
    return palette.CreatePalette(entries);
}

QImage DecodeDIB(const CDIBBlock& dib)
{
    QByteArray file;
    file.reserve(static_cast<qsizetype>(dib.size() + kFileHeaderSize));
    const auto header = FileHeader(dib.size(), FindDIBBits(dib));
    file.append(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
    return QImage::fromData(file, "BMP");
}

CRect PictureDestination(CSize image, CDC* pDC)
{
    return PictureDestination(image, pDC->IsPrinting(), pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(LOGPIXELSX),
                              pDC->GetDeviceCaps(LOGPIXELSY));
}

CRect PictureDestination(CSize image, BOOL bPrinting, int nHorzRes, int nLogPixelsX, int nLogPixelsY)
{
    if (!bPrinting || image.cx <= 0 || nLogPixelsX <= 0)
        return CRect(0, 0, image.cx, image.cy);
    const double dHeight = static_cast<double>(image.cy) * nHorzRes * nLogPixelsY /
                           (static_cast<double>(image.cx) * nLogPixelsX);
    return CRect(0, 0, nHorzRes, static_cast<int>(dHeight));
}

int PaintDIB(CDC* pDC, const CRect& dest, const CDIBBlock* pDib, const QImage& picture, const CRect& source)
{
    if (pDib == nullptr || picture.isNull() || pDC == nullptr || pDC->GetPainter() == nullptr)
        return 0;
    // The screen is never a palette device, so no palette is selected.
    QPainter& painter = *pDC->GetPainter();
    const QRect from(source.left, source.top, source.Width(), source.Height());
    const QRect to(dest.left, dest.top, dest.Width(), dest.Height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(to, picture, from);
    painter.restore();
    return source.Height();
}

HDIB ReadDIBFile(CFile& file)
{
    const ULONGLONG nLength = file.GetLength();
    BYTE header[kFileHeaderSize];
    if (nLength < kFileHeaderSize || file.Read(header, kFileHeaderSize) != kFileHeaderSize)
        return nullptr;
    if (header[0] != 'B' || header[1] != 'M')
        return nullptr;
    // The block holds exactly the bytes after the file header, so every
    // check against its length is a check against the file.
    auto dib = std::make_unique<CDIBBlock>(static_cast<std::size_t>(nLength - kFileHeaderSize));
    std::size_t nRead = 0;
    while (nRead < dib->size()) {
        const UINT nChunk = static_cast<UINT>(std::min<std::size_t>(dib->size() - nRead, 1u << 30));
        const UINT nGot = file.Read(dib->data() + nRead, nChunk);
        if (nGot == 0)
            return nullptr;
        nRead += nGot;
    }
    return dib;
}

std::optional<std::uint64_t> SavedDIBSize(const CDIBBlock& dib)
{
    if (DIBHeaderSize(dib) != kInfoHeaderSize)
        return std::nullopt;
    std::uint64_t nSize = FindDIBBits(dib);
    if (IsRunLength(DIBCompression(dib))) {
        nSize += ReadDword(dib, kBiSizeImage);
    } else {
        const std::uint64_t nWidth = static_cast<std::uint32_t>(DIBWidth(dib));
        const std::uint64_t nHeight = static_cast<std::uint32_t>(DIBHeight(dib));
        nSize += RowStride(nWidth, DIBBitCount(dib)) * nHeight;
    }
    if (nSize > dib.size())
        return std::nullopt;
    return nSize;
}

BOOL SaveDIB(CDIBBlock& dib, CFile& file)
{
    const std::optional<std::uint64_t> nSize = SavedDIBSize(dib);
    if (!nSize)
        return FALSE;
    if (!IsRunLength(DIBCompression(dib)))
        PutLE(&dib[kBiSizeImage], static_cast<std::uint32_t>(*nSize - FindDIBBits(dib)), 4);
    const auto header = FileHeader(*nSize, FindDIBBits(dib));
    file.Write(header.data(), static_cast<UINT>(header.size()));
    file.Write(dib.data(), static_cast<UINT>(*nSize));
    return TRUE;
}

HDIB CopyHandle(const CDIBBlock* pDib)
{
    if (pDib == nullptr)
        return nullptr;
    return std::make_unique<CDIBBlock>(*pDib);
}

CDIBFileObj::CDIBFileObj() = default;

CDIBFileObj::~CDIBFileObj()
{
    Free();
}

void CDIBFileObj::Serialize(CArchive&)
{
}

BOOL CDIBFileObj::Load(LPCTSTR lpszPathName)
{
    if (lpszPathName == nullptr || *lpszPathName == '\0') {
        Free();
        return TRUE;
    }
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    AfxBeginWaitCursor();
    HDIB dib;
    try {
        dib = ReadDIBFile(file);
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        FreeDIB();
        AfxEndWaitCursor();
        return FALSE;
    }
    m_pDib = std::move(dib);
    InitDIBData();
    AfxEndWaitCursor();
    if (m_pDib != nullptr) {
        m_strPath = lpszPathName;
        return TRUE;
    }
    AfxMessageBox(kFailLoading, MB_OK | MB_ICONINFORMATION);
    return FALSE;
}

void CDIBFileObj::InitDIBData()
{
    m_pPalette.reset();
    m_image = QImage();
    if (m_pDib == nullptr)
        return;
    const CDIBBlock& dib = *m_pDib;
    if (HasTopBit(DIBWidth(dib)) || HasTopBit(DIBHeight(dib))) {
        m_pDib.reset();
        AfxMessageBox(kTooBig, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!DIBLayoutIsSound(dib) || !DIBIndexesFitPalette(dib)) {
        m_pDib.reset();
        return;
    }
    m_image = DecodeDIB(dib);
    if (m_image.isNull()) {
        m_pDib.reset();
        return;
    }
    m_size = CSize(DIBWidth(dib), DIBHeight(dib));
    auto palette = std::make_unique<CMyPalette>();
    if (CreateDIBPalette(dib, *palette))
        m_pPalette = std::move(palette);
}

BOOL CDIBFileObj::Save(LPCTSTR lpszPathName)
{
    // Refused before the file is touched, so an existing file keeps its
    // content when this bitmap cannot be written.
    if (m_pDib == nullptr || !SavedDIBSize(*m_pDib)) {
        AfxMessageBox(kFailSaving, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CReplacingFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    AfxBeginWaitCursor();
    try {
        SaveDIB(*m_pDib, file);
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        AfxEndWaitCursor();
        return FALSE;
    }
    AfxEndWaitCursor();
    return TRUE;
}

int CDIBFileObj::Paint(CDC* pDC, const CRect& rect) const
{
    return PaintDIB(pDC, rect, m_pDib.get(), m_image, CRect(0, 0, m_size.cx, m_size.cy));
}

void CDIBFileObj::Free()
{
    FreeDIB();
    m_pPalette.reset();
}

void CDIBFileObj::FreeDIB()
{
    m_pDib.reset();
    m_image = QImage();
}

void CDIBFileObj::ReplaceDIB(HDIB dib)
{
    FreeDIB();
    m_pDib = std::move(dib);
    // The new block is decoded once, here; one that does not decode paints
    // nothing.
    if (m_pDib != nullptr && DIBLayoutIsSound(*m_pDib) && DIBIndexesFitPalette(*m_pDib))
        m_image = DecodeDIB(*m_pDib);
}
