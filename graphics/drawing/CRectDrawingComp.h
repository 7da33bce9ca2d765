#pragma once
// Shapes given by two opposite corners, kept in the order they were drawn
// (the rectangle between them is never normalised): the base of the
// rectangle, ellipse and rounded rectangle here, of data components and of
// the text, read-out and gauge components.

#include "graphics/drawing/CCloseDrawingComp.h"

class CRectDrawingComp : public CCloseDrawingComp {
    DECLARE_SERIAL(CRectDrawingComp)
public:
    CRectDrawingComp() = default;
    CRectDrawingComp(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy)
        : CCloseDrawingComp(wType, pen, brush, x, y, cx, cy)
    {
    }

    BOOL Draw(CDC* pDC) override;
    BOOL TrackCreate(CDC* pDC, int x, int y) override;
    // Takes the last rubber-band point as the second corner.
    BOOL EndCreate(CDC* pDC) override;
    BOOL BeginMove(CDC* pDC, int x, int y) override;
    BOOL TrackMove(CDC* pDC, int x, int y) override;
    BOOL EndMove(CDC* pDC) override;
    BOOL BeginResize(CDC* pDC, int x, int y, int nHandle) override;
    BOOL TrackResize(CDC* pDC, int x, int y) override;
    BOOL EndResize(CDC* pDC) override;
    virtual BOOL DrawOutline(CDC* pDC, int dx, int dy);
    // The shape's primitive in the rectangle (corners as stored).
    virtual void DrawShape(CDC* pDC, const CRect& rect);
};

class CRectangle : public CRectDrawingComp {
public:
    CRectangle() = default;
    CRectangle(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy)
        : CRectDrawingComp(wType, pen, brush, x, y, cx, cy)
    {
    }
    void DrawShape(CDC* pDC, const CRect& rect) override;
};

class CEllipse : public CRectDrawingComp {
public:
    CEllipse() = default;
    CEllipse(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy)
        : CRectDrawingComp(wType, pen, brush, x, y, cx, cy)
    {
    }
    void DrawShape(CDC* pDC, const CRect& rect) override;
};

class CRoundRectangle : public CRectDrawingComp {
    DECLARE_SERIAL(CRoundRectangle)
public:
    CRoundRectangle() = default;
    CRoundRectangle(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy)
        : CRectDrawingComp(wType, pen, brush, x, y, cx, cy)
    {
    }
    // Corners of an ellipse c wide and high, c the larger of a quarter of
    // the width and a quarter of the height.
    void DrawShape(CDC* pDC, const CRect& rect) override;
};
