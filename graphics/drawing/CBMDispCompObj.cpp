#include "graphics/drawing/CBMDispCompObj.h"

#include "graphics/drawing/CBMDispCompWnd.h"
#include "graphics/drawing/CBMDispFuelGagWnd.h"
#include "graphics/drawing/CBMDispHalfGagWnd.h"
#include "graphics/drawing/CBMDispLedBarWnd.h"
#include "graphics/drawing/CBMDispLevelIndWnd.h"
#include "graphics/drawing/CBMDispReadOutWnd.h"
#include "graphics/drawing/CBMDispWindGagWnd.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CBMDispCompObj, CReadoutComp, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispLedBarObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispLevelIndObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispFuelGagObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispHalfGagObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispWindGagObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 4)
IMPLEMENT_SERIAL(CBMDispReadOutObj, CReadoutComp, VERSIONABLE_SCHEMA | 1)

namespace {

// A range gauge window of the given kind, created over rect; null when it
// cannot be made.
template <class Wnd>
std::unique_ptr<CBMDispGaugeWnd> MakeRangeGaugeWnd(CDrawingComp* pOwner, const CString& strText,
                                                   const CFontStruct& font, const CRect& rect, CWnd* pParent,
                                                   double dScaleMax, double dScaleMin, int nWndId)
{
    auto pWnd = std::make_unique<Wnd>();
    if (!pWnd->CreateGauge(font, strText, rect, pParent, pOwner, dScaleMax, dScaleMin, static_cast<UINT>(nWndId)))
        return nullptr;
    return pWnd;
}

} // namespace

CBMDispCompObj::CBMDispCompObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x,
                               int y, int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName,
                               LPCTSTR lpszDeviceName, CWnd* pParent, double dScaleMax, double dScaleMin, int nWndId,
                               BOOL bEditMode)
    : CBMDispGaugeObj(wType, font, pen, brush, x, y, cx, cy, lpszText, lpszParmName, lpszDeviceName, pParent,
                      nWndId, bEditMode),
      m_dScaleMax(dScaleMax), m_dScaleMin(dScaleMin)
{
}

void CBMDispCompObj::SerializeNames(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_strParmName << m_dScaleMax << m_dScaleMin << m_strDeviceName;
        return;
    }
    WORD wVersion = 0;
    ar >> wVersion >> m_strParmName;
    if (wVersion >= 2)
        ar >> m_dScaleMax >> m_dScaleMin;
    m_strDeviceName.Empty();
    if (wVersion >= 3)
        ar >> m_strDeviceName;
}

BOOL CBMDispCompObj::CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                                   int nWndId)
{
    return CreateCompWndRange(font, rect, cx, cy, pParent, m_dScaleMax, m_dScaleMin, nWndId);
}

BOOL CBMDispCompObj::CreateCompWndRange(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                                        double dScaleMax, double dScaleMin, int nWndId)
{
    return AttachGaugeWnd(MakeGaugeWnd(font, rect, pParent, dScaleMax, dScaleMin, nWndId), rect, cx, cy, nWndId);
}

std::unique_ptr<CBMDispGaugeWnd> CBMDispCompObj::MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                              CWnd* pParent, double dScaleMax, double dScaleMin,
                                                              int nWndId)
{
    return MakeRangeGaugeWnd<CBMDispCompWnd>(this, m_strText, font, rect, pParent, dScaleMax, dScaleMin, nWndId);
}

std::unique_ptr<CBMDispGaugeWnd> CBMDispLedBarObj::MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                                CWnd* pParent, double dScaleMax, double dScaleMin,
                                                                int nWndId)
{
    return MakeRangeGaugeWnd<CBMDispLedBarWnd>(this, m_strText, font, rect, pParent, dScaleMax, dScaleMin, nWndId);
}

std::unique_ptr<CBMDispGaugeWnd> CBMDispLevelIndObj::MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                                  CWnd* pParent, double dScaleMax, double dScaleMin,
                                                                  int nWndId)
{
    return MakeRangeGaugeWnd<CBMDispLevelIndWnd>(this, m_strText, font, rect, pParent, dScaleMax, dScaleMin,
                                                 nWndId);
}

std::unique_ptr<CBMDispGaugeWnd> CBMDispFuelGagObj::MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                                 CWnd* pParent, double dScaleMax, double dScaleMin,
                                                                 int nWndId)
{
    return MakeRangeGaugeWnd<CBMDispFuelGagWnd>(this, m_strText, font, rect, pParent, dScaleMax, dScaleMin, nWndId);
}

std::unique_ptr<CBMDispGaugeWnd> CBMDispHalfGagObj::MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                                 CWnd* pParent, double dScaleMax, double dScaleMin,
                                                                 int nWndId)
{
    return MakeRangeGaugeWnd<CBMDispHalfGagWnd>(this, m_strText, font, rect, pParent, dScaleMax, dScaleMin, nWndId);
}

CBMDispWindGagObj::CBMDispWindGagObj()
{
    m_dScaleMax = 360.0;
    m_dScaleMin = 0.0;
}

CBMDispWindGagObj::CBMDispWindGagObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush,
                                     int x, int y, int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName,
                                     LPCTSTR lpszDeviceName, CWnd* pParent, LPCTSTR lpszSpeedText, LPCTSTR,
                                     int nWndId, BOOL bEditMode)
    : CBMDispCompObj(wType, font, pen, brush, x, y, cx, cy, lpszText, lpszParmName, lpszDeviceName, pParent, 360.0,
                     0.0, nWndId, bEditMode),
      m_strSpeedText(lpszSpeedText)
{
}

void CBMDispWindGagObj::SerializeNames(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_strParmName << m_strDeviceName << m_strSpeedText;
        return;
    }
    WORD wVersion = 0;
    ar >> wVersion >> m_strParmName;
    m_strDeviceName.Empty();
    if (wVersion >= 3)
        ar >> m_strDeviceName;
    m_strSpeedText = "-1.00";
    if (wVersion >= 4)
        ar >> m_strSpeedText;
}

std::unique_ptr<CBMDispGaugeWnd> CBMDispWindGagObj::MakeGaugeWnd(const CFontStruct& font, const CRect& rect,
                                                                 CWnd* pParent, double, double, int nWndId)
{
    auto pWnd = std::make_unique<CBMDispWindGagWnd>();
    if (!pWnd->CreateGauge(font, m_strText, rect, pParent, this, m_strSpeedText, static_cast<UINT>(nWndId)))
        return nullptr;
    return pWnd;
}

BOOL CBMDispReadOutObj::CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                                      int nWndId)
{
    auto pWnd = std::make_unique<CBMDispReadOutWnd>();
    if (!pWnd->CreateGauge(font, m_strText, rect, pParent, this, static_cast<UINT>(nWndId)))
        return FALSE;
    AttachGaugeWnd(std::move(pWnd), rect, cx, cy, nWndId);
    GetGaugeWnd()->SetDisplayState(-1);
    return TRUE;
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
