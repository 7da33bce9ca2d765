#pragma once
// A Windows bitmap (BMP) held in memory as a device-independent bitmap: the
// block exactly as it follows the 14-byte file header (info or core header,
// colour table, pixel bits), the palette of its colour table, and the
// picture decoded once from the block for painting. The block stays the
// stored form: Save writes it back as it was read.
//
// A block is checked against its own length before anything is decoded
// from it: the header size must be a core header (12) or an info header (40
// or one of its longer successors), and the colour table and the rows of
// pixels (or the stored size of run-length data) must lie inside the block;
// an uncompressed bitmap of no width, whose rows hold no bytes, is refused.
// The colour indexes of a paletted bitmap (1, 4 or 8 bits, also run-length
// coded) must lie inside its colour table, since the decoder looks each one
// up there unchecked. A block that fails is refused as a bitmap that does
// not load.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDC;
class CFile;
class CMyPalette;

// The DIB: header, colour table and bits as in the file after its header.
using CDIBBlock = std::vector<BYTE>;
using HDIB = std::unique_ptr<CDIBBlock>;

constexpr DWORD kCoreHeaderSize = 12; // BITMAPCOREHEADER
constexpr DWORD kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr DWORD kFileHeaderSize = 14; // BITMAPFILEHEADER
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;

// Header queries. They read only inside the block (a field beyond its end
// reads as 0), so they are safe on any block; the answers mean something
// only for a block that DIBLayoutIsSound accepts.
DWORD DIBHeaderSize(const CDIBBlock& dib);
BOOL IsInfoHeader(const CDIBBlock& dib);
LONG DIBWidth(const CDIBBlock& dib);
LONG DIBHeight(const CDIBBlock& dib);
WORD DIBBitCount(const CDIBBlock& dib);
DWORD DIBCompression(const CDIBBlock& dib);
DWORD DIBNumColors(const CDIBBlock& dib);
// Bytes of the colour table: 4 an entry after an info header, 3 after a
// core header.
std::uint64_t PaletteSize(const CDIBBlock& dib);
// The offset of the pixel bits in the block.
std::uint64_t FindDIBBits(const CDIBBlock& dib);
// Whether the header size, the colour table and the pixel rows fit the
// block (see the file comment).
bool DIBLayoutIsSound(const CDIBBlock& dib);
// Whether every colour index of the pixels lies inside the colour table
// (true for bitmaps without one); only for a block DIBLayoutIsSound accepts.
bool DIBIndexesFitPalette(const CDIBBlock& dib);

// Fills the palette from the colour table; FALSE when the bitmap has none.
BOOL CreateDIBPalette(const CDIBBlock& dib, CMyPalette& palette);
// The picture of a sound block, decoded by Qt's BMP reader; a null image
// when it cannot be decoded.
QImage DecodeDIB(const CDIBBlock& dib);
// Paints the source rectangle of the decoded picture into the destination:
// copied at its own size, else stretched pixel for pixel (no smoothing, as
// COLORONCOLOR). The scan lines painted; 0 without a DIB or picture.
int PaintDIB(CDC* pDC, const CRect& dest, const CDIBBlock* pDib, const QImage& picture, const CRect& source);
// Where a picture of the given size goes on a DC: its own size on a
// window; on a printed page the page's width at the picture's aspect
// (resolutions from GetDeviceCaps), the height truncated.
CRect PictureDestination(CSize image, CDC* pDC);
CRect PictureDestination(CSize image, BOOL bPrinting, int nHorzRes, int nLogPixelsX, int nLogPixelsY);
// Reads the DIB of an open BMP file; none when the file is not a "BM" file
// or is shorter than it says. File errors raise CFileException.
HDIB ReadDIBFile(CFile& file);
// The bytes SaveDIB writes of the block after the file header; none when
// it cannot be saved (not a 40-byte info header, or the computed size runs
// past the block).
std::optional<std::uint64_t> SavedDIBSize(const CDIBBlock& dib);
// Writes the file header and the DIB; FALSE when SavedDIBSize refuses it.
// Stores the computed image size into biSizeImage of an uncompressed DIB.
BOOL SaveDIB(CDIBBlock& dib, CFile& file);
HDIB CopyHandle(const CDIBBlock* pDib);

class CDIBFileObj : public CObject {
    DECLARE_DYNCREATE(CDIBFileObj)
public:
    CDIBFileObj();
    ~CDIBFileObj() override;
    CDIBFileObj(const CDIBFileObj&) = delete;
    CDIBFileObj& operator=(const CDIBFileObj&) = delete;

    // Nothing of the object is archived.
    void Serialize(CArchive& ar) override;

    // Loads a BMP file; with no name, empties the object and succeeds.
    BOOL Load(LPCTSTR lpszPathName = nullptr);
    BOOL Reload() { return Load(m_strPath); }
    BOOL Save(LPCTSTR lpszPathName);
    // Paints the whole bitmap into the rectangle; the scan lines painted.
    int Paint(CDC* pDC, const CRect& rect) const;
    void Free();
    // Takes the block in place of the held one; the palette and size stay.
    void ReplaceDIB(HDIB dib);

    const CMyPalette* GetPalette() const { return m_pPalette.get(); }
    const CDIBBlock* GetDIB() const { return m_pDib.get(); }
    const QImage& GetImage() const { return m_image; }
    CSize GetSize() const { return m_size; }
    const CString& GetPath() const { return m_strPath; }

private:
    // Builds the palette, size and picture of the block just taken; frees a
    // block that is too big or does not hold a sound bitmap.
    void InitDIBData();
    void FreeDIB();

    HDIB m_pDib;
    std::unique_ptr<CMyPalette> m_pPalette;
    QImage m_image;
    CSize m_size{1, 1};
    CString m_strPath;
};
