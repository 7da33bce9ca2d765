#include "graphics/drawing/COpenDrawingComp.h"

#include "platform/ui/CDC.h"

BOOL COpenDrawingComp::Draw(CDC*) { return FALSE; }
BOOL COpenDrawingComp::TrackCreate(CDC*, int, int) { return TRUE; }
BOOL COpenDrawingComp::ToggleSelect(CDC*) { return FALSE; }
BOOL COpenDrawingComp::BeginMove(CDC*, int, int) { return TRUE; }
BOOL COpenDrawingComp::TrackMove(CDC*, int, int) { return FALSE; }
BOOL COpenDrawingComp::EndMove(CDC*) { return TRUE; }
BOOL COpenDrawingComp::BeginResize(CDC*, int, int, int) { return TRUE; }
BOOL COpenDrawingComp::TrackResize(CDC*, int, int) { return FALSE; }
BOOL COpenDrawingComp::EndResize(CDC*) { return FALSE; }
void COpenDrawingComp::DrawHandles(CDC*, BOOL) {}
BOOL COpenDrawingComp::DrawOutline(CDC*, int, int) { return FALSE; }
std::vector<CRect> COpenDrawingComp::HandleSquares() const { return {}; }
BOOL CLine::EndCreate(CDC*) { return TRUE; }
BOOL CPolyLine::EndCreate(CDC*) { return TRUE; }
