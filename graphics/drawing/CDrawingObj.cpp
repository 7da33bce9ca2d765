#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CBMDispCompObj.h"
#include "graphics/drawing/COpenDrawingComp.h"
#include "graphics/drawing/CReadoutComp.h"
#include "graphics/drawing/CRectDrawingComp.h"
#include "graphics/drawing/CTextObj.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/ui/CDC.h"
#include "settings/CColorProp.h"

#include <new>

IMPLEMENT_SERIAL(CDrawingObj, CObject, 1)

namespace {

// The read-out and gauge classes whose windows CreateWindows makes, in the
// order it asks for them.
CRuntimeClass* const WindowedDisplayClasses[] = {
    RUNTIME_CLASS(CReadoutComp),      RUNTIME_CLASS(CBMDispCompObj),     RUNTIME_CLASS(CBMDispLedBarObj),
    RUNTIME_CLASS(CBMDispLevelIndObj), RUNTIME_CLASS(CBMDispFuelGagObj), RUNTIME_CLASS(CBMDispHalfGagObj),
    RUNTIME_CLASS(CBMDispWindGagObj),  RUNTIME_CLASS(CBMDispReadOutObj),
};

BOOL IsWindowedDisplay(const CDrawingComp& comp)
{
    for (CRuntimeClass* pClass : WindowedDisplayClasses)
        if (comp.IsKindOf(pClass))
            return TRUE;
    return FALSE;
}

// A text-based component's window in the parent, then edit mode on and
// the user value cleared, as a page read from a file needs them.
BOOL CreateTextWindow(CTextObj& text, CWnd* pParent)
{
    if (!text.CreateWnd(pParent))
        return FALSE;
    text.SetEditMode(TRUE);
    text.SetUserData(0);
    return TRUE;
}

} // namespace

std::unique_ptr<CDrawingComp> CDrawingObj::CreateForReading(WORD wType)
{
    switch (wType) {
    case DC_LINE: return std::make_unique<CLine>();
    case DC_POLYLINE:
    case DC_FREEHAND: return std::make_unique<CPolyLine>();
    case DC_RECTANGLE: return std::make_unique<CRectangle>();
    case DC_ROUNDRECT: return std::make_unique<CRoundRectangle>();
    case DC_ELLIPSE: return std::make_unique<CEllipse>();
    case DC_POLYGON: return std::make_unique<CPolygon>();
    case DC_DATACOMP:
    case DC_WEBLINK: return CreateDataCompForReading();
    case DC_TEXT: return std::make_unique<CTextObj>();
    case DC_READOUT: return std::make_unique<CReadoutComp>();
    case DC_THERMOMETER: return std::make_unique<CBMDispCompObj>();
    case DC_PERCENTBAR: return std::make_unique<CBMDispLedBarObj>();
    case DC_TANK: return std::make_unique<CBMDispLevelIndObj>();
    case DC_FULLGAUGE: return std::make_unique<CBMDispFuelGagObj>();
    case DC_HALFGAUGE: return std::make_unique<CBMDispHalfGagObj>();
    case DC_WINDGAUGE: return std::make_unique<CBMDispWindGagObj>();
    case DC_DIGITALREADOUT: return std::make_unique<CBMDispReadOutObj>();
    default: return nullptr;
    }
}

CDrawingObj::CDrawingObj() = default;

CDrawingObj::~CDrawingObj() = default;

void CDrawingObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version;
        ar << static_cast<LONG>(m_rcGroup.left) << static_cast<LONG>(m_rcGroup.top)
           << static_cast<LONG>(m_rcGroup.right) << static_cast<LONG>(m_rcGroup.bottom);
        ar << static_cast<LONG>(m_Comps.size());
        for (const auto& pComp : m_Comps) {
            ar << pComp->GetTypeCode();
            pComp->Serialize(ar);
        }
        return;
    }
    LONG lVersion = 0;
    LONG l = 0, t = 0, r = 0, b = 0;
    LONG lCount = 0;
    ar >> lVersion >> l >> t >> r >> b >> lCount;
    if (lCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_rcGroup = CRect(l, t, r, b);
    m_Comps.clear();
    for (LONG i = 0; i < lCount; ++i) {
        WORD wType = 0;
        ar >> wType;
        std::unique_ptr<CDrawingComp> pComp = CreateForReading(wType);
        // Component archives carry no length: past an unknown code nothing
        // of the group can be found again.
        if (pComp == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        pComp->Serialize(ar);
        m_Comps.push_back(std::move(pComp));
    }
}

BOOL CDrawingObj::Append(std::unique_ptr<CDrawingComp> pComp)
{
    if (pComp == nullptr)
        return FALSE;
    m_Comps.push_back(std::move(pComp));
    return TRUE;
}

BOOL CDrawingObj::AddOpenComp(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy)
{
    switch (wType) {
    case DC_LINE: return Append(std::make_unique<CLine>(wType, pen, x, y, cx, cy));
    case DC_POLYLINE:
    case DC_FREEHAND: return Append(std::make_unique<CPolyLine>(wType, pen, x, y, cx, cy));
    default: return FALSE;
    }
}

BOOL CDrawingObj::AddCloseComp(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy)
{
    switch (wType) {
    case DC_RECTANGLE: return Append(std::make_unique<CRectangle>(wType, pen, brush, x, y, cx, cy));
    case DC_ROUNDRECT: return Append(std::make_unique<CRoundRectangle>(wType, pen, brush, x, y, cx, cy));
    case DC_ELLIPSE: return Append(std::make_unique<CEllipse>(wType, pen, brush, x, y, cx, cy));
    case DC_POLYGON: return Append(std::make_unique<CPolygon>(wType, pen, brush, x, y, cx, cy));
    default: return FALSE;
    }
}

BOOL CDrawingObj::AddTextObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x,
                             int y, int cx, int cy, LPCTSTR lpszText, CWnd* pParent, int nWndId)
{
    if (wType != DC_TEXT)
        return FALSE;
    return Append(std::make_unique<CTextObj>(wType, font, pen, brush, x, y, cx, cy, lpszText, pParent, nWndId, TRUE));
}

BOOL CDrawingObj::AddReadout(WORD wType, CParmObj* pParm, const CFontStruct& font, const LOGPEN& pen,
                             const LOGBRUSH& brush, int x, int y, int cx, int cy, LPCTSTR lpszText1,
                             LPCTSTR lpszText2, LPCTSTR lpszText3, CWnd* pParent, int nWndId)
{
    std::unique_ptr<CDrawingComp> pComp;
    if (wType == DC_READOUT)
        pComp = std::make_unique<CReadoutComp>(wType, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2,
                                               lpszText3, pParent, nWndId, TRUE);
    else if (wType == DC_DIGITALREADOUT)
        pComp = std::make_unique<CBMDispReadOutObj>(wType, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2,
                                                    lpszText3, pParent, nWndId, TRUE);
    if (!Append(std::move(pComp)))
        return FALSE;
    m_ParmRefs.push_back(pParm);
    return TRUE;
}

BOOL CDrawingObj::AddGauge(WORD wType, CParmObj* pParm, const CFontStruct& font, const LOGPEN& pen,
                           const LOGBRUSH& brush, int x, int y, int cx, int cy, LPCTSTR lpszText1, LPCTSTR lpszText2,
                           LPCTSTR lpszText3, CWnd* pParent, double dScaleMax, double dScaleMin, int nWndId)
{
    std::unique_ptr<CDrawingComp> pComp;
    auto make = [&](auto tag) {
        using Gauge = typename decltype(tag)::type;
        return std::make_unique<Gauge>(wType, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2, lpszText3,
                                       pParent, dScaleMax, dScaleMin, nWndId, TRUE);
    };
    switch (wType) {
    case DC_THERMOMETER: pComp = make(std::type_identity<CBMDispCompObj>()); break;
    case DC_PERCENTBAR: pComp = make(std::type_identity<CBMDispLedBarObj>()); break;
    case DC_TANK: pComp = make(std::type_identity<CBMDispLevelIndObj>()); break;
    case DC_FULLGAUGE: pComp = make(std::type_identity<CBMDispFuelGagObj>()); break;
    case DC_HALFGAUGE: pComp = make(std::type_identity<CBMDispHalfGagObj>()); break;
    default: return FALSE;
    }
    Append(std::move(pComp));
    m_ParmRefs.push_back(pParm);
    return TRUE;
}

