#include "graphics/drawing/CComponentObj.h"

#include "graphics/drawing/CMetaWnd.h"
#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"

IMPLEMENT_SERIAL(CComponentObj, CRoundRectangle, 1)

CComponentObj::CComponentObj() = default;

CComponentObj::CComponentObj(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                             CWnd* pParent, int nWndId, const CCompObjProp& prop, BOOL bEditMode)
    : CRoundRectangle(wType, pen, brush, x, y, cx, cy), m_pParent(pParent), m_rcWnd(x, y, x, y), m_nWndId(nWndId),
      m_prop(prop)
{
    m_bEditMode = bEditMode;
}

CComponentObj::~CComponentObj()
{
    if (m_pWnd != nullptr && m_pWnd->m_hWnd != nullptr)
        m_pWnd->DestroyWindow();
}

void CComponentObj::Serialize(CArchive& ar)
{
    CRoundRectangle::Serialize(ar);
    if (ar.IsStoring()) {
        ar << Version;
        ar.Write(&m_rcWnd, sizeof(RECT));
        ar << static_cast<LONG>(m_nWndId);
        m_prop.Serialize(ar);
        return;
    }
    LONG lVersion = 0;
    ar >> lVersion;
    RECT rect{};
    if (ar.Read(&rect, sizeof rect) != sizeof rect)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    m_rcWnd = rect;
    LONG lWndId = 0;
    ar >> lWndId;
    m_nWndId = lWndId;
    if (lVersion > 1)
        m_prop.Serialize(ar);
    else
        m_prop.ReadVersion1(ar);
}

void CComponentObj::SetVisible(BOOL bVisible)
{
    if (m_pWnd != nullptr)
        m_pWnd->m_bVisible = bVisible;
    CRoundRectangle::SetVisible(bVisible);
}

void CComponentObj::SetEditMode(BOOL bEditMode)
{
    m_bEditMode = bEditMode;
    if (m_pWnd != nullptr)
        m_pWnd->m_bEditMode = bEditMode;
}

void CComponentObj::ToggleVisible()
{
    SetVisible(m_bVisible ? FALSE : TRUE);
}

void CComponentObj::SetViewSize(int cx, int cy)
{
    CRoundRectangle::SetViewSize(cx, cy);
    m_rcWnd = m_rcBounds;
    if (m_pWnd != nullptr)
        m_pWnd->ResizeComp(m_rcWnd);
}

BOOL CComponentObj::EndCreate(CDC*)
{
    m_Points.AddPoint(m_ptTrack.x, m_ptTrack.y);
    RecalcBounds();
    m_rcWnd = m_rcBounds;
    const CSize extent = m_Points.GetExtent();
    const CCompObjProp prop = m_prop;
    return CreatePictureWnd(m_rcWnd, extent.cx, extent.cy, m_pParent, m_nWndId, prop);
}

void CComponentObj::FollowBounds(CDC* pDC, BOOL bResize)
{
    m_rcWnd = m_rcBounds;
    if (m_pWnd != nullptr) {
        if (bResize)
            m_pWnd->ResizeComp(m_rcWnd);
        else
            m_pWnd->MoveComp(m_rcWnd);
    }
    if (pDC == nullptr)
        return;
    CGdiObject* pOldPen = pDC->SelectStockObject(WHITE_PEN);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const int nOldRop = pDC->SetROP2(R2_XORPEN);
    DrawOutline(pDC, 0, 0);
    pDC->SetROP2(nOldRop);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

BOOL CComponentObj::EndMove(CDC* pDC)
{
    CRoundRectangle::EndMove(pDC);
    FollowBounds(pDC, FALSE);
    return TRUE;
}

BOOL CComponentObj::EndResize(CDC* pDC)
{
    CRoundRectangle::EndResize(pDC);
    FollowBounds(pDC, TRUE);
    return TRUE;
}

void CComponentObj::DrawShape(CDC* pDC, const CRect& rect)
{
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CComponentObj::CopyCompFrom(const CComponentObj* pOther)
{
    if (pOther == nullptr)
        return FALSE;
    CopyFrom(pOther);
    m_pParent = pOther->m_pParent;
    m_bEditMode = pOther->m_bEditMode;
    m_rcWnd = pOther->m_rcWnd;
    m_nWndId = pOther->m_nWndId;
    m_prop.CopyFrom(pOther->m_prop);
    return TRUE;
}

BOOL CComponentObj::CreatePictureWnd(const CRect& rect, int cx, int cy, CWnd* pParent, int nWndId,
                                     const CCompObjProp& prop)
{
    m_pWnd = std::make_unique<CMetaWnd>();
    // A window that cannot be made stays as an object without a window
    // and goes with the component.
    if (!m_pWnd->CreateMetaWnd(rect, pParent, static_cast<UINT>(nWndId)))
        return FALSE;
    m_pWnd->m_bVisible = m_bVisible;
    m_pWnd->m_bEditMode = m_bEditMode;
    m_pWnd->m_prop.m_prop.CopyFrom(prop);
    m_pWnd->BuildContextMenu();
    m_Points.SetExtent(cx, cy);
    m_rcWnd = rect;
    m_nWndId = nWndId;
    m_prop.CopyFrom(prop);
    return TRUE;
}

BOOL CComponentObj::CreateWnd(CWnd* pParent)
{
    m_pParent = pParent;
    const CSize extent = m_Points.GetExtent();
    const CCompObjProp prop = m_prop;
    const BOOL bCreated = CreatePictureWnd(m_rcWnd, extent.cx, extent.cy, pParent, m_nWndId, prop);
    SetVisible(m_bVisible);
    return bCreated;
}

void CComponentObj::SetCompWndId(int nWndId)
{
    m_nWndId = nWndId;
    if (m_pWnd != nullptr)
        m_pWnd->m_nID = static_cast<UINT>(nWndId);
}

int CComponentObj::GetCompWndId() const
{
    return m_pWnd != nullptr ? m_nWndId : -1;
}

CCompObjProp* CComponentObj::GetCompObjProp()
{
    return m_pWnd != nullptr ? &m_prop : nullptr;
}

void CComponentObj::SetCompObjProp(const CCompObjProp& prop)
{
    m_prop.CopyFrom(prop);
    if (m_pWnd != nullptr)
        m_pWnd->m_prop.m_prop.CopyFrom(prop);
}

void CComponentObj::CopyPictureFrom(const CComponentObj* pOther)
{
    if (m_pWnd != nullptr && pOther != nullptr && pOther->m_pWnd != nullptr)
        m_pWnd->SetProp(*pOther->m_pWnd);
}

void CComponentObj::SetWndState(int nState)
{
    if (m_pWnd != nullptr)
        m_pWnd->SetState(nState);
}
