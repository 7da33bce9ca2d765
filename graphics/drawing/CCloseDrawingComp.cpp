#include "graphics/drawing/CCloseDrawingComp.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"

IMPLEMENT_SERIAL(CCloseDrawingComp, CDrawingComp, 1)

CCloseDrawingComp::CCloseDrawingComp(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx,
                                     int cy)
    : CDrawingComp(wType, pen, x, y, cx, cy)
{
    m_LogBrush = brush;
}

BOOL CCloseDrawingComp::ToggleSelect(CDC* pDC)
{
    return ToggleSelection(pDC);
}

void CCloseDrawingComp::DrawHandles(CDC* pDC, BOOL bShow)
{
    InvertHandleSquares(pDC, bShow);
}

BOOL CCloseDrawingComp::CreateCompBrush(CBrush& brush, const CDC* pDC) const
{
    LOGBRUSH logBrush = m_LogBrush;
    logBrush.lbColor = DeviceColor(logBrush.lbColor, pDC);
    return brush.CreateBrushIndirect(&logBrush);
}

BOOL CPolygon::Draw(CDC* pDC)
{
    return PaintFilled(pDC, [pDC](const std::vector<POINT>& points) {
        pDC->Polygon(points.data(), static_cast<int>(points.size()));
    });
}

BOOL CPolygon::TrackCreate(CDC* pDC, int x, int y)
{
    return TrackRubberBandLine(pDC, x, y);
}

BOOL CPolygon::EndCreate(CDC* pDC)
{
    RecalcBounds();
    Draw(pDC);
    return TRUE;
}

BOOL CPolygon::BeginMove(CDC* pDC, int x, int y)
{
    return BeginDrag(pDC, x, y, 0);
}

BOOL CPolygon::TrackMove(CDC* pDC, int x, int y)
{
    return TrackDrag(pDC, x, y, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CPolygon::EndMove(CDC* pDC)
{
    CDrawingComp::EndMove(pDC);
    return FinishDrag(pDC, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CPolygon::BeginResize(CDC* pDC, int x, int y, int nHandle)
{
    return BeginDrag(pDC, x, y, nHandle);
}

BOOL CPolygon::TrackResize(CDC* pDC, int x, int y)
{
    return TrackDrag(pDC, x, y, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CPolygon::EndResize(CDC* pDC)
{
    SetPoints(ReshapePointList(m_ptOffset.x, m_ptOffset.y));
    RecalcBounds();
    return FinishDrag(pDC, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CPolygon::DrawOutline(CDC* pDC, int dx, int dy)
{
    const std::vector<POINT> points = ReshapePointList(dx, dy);
    pDC->Polygon(points.data(), static_cast<int>(points.size()));
    return TRUE;
}
