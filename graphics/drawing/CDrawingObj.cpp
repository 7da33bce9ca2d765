#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CDrawingComp.h"
#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"

IMPLEMENT_SERIAL(CDrawingObj, CObject, 1)

CDrawingObj::CDrawingObj() = default;
CDrawingObj::~CDrawingObj() = default;
void CDrawingObj::Serialize(CArchive&) {}
BOOL CDrawingObj::AddOpenComp(WORD, const LOGPEN&, int, int, int, int) { return FALSE; }
BOOL CDrawingObj::AddCloseComp(WORD, const LOGPEN&, const LOGBRUSH&, int, int, int, int) { return FALSE; }
BOOL CDrawingObj::AddComponentObj(WORD, const LOGPEN&, const LOGBRUSH&, int, int, int, int, CWnd*, int,
                                  const CCompObjProp&)
{
    return FALSE;
}
BOOL CDrawingObj::AddTextObj(WORD, const CFontStruct&, const LOGPEN&, const LOGBRUSH&, int, int, int, int, LPCTSTR,
                             CWnd*, int)
{
    return FALSE;
}
BOOL CDrawingObj::AddReadout(WORD, CParmObj*, const CFontStruct&, const LOGPEN&, const LOGBRUSH&, int, int, int, int,
                             LPCTSTR, LPCTSTR, LPCTSTR, CWnd*, int)
{
    return FALSE;
}
BOOL CDrawingObj::AddGauge(WORD, CParmObj*, const CFontStruct&, const LOGPEN&, const LOGBRUSH&, int, int, int, int,
                           LPCTSTR, LPCTSTR, LPCTSTR, CWnd*, double, double, int)
{
    return FALSE;
}
BOOL CDrawingObj::AddWindGauge(WORD, CParmObj*, CParmObj*, const CFontStruct&, const LOGPEN&, const LOGBRUSH&, int,
                               int, int, int, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, CWnd*, int)
{
    return FALSE;
}
BOOL CDrawingObj::DrawAll(CDC*) { return TRUE; }
BOOL CDrawingObj::ToggleSelectAt(CDC*, int, int) { return FALSE; }
BOOL CDrawingObj::DeselectAll(CDC*) { return TRUE; }
BOOL CDrawingObj::RefreshAll(CDC*) { return TRUE; }
BOOL CDrawingObj::BeginMoveAll(CDC*, int, int) { return TRUE; }
BOOL CDrawingObj::TrackMoveAll(CDC*, int, int) { return TRUE; }
BOOL CDrawingObj::EndMoveAll(CDC*) { return TRUE; }
BOOL CDrawingObj::BeginResizeAll(CDC*, int, int, int) { return TRUE; }
BOOL CDrawingObj::TrackResizeAll(CDC*, int, int) { return TRUE; }
BOOL CDrawingObj::EndResizeAll(CDC*) { return TRUE; }
BOOL CDrawingObj::SetViewSizeAll(int, int) { return TRUE; }
BOOL CDrawingObj::RotateAll(int) { return TRUE; }
BOOL CDrawingObj::MirrorAll(int) { return TRUE; }
BOOL CDrawingObj::SetPenAll(const LOGPEN&) { return TRUE; }
BOOL CDrawingObj::SetBrushAll(const LOGBRUSH&) { return TRUE; }
BOOL CDrawingObj::SetFontAll(const CFontStruct&) { return TRUE; }
BOOL CDrawingObj::SetEditModeAll(BOOL) { return TRUE; }
BOOL CDrawingObj::SetTransparentAll(BOOL) { return TRUE; }
void CDrawingObj::RecalcBounds() {}
int CDrawingObj::HitTestHandle(CDC*, int, int) const { return 0; }
BOOL CDrawingObj::AddPointToLast(int, int) { return FALSE; }
BOOL CDrawingObj::TrackCreateLast(CDC*, int, int) { return FALSE; }
BOOL CDrawingObj::EndCreateLast(CDC*) { return FALSE; }
BOOL CDrawingObj::ShowDataComps(BOOL) { return TRUE; }
BOOL CDrawingObj::ToggleVisibleDataComps() { return TRUE; }
BOOL CDrawingObj::IsDataCompVisible() const { return FALSE; }
BOOL CDrawingObj::ToggleTransparentDataComps() { return TRUE; }
int CDrawingObj::SetDataCompState(int) { return GetCompCount(); }
int CDrawingObj::SetCompWndIdAll(int) { return GetCompCount(); }
CCompObjProp* CDrawingObj::GetCompObjProp() const { return nullptr; }
void CDrawingObj::SetCompObjProp(const CCompObjProp&) {}
int CDrawingObj::GetCompWndId() const { return -1; }
BOOL CDrawingObj::CreateCompWindows(CWnd*) { return TRUE; }
BOOL CDrawingObj::CreateTextWindows(CWnd*) { return TRUE; }
BOOL CDrawingObj::CreateWindows(CWnd*) { return TRUE; }
void CDrawingObj::SetReadoutValueText(int, LPCTSTR) {}
void CDrawingObj::SetReadoutValueAndState(int, LPCTSTR, int) {}
void CDrawingObj::SetReadoutState(int) {}
void CDrawingObj::SetReadoutColors(const CColorProp&) {}
void CDrawingObj::SetReadoutBrushColor(const CColorProp&) {}
void CDrawingObj::CopyFrom(const CDrawingObj&) {}
BOOL CDrawingObj::Append(std::unique_ptr<CDrawingComp> pComp)
{
    m_Comps.push_back(std::move(pComp));
    return TRUE;
}
CDrawingComp* CDrawingObj::FirstDataComp() const { return nullptr; }
