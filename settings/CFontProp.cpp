#include "settings/CFontProp.h"

#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CString.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CFontProp, CObject, 1)
IMPLEMENT_SERIAL(CGraphWndProp, CObject, 1)

namespace {

// Tenths of a point per inch.
constexpr int kTenthPointsPerInch = 720;

} // namespace

CFontProp::CFontProp()
{
    SetPointSize(DefaultPointSize);
}

CFontProp& CFontProp::operator=(const CFontProp& other)
{
    m_LogFont = other.m_LogFont;
    m_nPointSize = other.m_nPointSize;
    m_Colors = other.m_Colors;
    m_nTextSetting = other.m_nTextSetting;
    m_ptPosition = other.m_ptPosition;
    return *this;
}

bool CFontProp::operator==(const CFontProp& other) const
{
    const LOGFONT& a = m_LogFont;
    const LOGFONT& b = other.m_LogFont;
    bool sameFont = a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement
        && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
        && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet
        && a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision
        && a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily
        && std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
    return sameFont && m_nPointSize == other.m_nPointSize && m_Colors == other.m_Colors
        && m_nTextSetting == other.m_nTextSetting && m_ptPosition == other.m_ptPosition;
}

void CFontProp::SetPointSize(int nPointSize)
{
    m_nPointSize = nPointSize;
    m_LogFont.lfHeight = -MulDiv(nPointSize, GetSettingsHost().GetScreenLogPixelsY(), kTenthPointsPerInch);
}

void CFontProp::SetFaceName(LPCTSTR face)
{
    std::memset(m_LogFont.lfFaceName, 0, sizeof m_LogFont.lfFaceName);
    if (face != nullptr)
        std::strncpy(m_LogFont.lfFaceName, face, LF_FACESIZE - 1);
}

void CFontProp::Serialize(CArchive& ar)
{
    LOGFONT& lf = m_LogFont;
    if (ar.IsStoring()) {
        ar << Version << lf.lfHeight << lf.lfWidth << lf.lfEscapement << lf.lfOrientation << lf.lfWeight;
        ar << lf.lfItalic << lf.lfUnderline << lf.lfStrikeOut << lf.lfCharSet << lf.lfOutPrecision
           << lf.lfClipPrecision << lf.lfQuality << lf.lfPitchAndFamily;
        ar << CString(lf.lfFaceName) << m_nPointSize;
        m_Colors.Serialize(ar);
        ar << m_nTextSetting << m_ptPosition.x << m_ptPosition.y;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> lf.lfHeight >> lf.lfWidth >> lf.lfEscapement >> lf.lfOrientation >> lf.lfWeight;
    ar >> lf.lfItalic >> lf.lfUnderline >> lf.lfStrikeOut >> lf.lfCharSet >> lf.lfOutPrecision >> lf.lfClipPrecision
       >> lf.lfQuality >> lf.lfPitchAndFamily;
    CString face;
    ar >> face >> m_nPointSize;
    SetFaceName(face);
    m_Colors.Serialize(ar);
    ar >> m_nTextSetting >> m_ptPosition.x >> m_ptPosition.y;
}

CGraphWndProp& CGraphWndProp::operator=(const CGraphWndProp& other)
{
    m_dwStyle = other.m_dwStyle;
    m_Font = other.m_Font;
    return *this;
}

bool CGraphWndProp::operator==(const CGraphWndProp& other) const
{
    return m_dwStyle == other.m_dwStyle && m_Font == other.m_Font;
}

void CGraphWndProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_dwStyle;
    } else {
        int nVersion = 0;
        ar >> nVersion >> m_dwStyle;
    }
    m_Font.Serialize(ar);
}
