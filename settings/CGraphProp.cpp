#include "settings/CGraphProp.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CGraphAxisProp, CObject, 1)
IMPLEMENT_SERIAL(CGraphProp, CObject, 1)

CGraphAxisProp::CGraphAxisProp()
{
    m_Font.SetPointSize(AxisFontPointSize);
    m_Font.m_Colors.m_crText = 0;
    m_Font.m_Colors.m_nOpaque = CColorProp::OpaqueDefault;
}

CGraphAxisProp& CGraphAxisProp::operator=(const CGraphAxisProp& other)
{
    for (int i = 0; i < NumSettings; ++i)
        m_nSetting[i] = other.m_nSetting[i];
    for (int i = 0; i < NumWords; ++i)
        m_dwWord[i] = other.m_dwWord[i];
    m_dStep = other.m_dStep;
    m_Font = other.m_Font;
    m_strLabelFmt = other.m_strLabelFmt;
    CopyScale(other);
    return *this;
}

bool CGraphAxisProp::operator==(const CGraphAxisProp& other) const
{
    for (int i = 0; i < NumSettings; ++i)
        if (m_nSetting[i] != other.m_nSetting[i])
            return false;
    for (int i = 0; i < NumWords; ++i)
        if (m_dwWord[i] != other.m_dwWord[i])
            return false;
    return m_dStep == other.m_dStep && m_Font == other.m_Font && m_strLabelFmt == other.m_strLabelFmt
        && m_nScale == other.m_nScale && m_dScaleMin == other.m_dScaleMin && m_dScaleMax == other.m_dScaleMax;
}

void CGraphAxisProp::SetSettings(const int (&settings)[NumSettings])
{
    for (int i = 0; i < NumSettings; ++i)
        m_nSetting[i] = settings[i];
}

void CGraphAxisProp::CopyScale(const CGraphAxisProp& other)
{
    m_nScale = other.m_nScale;
    m_dScaleMin = other.m_dScaleMin;
    m_dScaleMax = other.m_dScaleMax;
}

void CGraphAxisProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version;
        for (int setting : m_nSetting)
            ar << setting;
        for (DWORD word : m_dwWord)
            ar << word;
        ar << m_dStep << m_nScale << m_dScaleMin << m_dScaleMax << m_strLabelFmt;
    } else {
        int nVersion = 0;
        ar >> nVersion;
        for (int& setting : m_nSetting)
            ar >> setting;
        for (DWORD& word : m_dwWord)
            ar >> word;
        ar >> m_dStep >> m_nScale >> m_dScaleMin >> m_dScaleMax >> m_strLabelFmt;
    }
    m_Font.Serialize(ar);
}

CGraphProp& CGraphProp::operator=(const CGraphProp& other)
{
    m_dwWord = other.m_dwWord;
    m_Color1 = other.m_Color1;
    m_Color2 = other.m_Color2;
    m_Font = other.m_Font;
    m_nTraceWidth = other.m_nTraceWidth;
    for (int i = 0; i < NumStrings; ++i)
        m_strText[i] = other.m_strText[i];
    m_nTransient = other.m_nTransient;
    return *this;
}

bool CGraphProp::operator==(const CGraphProp& other) const
{
    for (int i = 0; i < NumStrings; ++i)
        if (m_strText[i] != other.m_strText[i])
            return false;
    return m_dwWord == other.m_dwWord && m_Color1 == other.m_Color1 && m_Color2 == other.m_Color2
        && m_Font == other.m_Font && m_nTraceWidth == other.m_nTraceWidth && m_nTransient == other.m_nTransient;
}

void CGraphProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_dwWord << m_nTraceWidth;
        m_Color1.Serialize(ar);
        m_Color2.Serialize(ar);
        m_Font.Serialize(ar);
        for (const CString& text : m_strText)
            ar << text;
        ar << m_nTransient;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_dwWord >> m_nTraceWidth;
    m_Color1.Serialize(ar);
    m_Color2.Serialize(ar);
    m_Font.Serialize(ar);
    if (nVersion > 1) {
        for (CString& text : m_strText)
            ar >> text;
    }
    if (nVersion >= 3)
        ar >> m_nTransient;
    m_nTransient = 0;
}
