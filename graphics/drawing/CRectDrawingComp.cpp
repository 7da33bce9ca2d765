#include "graphics/drawing/CRectDrawingComp.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRectDrawingComp, CCloseDrawingComp, 1)
IMPLEMENT_SERIAL(CRoundRectangle, CRectDrawingComp, 1)

namespace {

CRect RectBetween(const POINT& a, const POINT& b)
{
    return CRect(a.x, a.y, b.x, b.y);
}

} // namespace

BOOL CRectDrawingComp::Draw(CDC* pDC)
{
    return PaintFilled(pDC, [this, pDC](const std::vector<POINT>& corners) {
        DrawShape(pDC, RectBetween(corners[0], corners[1]));
    });
}

BOOL CRectDrawingComp::TrackCreate(CDC* pDC, int x, int y)
{
    const CXorFeedback feedback(pDC, TRUE);
    const CPoint last = m_Points.GetLastPoint();
    DrawShape(pDC, CRect(last, m_ptTrack));
    DrawShape(pDC, CRect(last, CPoint(x, y)));
    m_ptTrack = CPoint(x, y);
    return TRUE;
}

BOOL CRectDrawingComp::EndCreate(CDC* pDC)
{
    AddPoint(m_ptTrack.x, m_ptTrack.y);
    RecalcBounds();
    Draw(pDC);
    return TRUE;
}

BOOL CRectDrawingComp::BeginMove(CDC* pDC, int x, int y)
{
    return BeginDrag(pDC, x, y, 0);
}

BOOL CRectDrawingComp::TrackMove(CDC* pDC, int x, int y)
{
    return TrackDrag(pDC, x, y, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CRectDrawingComp::EndMove(CDC* pDC)
{
    CDrawingComp::EndMove(pDC);
    return FinishDrag(pDC, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CRectDrawingComp::BeginResize(CDC* pDC, int x, int y, int nHandle)
{
    return BeginDrag(pDC, x, y, nHandle);
}

BOOL CRectDrawingComp::TrackResize(CDC* pDC, int x, int y)
{
    return TrackDrag(pDC, x, y, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CRectDrawingComp::EndResize(CDC* pDC)
{
    SetPoints(ReshapeCorners(m_ptOffset.x, m_ptOffset.y));
    RecalcBounds();
    return FinishDrag(pDC, TRUE, [this, pDC](int dx, int dy) { DrawOutline(pDC, dx, dy); });
}

BOOL CRectDrawingComp::DrawOutline(CDC* pDC, int dx, int dy)
{
    if (GetPointCount() < 2)
        return FALSE;
    const std::vector<POINT> corners = ReshapeCorners(dx, dy);
    DrawShape(pDC, RectBetween(corners[0], corners[1]));
    return TRUE;
}

void CRectDrawingComp::DrawShape(CDC*, const CRect&) {}

void CRectangle::DrawShape(CDC* pDC, const CRect& rect)
{
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

void CEllipse::DrawShape(CDC* pDC, const CRect& rect)
{
    pDC->Ellipse(rect.left, rect.top, rect.right, rect.bottom);
}

void CRoundRectangle::DrawShape(CDC* pDC, const CRect& rect)
{
    const auto quarterWidth = static_cast<SHORT>(rect.Width() / 4);
    const auto quarterHeight = static_cast<SHORT>(rect.Height() / 4);
    const int corner = std::max(quarterWidth, quarterHeight);
    pDC->RoundRect(rect.left, rect.top, rect.right, rect.bottom, corner, corner);
}
