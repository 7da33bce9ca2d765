#include "project/CCustViewInfo.h"

#include "project/CCustViewOwner.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <vector>

IMPLEMENT_SERIAL(CCustViewInfo, CObject, 1)

namespace {

// The file name part of a stored page text; empty when the text names no
// file, so that a page path never leaves the view folder.
CString PageFileName(const CString& strStored)
{
    CString strName = ExtractFileName(strStored);
    if (strName == "." || strName == "..")
        return CString();
    return strName;
}

} // namespace

void CCustViewInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

CCustViewOwner& CCustViewInfo::RequireProject() const
{
    if (m_pDoc == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, "CCustViewInfo: record has no project");
    return *m_pDoc;
}

void CCustViewInfo::Store(CArchive& ar)
{
    const CCustViewOwner& project = RequireProject();
    m_strFilePath = ExtractFileName(m_strFilePath);
    ar << Version << m_strFilePath << m_strName << m_bAutoOpen << m_ViewProp.GetName();
    ar << m_ViewProp.GetParmCount();
    for (int i = 0; i < m_ViewProp.GetParmCount(); ++i)
        ar << project.GetParmRef(m_ViewProp.GetParm(i));
    ar << m_nKind;
}

// Everything is read before the record changes, so that a refused record
// leaves it, and the view marks of its parameters, as they were.
void CCustViewInfo::Load(CArchive& ar)
{
    const CCustViewOwner& project = RequireProject();
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, "CCustViewInfo: unknown record version");

    CString strStored;
    CString strName;
    CString strDisplayName;
    int bAutoOpen = 0;
    int nCount = 0;
    ar >> strStored >> strName >> bAutoOpen >> strDisplayName >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "CCustViewInfo: negative parameter count");
    // One reference at a time: a damaged count ends at the end of the
    // stream, not in a huge allocation.
    std::vector<LONG> refs;
    for (int i = 0; i < nCount; ++i) {
        LONG lRef = 0;
        ar >> lRef;
        refs.push_back(lRef);
    }
    int nKind = kBasemap;
    if (nVersion >= FirstVersionWithKind)
        ar >> nKind;

    const CString strFile = PageFileName(strStored);
    m_strFilePath = strFile.IsEmpty() ? CString() : project.GetCustViewFolder() + "/" + strFile;
    GetDebugObj().DiagLine(CString("View is opened from :") + m_strFilePath);
    m_strName = strName;
    m_bAutoOpen = bAutoOpen;
    m_nKind = nKind;
    m_ViewProp.SetName(strDisplayName);
    m_ViewProp.RemoveAllParms();
    for (LONG lRef : refs) {
        if (lRef == CCustViewOwner::kNoParmRef)
            continue;
        CParmObj* pParm = project.GetParmAt(CCustViewOwner::ParmRefDataSrc(lRef), CCustViewOwner::ParmRefParm(lRef));
        if (pParm != nullptr)
            m_ViewProp.AddParm(pParm);
    }
}

void CCustViewInfo::CopyFrom(const CCustViewInfo& other)
{
    if (&other == this)
        return;
    m_ViewProp.CopyFrom(other.m_ViewProp);
    m_pFrame = other.m_pFrame;
    m_strFilePath = other.m_strFilePath;
    m_strName = other.m_strName;
    m_bAutoOpen = other.m_bAutoOpen;
    m_pDoc = other.m_pDoc;
    m_nKind = other.m_nKind;
}
