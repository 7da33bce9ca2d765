#pragma once
// CDC: the drawing surface a view's OnDraw receives, over a QPainter. It
// offers the few operations views need to paint text, lines and filled
// rectangles in device pixels; code that needs more reaches the painter.

#include "platform/afx/CGeometry.h"
#include "platform/ui/UiTypes.h"

class QPainter;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class CDC {
public:
    explicit CDC(QPainter* pPainter) : m_pPainter(pPainter) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    QPainter* GetPainter() const { return m_pPainter; }

    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount = -1);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    void FillSolidRect(const RECT& rect, COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int nBkMode);
    // The painter's origin in device pixels: a scrolled view draws at its
    // logical coordinates and the origin takes the scroll offset.
    CPoint SetViewportOrg(int x, int y);

private:
    QPainter* m_pPainter;
    CPoint m_current;
    CPoint m_origin;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
};
