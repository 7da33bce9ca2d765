#pragma once
// How a text looks: a logical font (the LOGFONT fields), its size in
// tenths of a point, its colours, a text setting and a position; and the
// text of a graph window (CGraphWndProp: a style word and a font).
//
// The height of the logical font follows the point size only through
// SetPointSize, which computes it for the screen's resolution; loading an
// archive keeps the stored height.
//
// CFontProp archive (version 1): version; height, width, escapement,
// orientation, weight (32-bit each); italic, underline, strike-out,
// character set, output precision, clip precision, quality, pitch and
// family (a byte each); face name; point size; the colours (CColorProp);
// text setting; position x, then y.

#include "core/settings/CColorProp.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"

constexpr int LF_FACESIZE = 32;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE FF_SWISS = 0x20;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// The logical font of the platform's font creation.
struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = OUT_TT_ONLY_PRECIS;
    BYTE lfClipPrecision = CLIP_LH_ANGLES | CLIP_STROKE_PRECIS;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = FF_SWISS;
    char lfFaceName[LF_FACESIZE] = "Arial";
};

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);

class CFontProp : public CObject {
    DECLARE_SERIAL(CFontProp)
public:
    static constexpr int Version = 1;
    static constexpr int DefaultPointSize = 120;
    static constexpr int DefaultTextSetting = 9;

    CFontProp();
    CFontProp(const CFontProp& other) : CObject() { *this = other; }
    CFontProp& operator=(const CFontProp& other);
    bool operator==(const CFontProp& other) const;

    void Serialize(CArchive& ar) override;

    // Tenths of a point; sets the height for the screen's resolution.
    void SetPointSize(int nPointSize);
    // The face name, cut to what the logical font holds.
    void SetFaceName(LPCTSTR face);

    LOGFONT m_LogFont;
    int m_nPointSize = DefaultPointSize;
    CColorProp m_Colors;
    int m_nTextSetting = DefaultTextSetting;
    CPoint m_ptPosition;
};

class CGraphWndProp : public CObject {
    DECLARE_SERIAL(CGraphWndProp)
public:
    static constexpr int Version = 1;

    CGraphWndProp() = default;
    CGraphWndProp(const CGraphWndProp& other) : CObject() { *this = other; }
    CGraphWndProp& operator=(const CGraphWndProp& other);
    bool operator==(const CGraphWndProp& other) const;

    void Serialize(CArchive& ar) override;

    DWORD m_dwStyle = 0;
    CFontProp m_Font;
};
