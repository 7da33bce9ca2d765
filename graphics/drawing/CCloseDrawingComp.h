#pragma once
// Closed, filled outlines: the base of polygons and of the shapes given by
// two corners. Selected, they show eight handles around their bounds.

#include "graphics/drawing/CDrawingComp.h"

class CCloseDrawingComp : public CDrawingComp {
    DECLARE_SERIAL(CCloseDrawingComp)
public:
    CCloseDrawingComp() = default;
    CCloseDrawingComp(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy);

    BOOL ToggleSelect(CDC* pDC) override;
    void DrawHandles(CDC* pDC, BOOL bShow) override;

    // The brush to draw with on this device (see CreateCompPen).
    BOOL CreateCompBrush(CBrush& brush, const CDC* pDC) const;
};

// A closed outline through any number of points.
class CPolygon : public CCloseDrawingComp {
public:
    CPolygon() = default;
    CPolygon(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy)
        : CCloseDrawingComp(wType, pen, brush, x, y, cx, cy)
    {
    }

    BOOL Draw(CDC* pDC) override;
    BOOL TrackCreate(CDC* pDC, int x, int y) override;
    BOOL EndCreate(CDC* pDC) override;
    BOOL BeginMove(CDC* pDC, int x, int y) override;
    BOOL TrackMove(CDC* pDC, int x, int y) override;
    BOOL EndMove(CDC* pDC) override;
    BOOL BeginResize(CDC* pDC, int x, int y, int nHandle) override;
    BOOL TrackResize(CDC* pDC, int x, int y) override;
    BOOL EndResize(CDC* pDC) override;
    virtual BOOL DrawOutline(CDC* pDC, int dx, int dy);
};
