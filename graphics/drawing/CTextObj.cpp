#include "graphics/drawing/CTextObj.h"

#include "graphics/drawing/CCompBaseWnd.h"
#include "graphics/drawing/CTextWnd.h"
#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"

#include <QWidget>

IMPLEMENT_SERIAL(CTextObj, CRectDrawingComp, VERSIONABLE_SCHEMA | 3)

CTextObj::CTextObj() = default;

CTextObj::CTextObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                   int cx, int cy, LPCTSTR lpszText, CWnd* pParent, int nWndId, BOOL bEditMode)
    : CRectDrawingComp(wType, pen, brush, x, y, cx, cy), m_pParent(pParent), m_rcWnd(x, y, x, y),
      m_nWndId(nWndId), m_strText(lpszText)
{
    m_Font = font;
    m_bEditMode = bEditMode;
}

CTextObj::~CTextObj()
{
    if (m_pWnd != nullptr)
        m_pWnd->DestroyWindow();
}

BOOL CTextObj::HasLiveWnd() const
{
    return m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr;
}

void CTextObj::Serialize(CArchive& ar)
{
    CRectDrawingComp::Serialize(ar);
    if (ar.IsStoring()) {
        // The page is saved with the text its window shows.
        if (m_pWnd != nullptr)
            m_strText = m_pWnd->GetCompText();
        ar << Version;
        ar << static_cast<LONG>(m_rcWnd.left) << static_cast<LONG>(m_rcWnd.top)
           << static_cast<LONG>(m_rcWnd.right) << static_cast<LONG>(m_rcWnd.bottom);
        ar << static_cast<WORD>(m_nWndId);
        ar << m_strText;
        return;
    }
    WORD wVersion = 0;
    ar >> wVersion;
    LONG l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    m_rcWnd = CRect(l, t, r, b);
    WORD wId = 0;
    ar >> wId;
    m_nWndId = wId;
    ar >> m_strText;
    if (wVersion < 3)
        m_Font.Serialize(ar);
}

void CTextObj::SetVisible(BOOL bVisible)
{
    if (m_pWnd == nullptr)
        return;
    m_pWnd->m_bShow = bVisible;
    if (HasLiveWnd())
        m_pWnd->Invalidate();
}

void CTextObj::ToggleVisible()
{
    // The component's own flag flips with the window's, so that a second
    // toggle brings both back and the page archives what is shown.
    if (m_pWnd == nullptr)
        return;
    m_bVisible = m_bVisible ? FALSE : TRUE;
    SetVisible(m_bVisible);
}

void CTextObj::SetEditMode(BOOL bEditMode)
{
    if (m_pWnd == nullptr)
        return;
    m_bEditMode = bEditMode;
    m_pWnd->m_bEditMode = bEditMode;
}

void CTextObj::SetUserData(int nValue)
{
    if (m_pWnd == nullptr)
        return;
    m_nUserData = nValue;
    m_pWnd->m_lUserData = nValue;
}

void CTextObj::SetViewSize(int cx, int cy)
{
    if (m_pWnd == nullptr)
        return;
    CRectDrawingComp::SetViewSize(cx, cy);
    FollowBounds(TRUE);
}

BOOL CTextObj::EndCreate(CDC*)
{
    AddPoint(m_ptTrack.x, m_ptTrack.y);
    RecalcBounds();
    m_rcWnd = m_rcBounds;
    const CSize extent = m_Points.GetExtent();
    return CreateCompWnd(m_Font, m_rcWnd, extent.cx, extent.cy, m_pParent, m_nWndId);
}

BOOL CTextObj::EndMove(CDC* pDC)
{
    if (m_pWnd == nullptr)
        return FALSE;
    CRectDrawingComp::EndMove(pDC);
    FollowBounds(FALSE);
    EraseDragOutline(pDC);
    return TRUE;
}

BOOL CTextObj::EndResize(CDC* pDC)
{
    if (m_pWnd == nullptr)
        return FALSE;
    CRectDrawingComp::EndResize(pDC);
    FollowBounds(TRUE);
    EraseDragOutline(pDC);
    return TRUE;
}

BOOL CTextObj::SetFont(const CFontStruct& font)
{
    if (m_pWnd == nullptr || !CRectDrawingComp::SetFont(font))
        return FALSE;
    return m_pWnd->SetFont(font);
}

BOOL CTextObj::SetZOrder(int nValue)
{
    if (!HasLiveWnd())
        return FALSE;
    QWidget* widget = m_pWnd->GetSafeHwnd();
    widget->show();
    if (nValue == 5)
        widget->lower();
    else
        widget->raise();
    return TRUE;
}

void CTextObj::DrawShape(CDC* pDC, const CRect& rect)
{
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CTextObj::CreateWnd(CWnd* pParent)
{
    m_pParent = pParent;
    const CSize extent = m_Points.GetExtent();
    const BOOL bCreated = CreateCompWnd(m_Font, m_rcWnd, extent.cx, extent.cy, pParent, m_nWndId);
    SetVisible(m_bVisible);
    return bCreated;
}

BOOL CTextObj::CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                             int nWndId)
{
    CTextWnd* pWnd = KeepWnd(std::make_unique<CTextWnd>());
    if (!pWnd->CreateTextWnd(font, m_strText, rect, pParent, static_cast<UINT>(nWndId)))
        return FALSE;
    AttachWnd(rect, cx, cy, nWndId);
    return TRUE;
}

BOOL CTextObj::CopyTextFrom(const CTextObj* pOther)
{
    if (pOther == nullptr || !CopyFrom(pOther))
        return FALSE;
    m_pParent = pOther->m_pParent;
    m_rcWnd = pOther->m_rcWnd;
    m_nWndId = pOther->m_nWndId;
    m_bEditMode = pOther->m_bEditMode;
    m_nUserData = pOther->m_nUserData;
    m_strText = pOther->m_strText;
    return TRUE;
}

void CTextObj::AttachWnd(const CRect& rect, int cx, int cy, int nWndId)
{
    if (m_pWnd == nullptr)
        return;
    m_pWnd->m_bShow = m_bVisible;
    m_pWnd->m_bEditMode = m_bEditMode;
    m_pWnd->m_lUserData = 0;
    m_Points.SetExtent(cx, cy);
    m_rcWnd = rect;
    m_nWndId = nWndId;
}

void CTextObj::FollowBounds(BOOL bResize)
{
    m_rcWnd = m_rcBounds;
    if (bResize)
        m_pWnd->ResizeComp(m_rcWnd);
    else
        m_pWnd->MoveComp(m_rcWnd);
}

void CTextObj::EraseDragOutline(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    const CXorFeedback feedback(pDC, TRUE);
    DrawOutline(pDC, 0, 0);
}
