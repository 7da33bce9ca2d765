// The group's operations on data components (type codes 8 and 19).
#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CDrawingComp.h"

BOOL CDrawingObj::AddComponentObj(WORD, const LOGPEN&, const LOGBRUSH&, int, int, int, int, CWnd*, int,
                                  const CCompObjProp&)
{
    return FALSE;
}
int CDrawingObj::SetDataCompState(int) { return GetCompCount(); }
int CDrawingObj::SetCompWndIdAll(int) { return GetCompCount(); }
CCompObjProp* CDrawingObj::GetCompObjProp() const { return nullptr; }
void CDrawingObj::SetCompObjProp(const CCompObjProp&) {}
int CDrawingObj::GetCompWndId() const { return -1; }
BOOL CDrawingObj::CreateCompWindows(CWnd*) { return TRUE; }
void CDrawingObj::CopyFrom(const CDrawingObj&) {}