BOOL CDrawingObj::AddWindGauge(WORD wType, CParmObj* pParm1, CParmObj* pParm2, const CFontStruct& font,
                               const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                               LPCTSTR lpszText1, LPCTSTR lpszText2, LPCTSTR lpszText3, LPCTSTR lpszText4,
                               LPCTSTR lpszFurther, CWnd* pParent, int nWndId)
{
    if (wType != DC_WINDGAUGE)
        return FALSE;
    Append(std::make_unique<CBMDispWindGagObj>(wType, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2,
                                               lpszText3, pParent, lpszText4, lpszFurther, nWndId, TRUE));
    // The direction is value 1 of the gauge and the speed value 0; the
    // page binds them in the order listed here.
    m_ParmRefs.push_back(pParm2);
    m_ParmRefs.push_back(pParm1);
    return TRUE;
}

BOOL CDrawingObj::DrawAll(CDC* pDC)
{
    for (const auto& pComp : m_Comps)
        pComp->Draw(pDC);
    return TRUE;
}

BOOL CDrawingObj::ToggleSelectAt(CDC* pDC, int x, int y)
{
    if (!m_rcGroup.PtInRect(CPoint(x, y)))
        return FALSE;
    m_bSelected = m_bSelected ? FALSE : TRUE;
    for (const auto& pComp : m_Comps)
        pComp->ToggleSelect(pDC);
    return TRUE;
}

BOOL CDrawingObj::DeselectAll(CDC* pDC)
{
    m_bSelected = FALSE;
    for (const auto& pComp : m_Comps)
        pComp->ToggleSelect(pDC);
    return TRUE;
}

BOOL CDrawingObj::RefreshAll(CDC* pDC)
{
    for (const auto& pComp : m_Comps) {
        pComp->Refresh(pDC);
        pComp->DrawHandles(pDC, FALSE);
    }
    return TRUE;
}

BOOL CDrawingObj::BeginMoveAll(CDC* pDC, int x, int y)
{
    for (const auto& pComp : m_Comps)
        pComp->BeginMove(pDC, x, y);
    return TRUE;
}

BOOL CDrawingObj::TrackMoveAll(CDC* pDC, int x, int y)
{
    for (const auto& pComp : m_Comps)
        pComp->TrackMove(pDC, x, y);
    return TRUE;
}

