#include "graphics/drawing/CBMDispGaugeWnd.h"

#include <cstdlib>

CBMDispGaugeWnd::CBMDispGaugeWnd(LPCTSTR lpszBitmapFile, int cxFixed, int cyFixed, int nValues)
    : m_strBitmapFile(lpszBitmapFile), m_cxFixed(cxFixed), m_cyFixed(cyFixed),
      m_values(static_cast<size_t>(nValues), 0.0)
{
    m_nCursorID = 171;
}

CBMDispGaugeWnd::~CBMDispGaugeWnd() = default;

BOOL CBMDispGaugeWnd::CreateGaugeWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    if (pOwner == nullptr)
        return FALSE;
    m_pOwner = pOwner;
    if (!CreateComp(WS_EX_LEFT, WS_CHILD | WS_VISIBLE, font, lpszText, rect, pParent, nID))
        return FALSE;
    m_scale.dHigh = dMax;
    m_scale.dLow = dMin;
    if (!m_values.empty())
        m_values[0] = std::atof(lpszText != nullptr ? lpszText : "");
    return TRUE;
}

double CBMDispGaugeWnd::GetValue(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetValueCount())
        return 0.0;
    return m_values[static_cast<size_t>(nIndex)];
}

void CBMDispGaugeWnd::SetValueText(int nIndex, LPCTSTR lpszText)
{
    SetCompText(lpszText);
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    if (nIndex >= 0 && nIndex < GetValueCount())
        m_values[static_cast<size_t>(nIndex)] = std::atof(lpszText != nullptr ? lpszText : "");
    pParent->PostMessage(WM_COMPWND_VALUECHANGED, 0, reinterpret_cast<LPARAM>(this));
}
