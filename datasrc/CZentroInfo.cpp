#include "datasrc/CZentroInfo.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CZentroInfo, CObject, 1)

CZentroInfo::CZentroInfo()
{
    m_Texts1.Add(CString());
    m_Texts2.Add(CString());
}

void CZentroInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version;
    } else {
        int nVersion = 0;
        ar >> nVersion;
    }
    m_Texts1.Serialize(ar);
    m_Texts2.Serialize(ar);
}
