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
BOOL CCloseDrawingComp::ToggleSelect(CDC*) { return FALSE; }
void CCloseDrawingComp::DrawHandles(CDC*, BOOL) {}
BOOL CCloseDrawingComp::CreateCompBrush(CBrush& brush, const CDC*) const
{
    return brush.CreateBrushIndirect(&m_LogBrush);
}

BOOL CPolygon::Draw(CDC*) { return FALSE; }
BOOL CPolygon::TrackCreate(CDC*, int, int) { return TRUE; }
BOOL CPolygon::EndCreate(CDC*) { return TRUE; }
BOOL CPolygon::BeginMove(CDC*, int, int) { return TRUE; }
BOOL CPolygon::TrackMove(CDC*, int, int) { return FALSE; }
BOOL CPolygon::EndMove(CDC*) { return TRUE; }
BOOL CPolygon::BeginResize(CDC*, int, int, int) { return TRUE; }
BOOL CPolygon::TrackResize(CDC*, int, int) { return FALSE; }
BOOL CPolygon::EndResize(CDC*) { return FALSE; }
BOOL CPolygon::DrawOutline(CDC*, int, int) { return FALSE; }
