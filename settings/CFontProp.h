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

#include "settings/CColorProp.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/win/WinGdi.h"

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