BOOL CDrawingObj::EndMoveAll(CDC* pDC)
{
    for (const auto& pComp : m_Comps)
        pComp->EndMove(pDC);
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingObj::BeginResizeAll(CDC* pDC, int x, int y, int nHandle)
{
    for (const auto& pComp : m_Comps)
        pComp->BeginResize(pDC, x, y, nHandle);
    return TRUE;
}

BOOL CDrawingObj::TrackResizeAll(CDC* pDC, int x, int y)
{
    for (const auto& pComp : m_Comps)
        pComp->TrackResize(pDC, x, y);
    return TRUE;
}

BOOL CDrawingObj::EndResizeAll(CDC* pDC)
{
    for (const auto& pComp : m_Comps)
        pComp->EndResize(pDC);
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingObj::SetViewSizeAll(int cx, int cy)
{
    for (const auto& pComp : m_Comps)
        pComp->SetViewSize(cx, cy);
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingObj::RotateAll(int nDirection)
{
    for (const auto& pComp : m_Comps)
        pComp->Rotate(nDirection);
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingObj::MirrorAll(int nDirection)
{
    for (const auto& pComp : m_Comps)
        pComp->Mirror(nDirection);
    return TRUE;
}

BOOL CDrawingObj::SetPenAll(const LOGPEN& pen)
{
    for (const auto& pComp : m_Comps)
        pComp->SetPen(pen);
    return TRUE;
}

BOOL CDrawingObj::SetBrushAll(const LOGBRUSH& brush)
{
    for (const auto& pComp : m_Comps)
        pComp->SetBrush(brush);
    return TRUE;
}

BOOL CDrawingObj::SetFontAll(const CFontStruct& font)
{
    for (const auto& pComp : m_Comps)
        pComp->SetFont(font);
    return TRUE;
}

BOOL CDrawingObj::SetEditModeAll(BOOL bEditMode)
{
    for (const auto& pComp : m_Comps)
        pComp->SetEditMode(bEditMode);
    return TRUE;
}

BOOL CDrawingObj::SetTransparentAll(BOOL bTransparent)
{
    for (const auto& pComp : m_Comps)
        pComp->SetTransparent(bTransparent);
    return TRUE;
}

void CDrawingObj::RecalcBounds()
{
    m_rcGroup.SetRectEmpty();
    for (const auto& pComp : m_Comps)
        m_rcGroup.UnionRect(&m_rcGroup, &pComp->GetBounds());
}

int CDrawingObj::HitTestHandle(CDC*, int x, int y) const
{
    for (int nHandle = 1; nHandle <= 8; ++nHandle)
        if (HandleSquare(m_rcGroup, nHandle).PtInRect(CPoint(x, y)))
            return nHandle;
    return 0;
}

BOOL CDrawingObj::AddPointToLast(int x, int y)
{
    if (m_Comps.empty())
        return FALSE;
    try {
        m_Comps.back()->AddPoint(x, y);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDrawingObj::TrackCreateLast(CDC* pDC, int x, int y)
{
    if (m_Comps.empty())
        return FALSE;
    return m_Comps.back()->TrackCreate(pDC, x, y);
}

BOOL CDrawingObj::EndCreateLast(CDC* pDC)
{
    if (m_Comps.empty() || !m_Comps.back()->EndCreate(pDC))
        return FALSE;
    m_rcGroup.UnionRect(&m_rcGroup, &m_Comps.back()->GetBounds());
    return TRUE;
}

BOOL CDrawingObj::CreateTextWindows(CWnd* pParent)
{
    for (const auto& pComp : m_Comps) {
        auto* pText = DYNAMIC_DOWNCAST(CTextObj, pComp.get());
        if (pText != nullptr && !CreateTextWindow(*pText, pParent))
            return FALSE;
    }
    return TRUE;
}

BOOL CDrawingObj::CreateWindows(CWnd* pParent)
{
    BOOL bResult = TRUE;
    for (const auto& pComp : m_Comps) {
        if (!IsWindowedDisplay(*pComp)) {
            bResult = FALSE;
            continue;
        }
        if (!CreateTextWindow(*static_cast<CTextObj*>(pComp.get()), pParent))
            return FALSE;
    }
    return bResult;
}

// The read-out of a group made by AddReadout; null for any other group,
// on which these operations do nothing.
static CReadoutComp* FirstReadout(const std::vector<std::unique_ptr<CDrawingComp>>& comps)
{
    return comps.empty() ? nullptr : DYNAMIC_DOWNCAST(CReadoutComp, comps.front().get());
}

void CDrawingObj::SetReadoutValueText(int nIndex, LPCTSTR lpszText)
{
    if (CReadoutComp* pReadout = FirstReadout(m_Comps))
        pReadout->SetValueText(nIndex, lpszText);
}

void CDrawingObj::SetReadoutValueAndState(int nIndex, LPCTSTR lpszText, int nState)
{
    if (CReadoutComp* pReadout = FirstReadout(m_Comps))
        pReadout->SetValueAndState(nIndex, lpszText, nState);
}

void CDrawingObj::SetReadoutState(int nState)
{
    if (CReadoutComp* pReadout = FirstReadout(m_Comps))
        pReadout->SetDisplayState(nState);
}

void CDrawingObj::SetReadoutColors(const CColorProp& colors)
{
    if (CReadoutComp* pReadout = FirstReadout(m_Comps))
        pReadout->SetColors(colors);
}

void CDrawingObj::SetReadoutBrushColor(const CColorProp& colors)
{
    if (CReadoutComp* pReadout = FirstReadout(m_Comps))
        pReadout->SetBrushColor(colors);
}
