#include "datasrc/CFloxwebInfo.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CFloxwebInfo, CObject, 1)

void CFloxwebInfo::Copy(const CFloxwebInfo& other)
{
    m_strTitle = other.m_strTitle;
    m_strPicture = other.m_strPicture;
    m_strInfoText = other.m_strInfoText;
    m_bChanged = other.m_bChanged;
}

void CFloxwebInfo::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_strTitle << m_strPicture << m_strInfoText;
}

// Everything is read before anything changes, so a refused or short record
// leaves the site's texts as they were.
void CFloxwebInfo::Load(CArchive& ar)
{
    // The record's version is read and not tested: every version has the
    // same layout.
    int nVersion = 0;
    ar >> nVersion;
    CString title;
    CString picture;
    CString infoText;
    ar >> title >> picture >> infoText;
    m_strTitle = title;
    m_strPicture = picture;
    m_strInfoText = infoText;
    m_bChanged = 0;
}
