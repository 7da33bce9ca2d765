#include "graphics/drawing/CTextObj.h"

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

void CTextObj::Serialize(CArchive& ar)
{
    CRectDrawingComp::Serialize(ar);
    if (ar.IsStoring()) {
        // The page is saved with the text its window shows.
        if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
            m_pWnd->GetWindowText(m_strText);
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
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
        m_pWnd->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
}

void CTextObj::ToggleVisible()
{
    m_bVisible = m_bVisible ? FALSE : TRUE;
    SetVisible(m_bVisible);
}

void CTextObj::SetEditMode(BOOL bEditMode)
{
    if (m_pWnd != nullptr)
        m_bEditMode = bEditMode;
}

void CTextObj::SetUserData(int nValue)
{
    if (m_pWnd != nullptr)
        m_nUserData = nValue;
}

void CTextObj::SetViewSize(int cx, int cy)
{
    if (m_pWnd == nullptr)
        return;
    CRectDrawingComp::SetViewSize(cx, cy);
    FollowBounds();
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
    return FollowBounds();
}

BOOL CTextObj::EndResize(CDC* pDC)
{
    if (m_pWnd == nullptr)
        return FALSE;
    CRectDrawingComp::EndResize(pDC);
    return FollowBounds();
}

BOOL CTextObj::SetFont(const CFontStruct& font)
{
    if (m_pWnd == nullptr)
        return FALSE;
    return CRectDrawingComp::SetFont(font);
}

BOOL CTextObj::SetZOrder(int nValue)
{
    if (m_pWnd == nullptr || m_pWnd->GetSafeHwnd() == nullptr)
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
    if (bCreated)
        SetVisible(m_bVisible);
    return bCreated;
}

BOOL CTextObj::CreateCompWnd(const CFontStruct&, const CRect& rect, int cx, int cy, CWnd* pParent, int nWndId)
{
    m_pWnd = std::make_unique<CWnd>();
    if (pParent == nullptr
        || !m_pWnd->Create(nullptr, m_strText, WS_CHILD | WS_VISIBLE, rect, pParent, static_cast<UINT>(nWndId)))
        return FALSE;
    AttachWnd(rect, cx, cy, nWndId);
    return TRUE;
}

BOOL CTextObj::CopyTextFrom(const CTextObj* pOther)
{
    if (!CopyFrom(pOther))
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
    m_pWnd->SetWindowText(m_strText);
    m_nUserData = 0;
    m_Points.SetExtent(cx, cy);
    m_rcWnd = rect;
    m_nWndId = nWndId;
}

BOOL CTextObj::FollowBounds()
{
    m_rcWnd = m_rcBounds;
    if (m_pWnd->GetSafeHwnd() != nullptr)
        m_pWnd->MoveWindow(&m_rcWnd);
    return TRUE;
}
