#pragma once
// A Windows picture file: an enhanced metafile (EMF) or an old-style one
// (WMF, plain or with the 22-byte placeable header in front). The file is
// read whole, its records are walked and checked against the file before
// anything is converted, and the picture is held as SVG (EMF through
// libemf2svg, WMF through libwmf) that Draw plays into a rectangle.
//
// The old-style picture covers the logical window its SetWindowOrg and
// SetWindowExt records name, as a metafile played in MM_ANISOTROPIC with
// the rectangle as viewport; one without them covers its drawn extent.
//
// A stored CMetaFile carries no data: reading one gives an empty picture.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

class CDC;
class QSvgRenderer;

class CMetaFile : public CObject {
    DECLARE_SERIAL(CMetaFile)
public:
    // The record type of an enhanced metafile's header, its first field.
    static constexpr std::uint32_t kEnhHeaderType = 1;
    static constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
    static constexpr std::uint32_t kPlaceableHeaderSize = 22;
    static constexpr std::uint32_t kWmfHeaderSize = 18;

    CMetaFile();
    ~CMetaFile() override;
    CMetaFile(const CMetaFile&) = delete;
    CMetaFile& operator=(const CMetaFile&) = delete;

    // Keeps the path and reads the picture; TRUE when one was loaded. A
    // missing, unreadable, short or inconsistent file leaves no picture.
    BOOL Load(LPCTSTR lpszPathName);
    // Plays the picture into the rectangle: TRUE for an enhanced metafile
    // that played, FALSE for an old-style one (which is still drawn) and
    // when there is no picture.
    BOOL Draw(CDC* pDC, const CRect& rect);
    // Writes and reads nothing.
    void Serialize(CArchive& ar) override;

    BOOL HasPicture() const { return m_pPicture != nullptr ? TRUE : FALSE; }
    BOOL IsEnhanced() const { return m_bEnhanced; }
    const CString& GetPath() const { return m_strPath; }
    // The SVG the picture was converted to; empty without a picture.
    const QByteArray& GetSvg() const { return m_svg; }

    // The checks Load makes, for callers holding the bytes already.
    // An enhanced metafile: every record inside the buffer and sound, the
    // header's byte and record counts equal to what the walk finds, the
    // last record the end-of-file record.
    static bool EnhancedRecordsAreSound(const std::vector<BYTE>& bytes);
    // An old-style metafile without placeable header: the 18-byte header
    // with a largest record size within the header's size, records of at
    // least three words inside the buffer and the header's size, ending
    // with the end-of-file record. Fills the logical window
    // (origin and extent) when the records set one, an empty one when they
    // do not, and the offset where the records end.
    static bool OldStyleRecordsAreSound(const std::vector<BYTE>& bits, CRect* pWindow = nullptr,
                                        std::size_t* pEnd = nullptr);
    // The bits of an old-style metafile behind a placeable header, after
    // the size rule: the header's size counts words, and a size that
    // equals the whole file counts the placeable header as well. False
    // when the file is not placeable or is shorter than it says.
    static bool PlaceableBits(const std::vector<BYTE>& file, std::vector<BYTE>& bits);

private:
    void Clear();
    bool LoadEnhanced(const std::vector<BYTE>& bytes);
    bool LoadOldStyle(const std::vector<BYTE>& bits);

    CString m_strPath;
    BOOL m_bEnhanced = FALSE;
    std::vector<BYTE> m_bits;
    QByteArray m_svg;
    std::unique_ptr<QSvgRenderer> m_pPicture;
};
