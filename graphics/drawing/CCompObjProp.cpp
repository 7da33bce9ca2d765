#include "graphics/drawing/CCompObjProp.h"

#include "platform/afx/CArchive.h"

#include <iterator>

IMPLEMENT_SERIAL(CCompObjProp, CObject, 1)
IMPLEMENT_SERIAL(CComponentProp, CObject, 1)

void CCompObjProp::CopyFrom(const CCompObjProp& other)
{
    m_lLinkedDevice = other.m_lLinkedDevice;
    m_strReportLink = other.m_strReportLink;
    m_lCustViewLink = other.m_lCustViewLink;
    m_lLeftAction = other.m_lLeftAction;
    m_lPictureIndex = other.m_lPictureIndex;
    m_lWebLinkMarker = other.m_lWebLinkMarker;
    m_lWebLinkSite = other.m_lWebLinkSite;
}

void CCompObjProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_lLinkedDevice << m_strReportLink << m_lCustViewLink << m_lLeftAction << m_lPictureIndex
           << m_lWebLinkMarker << m_lWebLinkSite;
        return;
    }
    LONG lVersion = 0;
    ar >> lVersion >> m_lLinkedDevice >> m_strReportLink;
    // Each later field came with the version after the one before it.
    LONG* const later[] = {&m_lCustViewLink, &m_lLeftAction, &m_lPictureIndex, &m_lWebLinkMarker, &m_lWebLinkSite};
    for (int i = 0; i < static_cast<int>(std::size(later)) && lVersion > i + 1; ++i)
        ar >> *later[i];
}

void CCompObjProp::ReadVersion1(CArchive& ar)
{
    ar >> m_lLinkedDevice;
}

void CComponentProp::CopyFrom(const CComponentProp& other)
{
    m_lValue = other.m_lValue;
    m_prop.CopyFrom(other.m_prop);
}

void CComponentProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_lValue;
        m_prop.Serialize(ar);
        ar << m_strName;
        return;
    }
    LONG lVersion = 0;
    ar >> lVersion >> m_lValue;
    if (lVersion > 1)
        m_prop.Serialize(ar);
    else
        m_prop.ReadVersion1(ar);
    ar >> m_strName;
}
