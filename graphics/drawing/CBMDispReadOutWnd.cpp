#include "graphics/drawing/CBMDispReadOutWnd.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

CBMDispReadOutWnd::CBMDispReadOutWnd() : CBMDispGaugeWnd("readout.bmp", 152, 66, 1)
{
}

BOOL CBMDispReadOutWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                    CDrawingComp* pOwner, UINT nID)
{
    if (!CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, nID, 13, FALSE))
        return FALSE;
    SetValue(0, lpszText);
    return TRUE;
}

COLORREF CBMDispReadOutWnd::StateColor(int nState, int nGreen, int nRed)
{
    if (nState < 0)
        return kStateGrey;
    if (nState <= nGreen)
        return kStateGreen;
    if (nState > nRed)
        return kStateRed;
    return kStateYellow;
}

void CBMDispReadOutWnd::DrawValueBox(CDC* pDC) const
{
    const CRect box(14, 22, 86, 40);
    if (GetOwner() != nullptr) {
        // Without registered settings (a tool run outside the program) the thresholds
        // keep their defaults.
        static const CAppProfile defaults;
        const CAppProfile& profile = HasSettingsServices() ? GetAppProfile() : defaults;
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        FillBox(pDC, box,
                StateColor(GetDisplayState(), profile.m_nBaseMapFailGreenInterrogate,
                           profile.m_nBaseMapFailRedInterrogate));
        pDC->SelectObject(pOldPen);
    }
    DrawValueText(pDC, box, RGB(255, 255, 255));
}

void CBMDispReadOutWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(12, 50, 123, 60), kLeftBottomFormat);
}

void CBMDispReadOutWnd::DrawDeviceName(CDC* pDC) const
{
    DrawDeviceNameIn(pDC, CRect(12, 4, 138, 14), kDeviceNameFormat);
}
