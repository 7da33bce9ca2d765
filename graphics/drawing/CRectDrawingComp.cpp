#include "graphics/drawing/CRectDrawingComp.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"

IMPLEMENT_SERIAL(CRectDrawingComp, CCloseDrawingComp, 1)
IMPLEMENT_SERIAL(CRoundRectangle, CRectDrawingComp, 1)

BOOL CRectDrawingComp::Draw(CDC*) { return FALSE; }
BOOL CRectDrawingComp::TrackCreate(CDC*, int, int) { return TRUE; }
BOOL CRectDrawingComp::EndCreate(CDC*) { return TRUE; }
BOOL CRectDrawingComp::BeginMove(CDC*, int, int) { return TRUE; }
BOOL CRectDrawingComp::TrackMove(CDC*, int, int) { return FALSE; }
BOOL CRectDrawingComp::EndMove(CDC*) { return TRUE; }
BOOL CRectDrawingComp::BeginResize(CDC*, int, int, int) { return TRUE; }
BOOL CRectDrawingComp::TrackResize(CDC*, int, int) { return FALSE; }
BOOL CRectDrawingComp::EndResize(CDC*) { return FALSE; }
BOOL CRectDrawingComp::DrawOutline(CDC*, int, int) { return FALSE; }
void CRectDrawingComp::DrawShape(CDC*, const CRect&) {}
void CRectangle::DrawShape(CDC*, const CRect&) {}
void CEllipse::DrawShape(CDC*, const CRect&) {}
void CRoundRectangle::DrawShape(CDC*, const CRect&) {}
