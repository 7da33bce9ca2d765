#pragma once
// CDC: the drawing surface a view's OnDraw receives, over a QPainter. It
// offers the few operations views need to paint text, lines and filled
// rectangles in device pixels; code that needs more reaches the painter.
//
// Shapes (Rectangle, Ellipse, RoundRect, Polygon, Polyline, LineTo) use
// the selected pen and brush and the raster operation, aliased, as GDI
// draws them: rectangles exclude their right and bottom edges and lines
// their last pixel. The raster operations other than R2_COPYPEN combine
// pixels (XOR, NOT), which only a painter on an image can do: such feedback
// is drawn on a view's surface image, where drawing a figure twice restores
// every pixel. A rectangle paints its frame and its inside apart, so in
// R2_NOT every pixel of it is inverted exactly once.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/UiTypes.h"

#include <utility>
#include <vector>

class QImage;
class QPainter;

// A font as the grid's cell drawing asks for it; a size of 0 keeps the
// device's size.
struct CDCFont {
    CString face;
    int nPoints = 0;
    BOOL bBold = FALSE;
    BOOL bItalic = FALSE;
    BOOL bUnderline = FALSE;
    BOOL bStrikeOut = FALSE;
};

// Raster operations (SetROP2).
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;

// GetDeviceCaps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int RC_PALETTE = 0x0100;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class CDC {
public:
    explicit CDC(QPainter* pPainter) : m_pPainter(pPainter) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // What a grid draws its cells with. A device that records the drawing
    // (a metafile) overrides them.
    // One line of text in rect: DT_LEFT, DT_CENTER or DT_RIGHT, vertically
    // centred, clipped to rect.
    virtual BOOL DrawCellText(LPCTSTR lpszText, const RECT& rect, UINT nFormat, const CDCFont& font,
                              COLORREF color);
    // A line from (x1, y1) to (x2, y2) in one pixel's width.
    virtual void DrawCellLine(int x1, int y1, int x2, int y2, COLORREF color);
    // A picture stretched over rect.
    virtual void DrawPicture(const RECT& rect, const QImage& image);

    QPainter* GetPainter() const { return m_pPainter; }

    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount = -1);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    virtual void FillSolidRect(const RECT& rect, COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int nBkMode);
    // The painter's origin in device pixels: a scrolled view draws at its
    // logical coordinates and the origin takes the scroll offset.
    CPoint SetViewportOrg(int x, int y);

    // Selecting returns the object selected before, for the caller to put
    // back. The objects must live while they are selected.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    // The previous mode, or 0 (nothing changed) for a mode not offered.
    int SetROP2(int nDrawMode);
    int GetROP2() const { return m_nRop2; }

    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int nWidth, int nHeight);

    // The device's capabilities: its size in pixels (HORZRES, VERTRES) and
    // resolution (LOGPIXELSX, LOGPIXELSY) from the painter's device, 0
    // without one; RASTERCAPS reports RC_PALETTE on a device declared a
    // palette device. Screens here never are one; tests declare one to
    // reach the palette-index colours of drawing objects.
    int GetDeviceCaps(int nIndex) const;
    // A DC on a printed page (ViewPrinting.h) rather than a window.
    BOOL IsPrinting() const { return m_bPrinting; }
    void SetPrinting(BOOL bPrinting) { m_bPrinting = bPrinting; }
    void DeclarePaletteDevice(BOOL bPalette) { m_bPaletteDevice = bPalette; }
    // The colours that PALETTEINDEX colours name on this device, as the
    // realised palette would give them.
    void SetPaletteColors(std::vector<COLORREF> colors) { m_paletteColors = std::move(colors); }

private:
    // Pens and brushes become the painter's before each shape.
    void ApplyPen() const;
    void ApplyBrush() const;
    void ApplyRasterOp() const;
    COLORREF Resolve(COLORREF color) const;
    BOOL PaintRectangle(const CRect& rect);
    // A figure inside the box (x1, y1)-(x2, y2) with the pen and brush.
    template <class PaintFn>
    BOOL PaintInBox(int x1, int y1, int x2, int y2, PaintFn paint);

    QPainter* m_pPainter;
    BOOL m_bPrinting = FALSE;
    CPoint m_current;
    CPoint m_origin;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    CPen* m_pPen = static_cast<CPen*>(CGdiObject::GetStockObject(BLACK_PEN));
    CBrush* m_pBrush = static_cast<CBrush*>(CGdiObject::GetStockObject(WHITE_BRUSH));
    int m_nRop2 = R2_COPYPEN;
    BOOL m_bPaletteDevice = FALSE;
    std::vector<COLORREF> m_paletteColors;
};
