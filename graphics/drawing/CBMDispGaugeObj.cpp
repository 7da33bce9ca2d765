#include "graphics/drawing/CBMDispGaugeObj.h"

#include "graphics/drawing/CBMDispGaugeWnd.h"

BOOL CBMDispGaugeObj::CopyCompFrom(const CReadoutComp* pOther)
{
    if (!CopyTextFrom(pOther))
        return FALSE;
    m_strParmName = pOther->GetParmName();
    return TRUE;
}

BOOL CBMDispGaugeObj::SetPen(const LOGPEN& pen)
{
    if (m_pWnd == nullptr)
        return FALSE;
    CTextObj::SetPen(pen);
    if (HasLiveWnd())
        m_pWnd->Invalidate();
    return TRUE;
}

void CBMDispGaugeObj::DrawShape(CDC*, const CRect&) {}

CBMDispGaugeWnd* CBMDispGaugeObj::GetGaugeWnd() const
{
    return static_cast<CBMDispGaugeWnd*>(m_pWnd.get());
}

BOOL CBMDispGaugeObj::AttachGaugeWnd(std::unique_ptr<CBMDispGaugeWnd> pWnd, const CRect& rect, int cx, int cy,
                                     int nWndId)
{
    if (pWnd == nullptr)
        return FALSE;
    CBMDispGaugeWnd* pGauge = KeepWnd(std::move(pWnd));
    AttachWnd(rect, cx, cy, nWndId);
    pGauge->SetParmName(m_strParmName);
    pGauge->SetDeviceName(m_strDeviceName);
    return TRUE;
}
