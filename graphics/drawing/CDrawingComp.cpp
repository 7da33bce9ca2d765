#include "graphics/drawing/CDrawingComp.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"

IMPLEMENT_SERIAL(CDrawingComp, CObject, VERSIONABLE_SCHEMA | 5)

CRect HandleSquare(const CRect&, int) { return CRect(); }

CDrawingComp::CDrawingComp() = default;
CDrawingComp::CDrawingComp(WORD wType, const LOGPEN& pen, int, int, int, int) : m_LogPen(pen), m_wType(wType) {}
CDrawingComp::~CDrawingComp() = default;
void CDrawingComp::Serialize(CArchive&) {}
void CDrawingComp::SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
void CDrawingComp::SetEditMode(BOOL bEditMode) { m_bEditMode = bEditMode; }
void CDrawingComp::SetUserData(int nValue) { m_nUserData = nValue; }
void CDrawingComp::ToggleVisible() {}
void CDrawingComp::SetViewSize(int, int) {}
BOOL CDrawingComp::Draw(CDC*) { return TRUE; }
BOOL CDrawingComp::TrackCreate(CDC*, int, int) { return TRUE; }
BOOL CDrawingComp::EndCreate(CDC*) { return TRUE; }
BOOL CDrawingComp::ToggleSelect(CDC*) { return FALSE; }
BOOL CDrawingComp::BeginMove(CDC*, int, int) { return TRUE; }
BOOL CDrawingComp::TrackMove(CDC*, int, int) { return FALSE; }
BOOL CDrawingComp::EndMove(CDC*) { return TRUE; }
BOOL CDrawingComp::Refresh(CDC*) { return TRUE; }
BOOL CDrawingComp::BeginResize(CDC*, int, int, int) { return TRUE; }
BOOL CDrawingComp::TrackResize(CDC*, int, int) { return FALSE; }
BOOL CDrawingComp::EndResize(CDC*) { return FALSE; }
void CDrawingComp::DrawHandles(CDC*, BOOL) {}
BOOL CDrawingComp::SetPen(const LOGPEN&) { return TRUE; }
BOOL CDrawingComp::SetBrush(const LOGBRUSH&) { return TRUE; }
BOOL CDrawingComp::SetFont(const CFontStruct&) { return TRUE; }
BOOL CDrawingComp::Reserved26(int) { return TRUE; }
BOOL CDrawingComp::SetZOrder(int) { return TRUE; }
BOOL CDrawingComp::Reserved28() { return TRUE; }
BOOL CDrawingComp::CopyFrom(const CDrawingComp*) { return TRUE; }
void CDrawingComp::RecalcBounds() {}
BOOL CDrawingComp::CreateCompPen(CPen& pen, const CDC*) const { return pen.CreatePenIndirect(&m_LogPen); }
BOOL CDrawingComp::Mirror(int) { return TRUE; }
BOOL CDrawingComp::Rotate(int) { return TRUE; }
BOOL CDrawingComp::ToggleTransparent() { return TRUE; }
WORD CDrawingComp::TypeFromCommandId(WORD wStored, BOOL* pbKnown)
{
    if (pbKnown != nullptr)
        *pbKnown = FALSE;
    return wStored;
}
COLORREF CDrawingComp::DeviceColor(COLORREF color, const CDC*) { return color; }
std::vector<CRect> CDrawingComp::HandleSquares() const { return {}; }
void CDrawingComp::InvertHandleSquares(CDC*, BOOL) const {}
std::vector<CPoint> CDrawingComp::PixelPoints() const { return {}; }
std::vector<CPoint> CDrawingComp::ReshapeCorners(int, int) const { return {}; }
std::vector<CPoint> CDrawingComp::ReshapePointList(int, int) const { return {}; }
void CDrawingComp::SetPoints(const std::vector<CPoint>&) {}
