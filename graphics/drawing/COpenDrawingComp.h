#pragma once
// Open outlines drawn as a polyline: the line (two points), the polyline
// and the freehand stroke (any number of points, type codes 2 and 7). They
// have no run-time class of their own and report CDrawingComp's.

#include "graphics/drawing/CDrawingComp.h"

class COpenDrawingComp : public CDrawingComp {
public:
    COpenDrawingComp() = default;
    COpenDrawingComp(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy)
        : CDrawingComp(wType, pen, x, y, cx, cy)
    {
    }

    BOOL Draw(CDC* pDC) override;
    BOOL TrackCreate(CDC* pDC, int x, int y) override;
    BOOL ToggleSelect(CDC* pDC) override;
    BOOL BeginMove(CDC* pDC, int x, int y) override;
    BOOL TrackMove(CDC* pDC, int x, int y) override;
    BOOL EndMove(CDC* pDC) override;
    BOOL BeginResize(CDC* pDC, int x, int y, int nHandle) override;
    BOOL TrackResize(CDC* pDC, int x, int y) override;
    BOOL EndResize(CDC* pDC) override;
    void DrawHandles(CDC* pDC, BOOL bShow) override;
    // The outline displaced or reshaped by the current drag.
    virtual BOOL DrawOutline(CDC* pDC, int dx, int dy);

protected:
    std::vector<CRect> HandleSquares() const override;
};

class CLine : public COpenDrawingComp {
public:
    CLine() = default;
    CLine(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy) : COpenDrawingComp(wType, pen, x, y, cx, cy) {}

    // Takes the last rubber-band point as the second point.
    BOOL EndCreate(CDC* pDC) override;
};

class CPolyLine : public COpenDrawingComp {
public:
    CPolyLine() = default;
    CPolyLine(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy)
        : COpenDrawingComp(wType, pen, x, y, cx, cy)
    {
    }

    // The points came one by one through AddPoint; none is added here.
    BOOL EndCreate(CDC* pDC) override;
};
