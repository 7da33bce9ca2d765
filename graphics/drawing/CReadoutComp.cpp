#include "graphics/drawing/CReadoutComp.h"

#include "graphics/drawing/CReadoutWnd.h"
#include "platform/afx/CArchive.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "settings/CColorProp.h"

IMPLEMENT_SERIAL(CReadoutComp, CTextObj, VERSIONABLE_SCHEMA | 2)

CReadoutComp::CReadoutComp(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x,
                           int y, int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName,
                           CWnd* pParent, int nWndId, BOOL bEditMode)
    : CTextObj(wType, font, pen, brush, x, y, cx, cy, lpszText, pParent, nWndId, bEditMode),
      m_strParmName(lpszParmName), m_strDeviceName(lpszDeviceName)
{
}

void CReadoutComp::Serialize(CArchive& ar)
{
    CTextObj::Serialize(ar);
    SerializeNames(ar);
}

void CReadoutComp::SerializeNames(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_strParmName << m_strDeviceName;
        return;
    }
    WORD wVersion = 0;
    ar >> wVersion >> m_strParmName;
    m_strDeviceName.Empty();
    if (wVersion >= 2)
        ar >> m_strDeviceName;
}

BOOL CReadoutComp::CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                                 int nWndId)
{
    CReadoutWnd* pWnd = KeepWnd(std::make_unique<CReadoutWnd>());
    if (!pWnd->CreateReadout(font, m_strText, rect, pParent, static_cast<UINT>(nWndId)))
        return FALSE;
    AttachWnd(rect, cx, cy, nWndId);
    pWnd->SetFrameWidth(m_LogPen.lopnWidth.x);
    pWnd->SetParmName(m_strParmName);
    pWnd->SetDeviceName(m_strDeviceName);
    pWnd->SetDisplayState(-1);
    return TRUE;
}

BOOL CReadoutComp::CopyCompFrom(const CReadoutComp* pOther)
{
    if (!CopyTextFrom(pOther))
        return FALSE;
    m_strParmName = pOther->m_strParmName;
    m_strDeviceName = pOther->m_strDeviceName;
    return TRUE;
}

BOOL CReadoutComp::Refresh(CDC*)
{
    if (!HasLiveWnd() || m_pWnd->GetParent() == nullptr)
        return FALSE;
    m_pWnd->GetParent()->SendMessage(WM_COMPWND_REFRESH, 0, reinterpret_cast<LPARAM>(m_pWnd.get()));
    return TRUE;
}

BOOL CReadoutComp::SetPen(const LOGPEN& pen)
{
    if (m_pWnd == nullptr)
        return FALSE;
    CTextObj::SetPen(pen);
    if (auto* pReadout = dynamic_cast<CReadoutWnd*>(m_pWnd.get())) {
        pReadout->SetFrameWidth(pen.lopnWidth.x);
        if (HasLiveWnd())
            pReadout->Invalidate();
    }
    return TRUE;
}

void CReadoutComp::DrawShape(CDC* pDC, const CRect& rect)
{
    if (m_pWnd != nullptr)
        CTextObj::DrawShape(pDC, rect);
}

void CReadoutComp::SetValueText(int nIndex, LPCTSTR lpszText)
{
    if (m_pWnd != nullptr)
        m_pWnd->SetValueText(nIndex, lpszText);
}

void CReadoutComp::SetValueAndState(int nIndex, LPCTSTR lpszText, int nState)
{
    if (m_pWnd == nullptr)
        return;
    m_pWnd->SetValueText(nIndex, lpszText);
    m_pWnd->SetDisplayState(nState);
}

void CReadoutComp::SetDisplayState(int nState)
{
    if (m_pWnd == nullptr)
        return;
    m_pWnd->SetDisplayState(nState);
    if (HasLiveWnd())
        m_pWnd->Invalidate();
}

void CReadoutComp::SetColors(const CColorProp& colors)
{
    if (m_pWnd == nullptr)
        return;
    m_pWnd->SetTextColor(colors.m_crText);
    SetBrushColor(colors);
    if (HasLiveWnd())
        m_pWnd->Invalidate();
}

void CReadoutComp::SetBrushColor(const CColorProp& colors)
{
    LOGBRUSH brush = m_LogBrush;
    brush.lbColor = colors.m_crBack;
    SetBrush(brush);
}
