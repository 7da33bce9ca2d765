#include "settings/CFontStruct.h"

#include "platform/afx/CArchive.h"

#include <cstdio>

IMPLEMENT_SERIAL(CFontStruct, CObject, 2 | VERSIONABLE_SCHEMA)

CFontStruct& CFontStruct::operator=(const CFontStruct& other)
{
    Set(other.m_strFaceName, other.m_nSize, other.m_crColor, other.m_bBold, other.m_bItalic, other.m_bStrikeOut,
        other.m_bUnderline);
    return *this;
}

bool CFontStruct::operator==(const CFontStruct& other) const
{
    return m_strFaceName == other.m_strFaceName && m_nSize == other.m_nSize && m_crColor == other.m_crColor
        && m_bBold == other.m_bBold && m_bItalic == other.m_bItalic && m_bStrikeOut == other.m_bStrikeOut
        && m_bUnderline == other.m_bUnderline;
}

void CFontStruct::Reset()
{
    Set("Arial", ResetSize, 0, 0, 0, 0, 0);
}

void CFontStruct::Set(LPCTSTR face, int nSize, COLORREF color, int bBold, int bItalic, int bStrikeOut,
                      int bUnderline)
{
    m_strFaceName = face;
    m_nSize = nSize;
    m_crColor = color;
    m_bBold = bBold;
    m_bItalic = bItalic;
    m_bStrikeOut = bStrikeOut;
    m_bUnderline = bUnderline;
}

void CFontStruct::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_strFaceName << static_cast<WORD>(m_nSize) << m_crColor << static_cast<WORD>(m_bBold)
           << static_cast<WORD>(m_bItalic) << static_cast<WORD>(m_bStrikeOut) << static_cast<WORD>(m_bUnderline);
        return;
    }
    WORD wVersion = 0;
    WORD wSize = 0;
    WORD flags[4] = {};
    ar >> wVersion >> m_strFaceName >> wSize >> m_crColor >> flags[0] >> flags[1] >> flags[2] >> flags[3];
    m_nSize = wSize;
    m_bBold = flags[0];
    m_bItalic = flags[1];
    m_bStrikeOut = flags[2];
    m_bUnderline = flags[3];
}

LOGFONT CFontStruct::GetLogFont() const
{
    LOGFONT lf{};
    lf.lfHeight = static_cast<SHORT>(m_nSize) / 5;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = m_bBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<BYTE>(m_bItalic);
    lf.lfUnderline = static_cast<BYTE>(m_bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(m_bStrikeOut);
    lf.lfCharSet = 0;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = CLIP_LH_ANGLES | CLIP_STROKE_PRECIS;
    lf.lfQuality = 0;
    lf.lfPitchAndFamily = FF_SWISS;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", m_strFaceName.GetString());
    return lf;
}
