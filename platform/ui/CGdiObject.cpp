#include "platform/ui/CGdiObject.h"

CGdiObject* CGdiObject::GetStockObject(int nIndex)
{
    static CPen whitePen(LOGPEN{PS_SOLID, {1, 0}, RGB(255, 255, 255)});
    static CPen blackPen(LOGPEN{PS_SOLID, {1, 0}, RGB(0, 0, 0)});
    static CPen nullPen(LOGPEN{PS_NULL, {1, 0}, 0});
    static CBrush whiteBrush(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
    static CBrush blackBrush(LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0});
    static CBrush nullBrush(LOGBRUSH{BS_NULL, 0, 0});
    switch (nIndex) {
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_BRUSH: return &blackBrush;
    case NULL_BRUSH: return &nullBrush;
    default: return nullptr;
    }
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pLogPen)
{
    if (pLogPen == nullptr || pLogPen->lopnStyle > PS_INSIDEFRAME)
        return FALSE;
    m_logPen = *pLogPen;
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    const LOGPEN logPen{static_cast<UINT>(nPenStyle), {nWidth, 0}, crColor};
    return CreatePenIndirect(&logPen);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* pLogBrush)
{
    if (pLogBrush == nullptr || pLogBrush->lbStyle > BS_HATCHED)
        return FALSE;
    if (pLogBrush->lbStyle == BS_HATCHED && pLogBrush->lbHatch > static_cast<ULONG_PTR>(HS_DIAGCROSS))
        return FALSE;
    m_logBrush = *pLogBrush;
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    const LOGBRUSH logBrush{BS_SOLID, crColor, 0};
    return CreateBrushIndirect(&logBrush);
}
