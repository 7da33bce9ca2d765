#include "graphics/drawing/COpenDrawingComp.h"

#include "platform/ui/CDC.h"

BOOL COpenDrawingComp::Draw(CDC* pDC)
{
    return PaintWith(pDC, nullptr, [pDC](const std::vector<POINT>& points) {
        pDC->Polyline(points.data(), static_cast<int>(points.size()));
    });
}

BOOL COpenDrawingComp::TrackCreate(CDC* pDC, int x, int y)
{
    return TrackRubberBandLine(pDC, x, y);
}

BOOL COpenDrawingComp::ToggleSelect(CDC* pDC)
{
    return ToggleSelection(pDC);
}

BOOL COpenDrawingComp::BeginMove(CDC* pDC, int x, int y)
{
    return BeginDrag(pDC, x, y, 0);
}

BOOL COpenDrawingComp::TrackMove(CDC* pDC, int x, int y)
{
    return TrackDrag(pDC, x, y, FALSE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL COpenDrawingComp::EndMove(CDC* pDC)
{
    CDrawingComp::EndMove(pDC);
    return FinishDrag(pDC, FALSE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL COpenDrawingComp::BeginResize(CDC* pDC, int x, int y, int nHandle)
{
    return BeginDrag(pDC, x, y, nHandle);
}

BOOL COpenDrawingComp::TrackResize(CDC* pDC, int x, int y)
{
    return TrackDrag(pDC, x, y, FALSE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL COpenDrawingComp::EndResize(CDC* pDC)
{
    SetPoints(ReshapePointList(m_ptOffset.x, m_ptOffset.y));
    RecalcBounds();
    return FinishDrag(pDC, FALSE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

void COpenDrawingComp::DrawHandles(CDC* pDC, BOOL bShow)
{
    InvertHandleSquares(pDC, bShow);
}

BOOL COpenDrawingComp::DrawOutline(CDC* pDC, int dx, int dy)
{
    const std::vector<POINT> points = ReshapePointList(dx, dy);
    pDC->Polyline(points.data(), static_cast<int>(points.size()));
    return TRUE;
}

std::vector<CRect> COpenDrawingComp::HandleSquares() const
{
    if (GetPointCount() > 2)
        return CDrawingComp::HandleSquares();
    // A line shows a square up and left of its first point and one down
    // and right of its second.
    std::vector<CRect> squares;
    if (GetPointCount() >= 1) {
        const CPoint first = GetPoint(0);
        squares.emplace_back(first.x - DRAWING_HANDLE_SIZE, first.y - DRAWING_HANDLE_SIZE, first.x, first.y);
    }
    if (GetPointCount() == 2) {
        const CPoint second = GetPoint(1);
        squares.emplace_back(second.x, second.y, second.x + DRAWING_HANDLE_SIZE, second.y + DRAWING_HANDLE_SIZE);
    }
    return squares;
}

BOOL CLine::EndCreate(CDC* pDC)
{
    AddPoint(m_ptTrack.x, m_ptTrack.y);
    RecalcBounds();
    Draw(pDC);
    return TRUE;
}

BOOL CPolyLine::EndCreate(CDC* pDC)
{
    RecalcBounds();
    Draw(pDC);
    return TRUE;
}
