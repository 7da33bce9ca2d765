#include "graphics/drawing/CReadoutComp.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/CWnd.h"
#include "settings/CColorProp.h"

IMPLEMENT_SERIAL(CReadoutComp, CTextObj, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CBMDispReadOutObj, CReadoutComp, VERSIONABLE_SCHEMA | 1)

namespace {

// The message a display component sends its page to be repainted.
constexpr UINT WM_COMP_REFRESH = WM_USER + 146;

} // namespace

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

void CBMDispReadOutObj::SerializeNames(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_strParmName << m_strDeviceName;
        return;
    }
    WORD wVersion = 0;
    ar >> wVersion >> m_strParmName >> m_strDeviceName;
}

BOOL CReadoutComp::Refresh(CDC*)
{
    if (m_pWnd == nullptr || m_pWnd->GetSafeHwnd() == nullptr || m_pWnd->GetParent() == nullptr)
        return FALSE;
    m_pWnd->GetParent()->SendMessage(WM_COMP_REFRESH, 0, reinterpret_cast<LPARAM>(m_pWnd.get()));
    return TRUE;
}

void CReadoutComp::SetValueText(int, LPCTSTR lpszText)
{
    m_strText = lpszText;
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
        m_pWnd->SetWindowText(lpszText);
}

void CReadoutComp::SetValueAndState(int nIndex, LPCTSTR lpszText, int nState)
{
    SetValueText(nIndex, lpszText);
    SetDisplayState(nState);
}

void CReadoutComp::SetDisplayState(int nState)
{
    if (m_pWnd != nullptr)
        m_nDisplayState = nState;
}

void CReadoutComp::SetColors(const CColorProp& colors)
{
    SetBrushColor(colors);
}

void CReadoutComp::SetBrushColor(const CColorProp& colors)
{
    m_LogBrush.lbColor = colors.m_crBack;
}
