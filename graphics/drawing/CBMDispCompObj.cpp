#include "graphics/drawing/CBMDispCompObj.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CBMDispCompObj, CReadoutComp, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispLedBarObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispLevelIndObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispFuelGagObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispHalfGagObj, CBMDispCompObj, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CBMDispWindGagObj, CReadoutComp, VERSIONABLE_SCHEMA | 4)

CBMDispCompObj::CBMDispCompObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x,
                               int y, int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName,
                               LPCTSTR lpszDeviceName, CWnd* pParent, double dScaleMax, double dScaleMin, int nWndId,
                               BOOL bEditMode)
    : CReadoutComp(wType, font, pen, brush, x, y, cx, cy, lpszText, lpszParmName, lpszDeviceName, pParent, nWndId,
                   bEditMode),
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

CBMDispWindGagObj::CBMDispWindGagObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush,
                                     int x, int y, int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName,
                                     LPCTSTR lpszDeviceName, CWnd* pParent, LPCTSTR lpszSpeedText, LPCTSTR,
                                     int nWndId, BOOL bEditMode)
    : CReadoutComp(wType, font, pen, brush, x, y, cx, cy, lpszText, lpszParmName, lpszDeviceName, pParent, nWndId,
                   bEditMode),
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
