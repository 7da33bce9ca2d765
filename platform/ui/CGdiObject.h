#pragma once
// Pens and brushes of the drawing layer: the logical records that drawing
// objects store (LOGPEN, LOGBRUSH) and the objects a CDC selects. A pen or
// brush is a plain value here; there is no handle to create or free, so a
// created object only remembers its record.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/ui/UiTypes.h"

// Pen styles.
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

// A colour that names an entry of the device's selected palette.
constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
constexpr bool IsPaletteIndexColor(COLORREF color) { return (color >> 24) == 0x01; }

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth{0, 0};   // x is the width in pixels; y is unused
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    ULONG_PTR lbHatch = 0;
};

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    // The stock object of that number (see the constants above), or null.
    static CGdiObject* GetStockObject(int nIndex);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    explicit CPen(const LOGPEN& logPen) : m_logPen(logPen), m_bCreated(TRUE) {}
    BOOL CreatePenIndirect(const LOGPEN* pLogPen);
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL IsCreated() const { return m_bCreated; }
    const LOGPEN& GetLogPen() const { return m_logPen; }

private:
    LOGPEN m_logPen;
    BOOL m_bCreated = FALSE;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(const LOGBRUSH& logBrush) : m_logBrush(logBrush), m_bCreated(TRUE) {}
    BOOL CreateBrushIndirect(const LOGBRUSH* pLogBrush);
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL IsCreated() const { return m_bCreated; }
    const LOGBRUSH& GetLogBrush() const { return m_logBrush; }

private:
    LOGBRUSH m_logBrush;
    BOOL m_bCreated = FALSE;
};
